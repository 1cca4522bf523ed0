#pragma once
// Showing the main window once the start-up has accepted the database. The
// main window belongs to a later layer, so the program registers how it is
// shown when it starts.
#include <functional>

namespace startup {

void setShowMainWindowHook(std::function<void()> hook);
// Calls the hook; does nothing when none is registered.
void ShowMainWindow();

} // namespace startup
