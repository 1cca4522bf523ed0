#pragma once
// How other windows reach the case windows: the case list (File > Cases)
// and the case window that the client window opens on its cases.
namespace cases {

// Shows the case list (its one instance) under the hourglass.
void ShowCaseList();

// Registers File > Cases ("frmCaseList") with the main window's menu
// targets, the case window with the client window's hooks and the report
// launchers with the case window's; called once at start-up.
void RegisterCaseWindows();

} // namespace cases
