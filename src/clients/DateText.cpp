/*
 * Widens the year of the locale's short format before formatting: dd.MM.yy becomes dd.MM.yyyy, and
 * a run of four stays as it is.
 */
#include "clients/DateText.h"

#include <QLocale>
#include <QRegularExpression>

namespace clients {

QString DateBoxText(const QDate& date)
{
    if (!date.isValid())
        return QString();
    const QLocale locale;
    QString format = locale.dateFormat(QLocale::ShortFormat);
    static const QRegularExpression years(QStringLiteral("y+"));
    format.replace(years, QStringLiteral("yyyy"));
    return locale.toString(date, format);
}

} // namespace clients
