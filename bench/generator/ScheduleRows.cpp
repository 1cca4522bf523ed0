// Work schedules: four per case on average, at agencies, after the case's
// registration; the past ones completed and, but for those of the last
// weeks, posted.
#include "generator/Office.h"
#include "generator/RowParts.h"
#include "generator/Words.h"

namespace benchgen {

using namespace detail;
using db::Value;

TableRows Office::workSchedules() const
{
    static constexpr const char* Days[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    TableRows t;
    t.table = QStringLiteral("Work Schedules");
    t.columns = QStringList{"ID", "Case ID", "Client ID", "Agency ID", "Occurance", "Supervisor", "Day", "Starting Time",
                            "Ending Time", "Date Starting", "Date Ending", "Total Hours", "Completed", "Notes",
                            "When Posted", "Posted By", "Date Created", "Created By", "Total_Minutes", "Time_Assigned",
                            "Time_Completed"};
    t.count = size_.workSchedules;
    const Office office = *this;
    t.row = [office](qint64 i) {
        Rng r(office.seed(), ScheduleStream, std::uint64_t(i));
        const qint64 caseIndex = r.below(office.size().cases);
        const CaseFacts f = office.caseFacts(caseIndex);
        // At least three days after registration, while Date Created further down is at most two
        // days after it, so a schedule is created before the day it starts.
        const QDate start = f.registered.addDays(r.between(3, 150));
        const int hours = int(r.between(2, 8));
        const int startHour = int(r.between(7, 13));
        // The cutoff is day 3639, 2024-12-18: a schedule starting then or later still lies ahead
        // and is never completed.
        const bool past = start < windowDay(WindowDays - 14);
        // The chance is drawn just for past schedules: 95 percent are completed when the case is,
        // 70 percent when it is not.
        const bool completed = past && r.chance(f.completed ? 95 : 70);
        // Posting stops 45 days before that cutoff, at day 3594 (2024-11-03), so completed
        // schedules starting between the two dates stay unposted.
        const bool posted = completed && start < windowDay(WindowDays - 14 - UnpostedDays);
        const QString staff = staffName(r);
        // Turns a 24-hour value into text: 12 gives "12:00 PM" and 21 gives "9:00 PM". The latest
        // end is 13 + 8 = 21, so no schedule crosses midnight and one date serves as both start
        // and end.
        auto clock = [](int h) { return QStringLiteral("%1:00 %2").arg(h > 12 ? h - 12 : h).arg(h >= 12 ? QLatin1String("PM") : QLatin1String("AM")); };
        db::Params p;
        p.reserve(21);
        p.push_back(Value(i + 1));
        p.push_back(Value(caseIndex + 1));
        p.push_back(Value(f.clientId));
        p.push_back(Value(r.between(1, office.size().agencies)));
        p.push_back(Value(int(r.between(1, 4))));
        p.push_back(Value(QString::fromUtf8(r.pick(words::firstNames())) + u' ' + QString::fromUtf8(r.pick(words::lastNames()))));
        p.push_back(Value(r.pick(Days)));
        p.push_back(Value(clock(startHour)));
        p.push_back(Value(clock(startHour + hours)));
        p.push_back(day(start));
        p.push_back(day(start));
        p.push_back(Value(hours));
        p.push_back(Value(completed));
        p.push_back(r.chance(5) ? Value(r.pick(words::notes())) : Value());
        // Drawn even when it goes unused, so that the number of draws before the later values does
        // not depend on posted.
        const Value postedAt(at(start.addDays(r.between(1, 10)), int(r.between(8, 16)), int(r.below(60))));
        p.push_back(posted ? postedAt : Value());
        p.push_back(posted ? Value(staff) : Value());
        p.push_back(Value(at(f.registered.addDays(r.between(0, 2)), int(r.between(8, 16)), int(r.below(60)))));
        p.push_back(Value(staff));
        p.push_back(Value(hours * 60));
        p.push_back(Value(double(hours)));
        // Completed time is all or nothing: the full hours assigned, or zero.
        p.push_back(Value(completed ? double(hours) : 0.0));
        return p;
    };
    return t;
}

} // namespace benchgen
