/*
 * Gives access to the one program version held by the application context.
 */
#include "startup/ProgramVersion.h"

#include "platform/base/AppContext.h"

namespace startup {

ProgramVersion& programVersion() { return platform::AppContext::instance().get<ProgramVersion>(); }

} // namespace startup
