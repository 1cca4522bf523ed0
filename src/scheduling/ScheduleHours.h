#pragma once
// The hours of a case's work schedules as the schedule window shows them:
// the hours a new schedule is proposed (what is still open on the case) and
// the hours line (completed, scheduled and left).
#include <QString>
#include <QtGlobal>

namespace db {
class Connection;
}

namespace scheduling {

struct HoursAndMinutes {
    qint64 hours = 0;
    qint64 minutes = 0;
    bool operator==(const HoursAndMinutes&) const = default;
};

// Every schedule of the case other than scheduleId, completed or not
// (Null sums count 0; minutes as summed).
HoursAndMinutes OtherSchedulesTotal(db::Connection& connection, qint32 caseId, qint32 scheduleId);

// What is still open on the case: the hours assigned less the other
// schedules' hours and minutes (60 minutes carried into an hour at a time);
// 0 and 0 when they hold as much or more.
HoursAndMinutes ProposedHours(qint64 hoursAssigned, HoursAndMinutes worked);

// Minutes as two-digit hundredths of an hour: 30 "50", 20 "33", 5 "08".
QString Hundredths(qint64 minutes);

// Hours as "#####.00": two decimals, no zero before the point (".50"),
// negative ones with a minus sign ("-3.00").
QString HoursText(float hours);

// The hours line of a case with hoursAssigned hours, given the other
// schedules completed and still open (minutes below 60): "Completed Hrs:
// 10.50  Scheduled Hrs: 8.25 Hrs Left: 21.25 (Not including this work
// schedule)", each part only when it has hours.
QString HoursLine(qint64 hoursAssigned, HoursAndMinutes completed, HoursAndMinutes scheduled);

} // namespace scheduling
