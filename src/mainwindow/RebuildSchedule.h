#pragma once
// The disqualification rebuild that an administrator schedules when closing
// the main window, and the start of the program that carries it out.
#include <QDateTime>
#include <QString>

namespace mainwindow {

// When nothing is scheduled and Disqualifications_Queue holds a row, offers
// to schedule the rebuild and asks for its date and time until one not in
// the past is given; writes the requester and the time into [Parameters].
// With a rebuild scheduled already it only reports its time. True when this
// call scheduled one.
bool ScheduleDisqualificationRebuild();

// True when `when` lies in the past, counted in whole seconds from `now`
// (the current second itself is not past).
bool IsPastSecond(const QDateTime& when, const QDateTime& now);

// The program that works the queue off, in this program's folder.
QString QueueProcessorPath();
// Offers to start it now ("Do you wish to start the rebuild program now on
// this workstation? ..."); it runs on its own, this program does not wait.
void OfferQueueProcessorStart();

} // namespace mainwindow
