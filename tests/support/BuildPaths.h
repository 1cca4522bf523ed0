#pragma once
// Files of the build and of the source tree, named relative to their folder.
// The test programs are compiled with relative paths only (the CORVANE_*
// definitions of tests/*/CMakeLists.txt), so that a clone of the same commit
// in another folder finds its files compiled in the compiler cache.
#include <QString>

namespace testenv {

// e.g. buildPath(CORVANE_SHARE_DIR "/reports/cvr001.rpt")
QString buildPath(const char* relative);
QString sourcePath(const char* relative);

} // namespace testenv
