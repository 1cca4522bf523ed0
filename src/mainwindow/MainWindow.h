#pragma once
// The main window as the rest of the program sees it.

namespace mainwindow {

// Shows the main window (created on first use) modeless and brings it to the
// front; start-up calls it once it is done. The first call also lets the end
// of the desktop session and a termination signal close the program as the
// system closes it (the main window first, then the others), so that the
// session's Time Out is written.
void ShowMainWindow();

// Registers what the main window's subsystem gives the others (the
// waiting-list entry window of the client window); called once by main().
void RegisterMainWindowWindows();

// Whether the main window shows the waiting-list grid (the installation used
// the waiting list when the main window was initialised).
bool WaitingListShown();

} // namespace mainwindow
