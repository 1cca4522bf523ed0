#pragma once
// The running program's version, compared with the version stored in
// [Parameters]. Lives in the application context so that tests can stand in
// for another program version.
#include "startup/Parameters.h"
#include <corvane/ProjectVersion.h>

namespace startup {

struct ProgramVersion : Version {
    ProgramVersion() : Version{CORVANE_VERSION_MAJOR, CORVANE_VERSION_MINOR, CORVANE_VERSION_REVISION} { }
    ProgramVersion(int major, int minor, int revision) : Version{major, minor, revision} { }
};

ProgramVersion& programVersion();

} // namespace startup
