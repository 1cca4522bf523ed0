#pragma once
// How the program reaches the work-schedule window: the case window's and
// the agency window's Work Schedules tabs open it through their hooks.
namespace scheduling {

// Fills those hooks; called once at start-up.
void RegisterSchedulingWindows();

} // namespace scheduling
