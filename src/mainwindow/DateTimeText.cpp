/*
 * Splits typed text into an optional time at its end, found by a regular expression, and a date
 * before it, which core::ParseDateEntry reads.
 */
#include "mainwindow/DateTimeText.h"

#include "core/DateEntry.h"

#include <QRegularExpression>

namespace mainwindow {

std::optional<QDateTime> ParseDateTimeEntry(const QString& text)
{
    static const QRegularExpression timeRx(
        QStringLiteral(R"((?:^|\s)(\d{1,2}):(\d{2})(?::(\d{2}))?\s*([AaPp][Mm]?)?\s*$)"));
    QString datePart = text.trimmed();
    if (datePart.isEmpty())
        return std::nullopt;
    QTime time(0, 0);
    const auto m = timeRx.match(datePart);
    if (m.hasMatch()) {
        int h = m.captured(1).toInt();
        const int min = m.captured(2).toInt();
        const int sec = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
        const QString ampm = m.captured(4).toUpper();
        if (!ampm.isEmpty()) {
            // With AM or PM the hour must be 1 to 12, so "13:00 pm" gives nothing; 12 % 12 = 0
            // makes "12:30 am" 0:30 and "12:30 pm" 12:30.
            if (h < 1 || h > 12)
                return std::nullopt;
            h = (h % 12) + (ampm.startsWith(u'P') ? 12 : 0);
        }
        time = QTime(h, min, sec);
        if (!time.isValid())
            return std::nullopt;
        // The match begins at the space before the time, so what is left of it is the date alone.
        datePart = datePart.left(m.capturedStart()).trimmed();
        if (datePart.isEmpty())
            return QDateTime(QDate(1899, 12, 30), time);
    }
    const std::optional<QDate> date = core::ParseDateEntry(datePart);
    if (!date)
        return std::nullopt;
    return QDateTime(*date, time);
}

} // namespace mainwindow
