#pragma once
// Handles the window events that are waiting, as the system's loops do
// between steps. Timed waits go through platform::clock().sleep(ms, true),
// which handles events meanwhile and which tests speed up.

namespace ui {

void DoEvents();

} // namespace ui
