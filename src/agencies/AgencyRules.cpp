/*
 * Holds the agency checks and conversions as plain functions without database or window access.
 * The checks report only through their return values, so the caller shows the message and stops
 * the save. The day table supplies the column names for each weekday, in the positions that
 * kHoursCheckOrder indexes.
 */
#include "agencies/AgencyRules.h"

namespace agencies {

QString EMailProblem(const QString& address)
{
    if (address.isEmpty())
        return {};
    const qsizetype at = address.indexOf(u'@');
    if (at < 0)
        return QStringLiteral("An e-mail must have an @ somewhere.");
    if (at == address.size() - 1)
        return QStringLiteral("An e-mail cannot end with an @ character.");
    const qsizetype period = address.indexOf(u'.', at + 1);
    if (period < 0)
        return QStringLiteral("An e-mail must have a period after the @ somewhere.");
    if (period == address.size() - 1)
        return QStringLiteral("An e-mail cannot end with a period.");
    return {};
}

bool ClosingAfterOpening(const QTime& opening, const QTime& closing)
{
    // Seconds are dropped: 08:00:59 to 08:01:00 counts as 480 to 481 and passes. Hours past
    // midnight fail, as 22:00 to 02:00 is 1320 to 120.
    const int from = opening.hour() * 60 + opening.minute();
    const int to = closing.hour() * 60 + closing.minute();
    return to - from >= 1;
}

QString ClosingTimeMessage() { return QStringLiteral("The closing time must be after the opening time."); }

const std::array<AgencyDay, 7>& AgencyDays()
{
    static const std::array<AgencyDay, 7> days = {{
        {"Sunday", "Open_On_Sunday", "Sunday_Start_Time", "Sunday_End_Time"},
        {"Monday", "Open_On_Monday", "Monday_Start_Time", "Monday_End_Time"},
        {"Tuesday", "Open_On_Tuesday", "Tuesday_Start_Time", "Tuesday_End_Time"},
        {"Wednesday", "Open_On_Wednesday", "Wednesday_Start_Time", "Wednesday_End_Time"},
        {"Thursday", "Open_On_Thursday", "Thursday_Start_Time", "Thursday_End_Time"},
        {"Friday", "Open_On_Friday", "Friday_Start_Time", "Friday_End_Time"},
        {"Saturday", "Open_On_Saturday", "Saturday_Start_Time", "Saturday_End_Time"},
    }};
    return days;
}

QDateTime StoredTimeOfDay(const QTime& time)
{
    return QDateTime(QDate(1899, 12, 30), QTime(time.hour(), time.minute(), time.second()));
}

QString SortNameFor(const QString& name) { return name.toUpper(); }

} // namespace agencies
