#pragma once
// The menu targets of the layers below the main window, which it opens
// itself: the report window for the menu's report requests.

namespace mainwindow {

// Registers them, except where something is registered already.
void registerBuiltInTargets();

} // namespace mainwindow
