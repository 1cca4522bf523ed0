#pragma once
// What a data folder (and server database) holds: nothing yet, a new
// installation that stopped before its version was stamped, or a database
// of some version.
#include "schema/InstallationPlace.h"

namespace schema {

struct InstallationState {
    enum class Status {
        Empty,        // no database file in the data folder; the server database missing or without tables
        Incomplete,   // database files or tables exist, but the main database carries no version
        Complete,     // the main database holds its tables and a version
    };
    Status status = Status::Empty;
    // Complete: the version of [Parameters] row 1 as the start-up reads it
    // (Null as 0; 0.0.0 for an older database without version columns).
    int major = 0;
    int minor = 0;
    int revision = 0;
};

// Looks at the main, users and select-and-sort databases of the place (the
// system database is shared and not part of it). A main database with
// tables but no version is incomplete when it holds every table of the
// current version (the installer makes them all in one transaction and
// stamps the version last); an older database without a version reads as
// complete at 0.0.0, which the start-up hands to the updater. Throws
// db::DbError when a database cannot be read.
InstallationState DetectInstallation(const InstallationPlace& place);

} // namespace schema
