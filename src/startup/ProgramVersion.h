#pragma once
// The running program's version (major.minor.revision), compared with the
// version stored in [Parameters]. Lives in the application context so that
// tests can stand in for another program version.

namespace startup {

struct ProgramVersion {
    int major = CORVANE_VERSION_MAJOR;
    int minor = CORVANE_VERSION_MINOR;
    int revision = CORVANE_VERSION_REVISION;
};

ProgramVersion& programVersion();

} // namespace startup
