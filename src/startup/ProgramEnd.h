#pragma once
// The orderly end of the program after a set-up step was given up: every
// window unloads (the closing hook logs a session off) and the program ends
// when the last one has gone. Code that showed a modal dialog asks
// ProgramEnding() afterwards and stops instead of going on.

namespace startup {

void EndProgram();
bool ProgramEnding();

} // namespace startup
