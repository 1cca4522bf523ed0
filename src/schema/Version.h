#pragma once
// A database version as the settings record stores it (major.minor); the
// revision never changes the schema.
#include <QString>
#include <compare>

namespace schema {

struct Version {
    int major = 1;
    int minor = 0;

    friend constexpr auto operator<=>(const Version&, const Version&) = default;
    QString toString() const { return QString::number(major) + u'.' + QString::number(minor); }
};

// The delivered initial database (every 1.x) and the version this program writes.
constexpr Version Base{1, 0};
constexpr Version Current{2, 23};

} // namespace schema
