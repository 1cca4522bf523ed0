#pragma once
// The case window's summary of the community-work hours.
#include <QString>

namespace cases {

// Hours and minutes as hours and hundredths of an hour: 2 h 3 min is
// "2.05", 2 h 5 min "2.08", 5 h "5.00".
QString HoursText(int hours, int minutes);

// "Completed Hrs: 12.50  Scheduled Hrs: 8.00  Hrs Left: 19.50": each part
// only when it applies (completed or scheduled time not 0; hours left when
// either is shown); "Hrs Left: " alone with the assigned hours when nothing
// was scheduled. Hours left may be negative.
QString HoursSummaryText(int hoursAssigned, int completedHours, int completedMinutes, int openHours, int openMinutes);

// The summary of the case as recorded ([Work Schedules]); empty when no
// hours are assigned (Null or 0 given as 0).
QString CaseHoursSummary(int caseId, int hoursAssigned);

} // namespace cases
