#pragma once
// A database version as the settings record stores it (major.minor); the
// revision never changes the schema.
// The program's version is the project's (CMakeLists.txt, project(... VERSION
// major.minor.revision)), which the build writes into corvane/ProjectVersion.h.
#include <corvane/ProjectVersion.h>

#include <QString>

#include <compare>

namespace schema {

struct Version {
    int major = 1;
    int minor = 0;

    friend constexpr auto operator<=>(const Version&, const Version&) = default;
    QString toString() const { return QString::number(major) + u'.' + QString::number(minor); }
};

// The delivered initial database (every 1.x) and the version this program
// writes: a new installation's tables are those of Current, and the upgrade
// has a step for every version up to it.
constexpr Version Base{1, 0};
constexpr Version Current{CORVANE_VERSION_MAJOR, CORVANE_VERSION_MINOR};

} // namespace schema
