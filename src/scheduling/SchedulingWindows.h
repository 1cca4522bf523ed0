#pragma once
// How the program reaches the work-schedule windows: the case window's and
// the agency window's Work Schedules tabs open the work-schedule window, and
// the case window's quick add the quick-add window, through their hooks.
namespace scheduling {

// Fills those hooks; called once at start-up.
void RegisterSchedulingWindows();

} // namespace scheduling
