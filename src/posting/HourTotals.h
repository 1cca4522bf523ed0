#pragma once
// The hours of an [Agency Hours Summary] row: whole hours and the minutes
// beyond them, assigned and completed, each with its decimal copy.
#include <QtGlobal>

namespace posting {

struct HourTotals {
    qint64 hoursAssigned = 0;
    qint64 minutesAssigned = 0;
    qint64 hoursCompleted = 0;
    qint64 minutesCompleted = 0;

    // A new row for one schedule: its assigned minutes are kept as they come,
    // its completed minutes carried into the hours 60 at a time.
    static HourTotals firstSchedule(qint64 hours, qint64 minutes, bool completed);
    // One more schedule: both sides carry 60 minutes at a time (the completed
    // side only grows for a completed schedule).
    void addSchedule(qint64 hours, qint64 minutes, bool completed);

    double timeAssigned() const { return double(hoursAssigned) + double(minutesAssigned) / 60.0; }
    double timeCompleted() const { return double(hoursCompleted) + double(minutesCompleted) / 60.0; }
};

// Moves 60 minutes at a time into the hours while the minutes are 60 or more.
void CarryMinutes(qint64& hours, qint64& minutes);

} // namespace posting
