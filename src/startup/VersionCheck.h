#pragma once
// The version gate between the program and its database: an older program
// stops, a database that differs only in revision is stamped with the
// program's version, and an older major or minor version goes to CVUpdate.
#include "startup/Parameters.h"
#include "startup/ProgramVersion.h"

#include <QString>

namespace db { class Connection; }

namespace startup {

enum class VersionOutcome {
    Same,          // nothing to do
    StampRevision, // only the revision differs (the database's is lower)
    Update,        // the major or minor version differs, the program is newer
    ProgramOlder,  // the program must stop
};

// Signed 16-bit comparisons, as the settings record stores the numbers.
VersionOutcome CompareVersions(const ProgramVersion& program, const DatabaseVersion& database);

// Writes the program's version into [Parameters] row 1 after claiming it.
void StampProgramVersion();
// Adds the three version columns to [Parameters] and sets them to 0.
void AddVersionFields(db::Connection& connection, const QString& caption);

// The version as "2.23.0".
QString VersionText(int major, int minor, int revision);

} // namespace startup
