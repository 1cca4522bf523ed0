#pragma once
// The checks of an agency before it is written: the e-mail address, the
// hours of the open days, and the seven days with their columns.
#include <QDateTime>
#include <QString>
#include <QTime>

#include <array>

namespace agencies {

// An e-mail address as the agency window accepts it: the empty text, or one
// with an "@" that is not its last character, followed somewhere by a "."
// that is not the last character either. Answers the message of the first
// rule it breaks, empty when it passes.
QString EMailProblem(const QString& address);

// True when the closing time is at least one whole minute (counted in minute
// boundaries) after the opening time; both are times of day.
bool ClosingAfterOpening(const QTime& opening, const QTime& closing);

// "The closing time must be after the opening time."
QString ClosingTimeMessage();

// One day of the agency's hours: its name and its three columns.
struct AgencyDay {
    const char* name; // "Monday"
    const char* openFlag; // "Open_On_Monday"
    const char* startTime; // "Monday_Start_Time"
    const char* endTime; // "Monday_End_Time"
};

// Sunday to Saturday.
const std::array<AgencyDay, 7>& AgencyDays();

// The order in which the hours are checked: Monday to Saturday, then Sunday
// (indexes into AgencyDays()).
constexpr std::array<int, 7> kHoursCheckOrder = {1, 2, 3, 4, 5, 6, 0};

// A time of day as stored: on the zero date, 30 Dec 1899.
QDateTime StoredTimeOfDay(const QTime& time);

// The upper-case name that an empty Sort Name receives.
QString SortNameFor(const QString& name);

} // namespace agencies
