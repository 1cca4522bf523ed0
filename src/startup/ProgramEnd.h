#pragma once
// The orderly end of the program after a set-up step was given up (the one
// ending path of the core, under the names start-up uses).
#include "core/WindowClosing.h"

namespace startup {

using core::EndProgram;
using core::ProgramEnding;

} // namespace startup
