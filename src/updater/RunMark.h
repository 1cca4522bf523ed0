#pragma once
// What an upgrade run leaves in the header of a database file (SQLite's
// application id, outside the tables), so that a later run knows what it
// meets: a file the format conversion rebuilt, or a file an earlier run began
// to change and did not finish. The mark of a run goes on before the run's
// first change and comes off once the version is stamped; a run cut off in
// between leaves it. The server keeps no mark (nothing is copied there).
#include "schema/Version.h"

#include <optional>

namespace db {
class Connection;
}

namespace updater {

struct FileMark {
    bool rebuilt = false; // made by the format conversion, not an original
    // the version the database was at when a run began to change it
    std::optional<schema::Version> changedFrom;

    // An original: neither rebuilt nor changed by a run.
    bool original() const { return !rebuilt && !changedFrom; }
};

// The mark of a SQLite database (none on the server).
FileMark ReadFileMark(db::Connection& database);
// Inside the caller's transaction, or on its own.
void MarkRebuilt(db::Connection& database);
void MarkChangedFrom(db::Connection& database, const schema::Version& stored);
void ClearFileMark(db::Connection& database);

// The version [Parameters] row 1 holds (Null as 0), 0.0 without the row or
// the table.
schema::Version StoredVersion(db::Connection& database);

} // namespace updater
