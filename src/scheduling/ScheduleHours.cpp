/*
 * Works out how many hours of a case are still open and puts hours into words for the window.
 * OtherSchedulesTotal sums the case's other schedules, and ProposedHours subtracts such a sum from
 * the hours assigned. HoursLine formats totals handed to it, through part, Hundredths and
 * HoursText. Only OtherSchedulesTotal touches the database; the rest is plain arithmetic and text.
 */
#include "scheduling/ScheduleHours.h"

#include "platform/db/Connection.h"
#include "platform/db/NamedRow.h"

#include <cmath>

namespace scheduling {

HoursAndMinutes OtherSchedulesTotal(db::Connection& connection, qint32 caseId, qint32 scheduleId)
{
    const db::ResultTable t = connection.Query(
        QStringLiteral("SELECT SUM([Total Hours]) AS HoursWorked, SUM([Total_Minutes]) AS MinutesWorked FROM [Work Schedules] "
                       "WHERE [Case ID] = ? AND [ID] <> ?"),
        {db::Value(caseId), db::Value(scheduleId)});
    const auto row = db::FirstNamedRow(t);
    if (!row)
        return {};
    return {(*row)[u"HoursWorked"].toLong(), (*row)[u"MinutesWorked"].toLong()};
}

HoursAndMinutes ProposedHours(qint64 hoursAssigned, HoursAndMinutes worked)
{
    // With 100 hours assigned and 30 hours 90 minutes worked, the carry makes 31 hours 30 minutes,
    // and the last branch below gives 68 hours 30 minutes.
    while (worked.minutes > 59) {
        ++worked.hours;
        worked.minutes -= 60;
    }
    HoursAndMinutes open;
    if (worked.minutes < 1)
        open = {hoursAssigned - worked.hours, worked.minutes};
    else
        open = {hoursAssigned - 1 - worked.hours, 60 - worked.minutes};
    // Hours below 0 clear the minutes too: 31 assigned against 31:30 worked gives -1 and 30,
    // answered as 0 and 0.
    if (open.hours < 0)
        open = {};
    return open;
}

QString Hundredths(qint64 minutes)
{
    // The cast cuts off decimals, so adding 0.5 rounds to the nearest: 20 minutes is 33.83, hence
    // 33. Up to 59 minutes (98) the result fits two digits.
    const int h = int(double(minutes) / 60.0 * 100.0 + 0.5);
    return QStringLiteral("%1").arg(h, 2, 10, QLatin1Char('0'));
}

QString HoursText(float hours)
{
    const double rounded = std::round(double(hours) * 100.0) / 100.0;
    QString text = QString::number(std::fabs(rounded), 'f', 2);
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    // The sign comes from the rounded value, so -0.001 shows as ".00" without a minus.
    return rounded < 0 ? u'-' + text : text;
}

namespace {

QString part(const char* caption, HoursAndMinutes hm)
{
    QString text = QString::fromLatin1(caption) + QString::number(hm.hours);
    if (hm.minutes != 0)
        text += u'.' + Hundredths(hm.minutes);
    return text;
}

} // namespace

QString HoursLine(qint64 hoursAssigned, HoursAndMinutes completed, HoursAndMinutes scheduled)
{
    QString line;
    float done = 0;
    float open = 0;
    if (completed.hours != 0 || completed.minutes != 0) {
        line = part("Completed Hrs: ", completed);
        done = float(completed.hours) + float(completed.minutes) / 60.0f;
    }
    if (scheduled.hours != 0 || scheduled.minutes != 0) {
        if (!line.isEmpty())
            line += QStringLiteral("  ");
        line += part("Scheduled Hrs: ", scheduled);
        open = float(scheduled.hours) + float(scheduled.minutes) / 60.0f;
    }
    // A part left out above counts as 0. For 40 assigned, 10:30 completed and 8:15 scheduled, 40 -
    // (8.25 + 10.5) leaves 21.25.
    const float left = float(hoursAssigned) - (open + done);
    return line + QStringLiteral(" Hrs Left: ") + HoursText(left) + QStringLiteral(" (Not including this work schedule)");
}

} // namespace scheduling
