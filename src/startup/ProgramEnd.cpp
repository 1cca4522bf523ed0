/*
 * Ends the program once: the shared flag is set before the forms are unloaded, so a call made
 * while they close returns at once.
 */
#include "startup/ProgramEnd.h"

#include "core/WindowClosing.h"
#include "platform/base/AppContext.h"

namespace startup {

namespace {
struct ProgramEndState {
    bool ending = false;
};
ProgramEndState& state() { return platform::AppContext::instance().get<ProgramEndState>(); }
} // namespace

void EndProgram()
{
    if (state().ending)
        return;
    state().ending = true;
    core::UnloadAllForms();
}

bool ProgramEnding() { return state().ending; }

} // namespace startup
