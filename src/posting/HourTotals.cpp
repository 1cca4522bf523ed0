/*
 * Adds schedule times to a summary row's totals, carrying full hours out of the minutes.
 */
#include "posting/HourTotals.h"

namespace posting {

void CarryMinutes(qint64& hours, qint64& minutes)
{
    if (minutes < 60)
        return;
    // The hours must be raised before the minutes are reduced: 2 h 135 min becomes 4 h 15 min.
    hours += minutes / 60;
    minutes %= 60;
}

HourTotals HourTotals::firstSchedule(qint64 hours, qint64 minutes, bool completed)
{
    // A completed 2 h 90 min stays 2 h 90 min assigned but becomes 3 h 30 min completed.
    HourTotals t;
    t.hoursAssigned = hours;
    t.minutesAssigned = minutes;
    if (completed) {
        t.hoursCompleted = hours;
        t.minutesCompleted = minutes;
        CarryMinutes(t.hoursCompleted, t.minutesCompleted);
    }
    return t;
}

void HourTotals::addSchedule(qint64 hours, qint64 minutes, bool completed)
{
    hoursAssigned += hours;
    minutesAssigned += minutes;
    CarryMinutes(hoursAssigned, minutesAssigned);
    if (!completed)
        return;
    hoursCompleted += hours;
    minutesCompleted += minutes;
    CarryMinutes(hoursCompleted, minutesCompleted);
}

} // namespace posting
