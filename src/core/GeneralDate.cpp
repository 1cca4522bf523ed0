/*
 * Builds date texts from the default locale in steps: the short date, then the time added to it,
 * then the characters replaced that a file name should not hold.
 */
#include "core/GeneralDate.h"

#include <QLocale>
#include <QRegularExpression>

#include <optional>

namespace core {

namespace {

// The locale's short date format with four-digit years, made again only
// when the default locale changes.
const QString& shortDateFormat(const QLocale& locale)
{
    struct Made {
        QLocale locale;
        QString format;
    };
    // One copy for each thread, so the returned reference needs no lock; it is valid until the
    // locale changes.
    thread_local std::optional<Made> made;
    if (!made || made->locale != locale) {
        QString format = locale.dateFormat(QLocale::ShortFormat);
        static const QRegularExpression years(QStringLiteral("y+"));
        // "dd.MM.yy" becomes "dd.MM.yyyy", and a format with "yyyy" stays as it is.
        format.replace(years, QStringLiteral("yyyy"));
        made = Made{locale, format};
    }
    return made->format;
}

} // namespace

QString ShortDateText(const QDate& date)
{
    if (!date.isValid())
        return QString();
    const QLocale locale;
    return locale.toString(date, shortDateFormat(locale));
}

QString GeneralDateText(const QDateTime& when)
{
    if (!when.isValid())
        return QString();
    const QLocale locale;
    const QString date = ShortDateText(when.date());
    // Exactly midnight counts as a date without a time; one second later the time is shown.
    if (when.time() == QTime(0, 0))
        return date;
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    // Removing the zone can leave a space at the end, which trimmed() takes off below.
    timeFormat.remove(u't'); // no time zone
    return date + u' ' + locale.toString(when.time(), timeFormat.trimmed());
}

QString FileNameDateText(const QDateTime& when)
{
    QString stamp = GeneralDateText(when);
    stamp.replace(u'/', u'_');
    stamp.replace(u':', u'_');
    return stamp;
}

} // namespace core
