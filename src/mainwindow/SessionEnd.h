#pragma once
// Closing the program when the desktop session ends or a termination signal
// (SIGTERM, SIGHUP, SIGINT) arrives: the main window is unloaded with the
// matching close reason (its guard lets such a close through), then every
// other window, so that the last one logs the session off (a window that
// refuses to go does not keep the program: the session is logged off and the
// program ends).
#include "platform/ui/Form.h"

namespace mainwindow {

// Installs the handlers once per process (later calls do nothing).
void InstallSessionEndHandlers();

// The close itself (the handlers call it; so can tests).
void CloseForSessionEnd(ui::CloseReason reason);

} // namespace mainwindow
