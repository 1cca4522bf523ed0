#include "core/GeneralDate.h"

#include <QLocale>

namespace core {

QString GeneralDateText(const QDateTime& when)
{
    if (!when.isValid())
        return QString();
    const QLocale locale;
    const QString date = locale.toString(when.date(), QLocale::ShortFormat);
    if (when.time() == QTime(0, 0))
        return date;
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    timeFormat.remove(u't'); // no time zone
    return date + u' ' + locale.toString(when.time(), timeFormat.trimmed());
}

} // namespace core
