#pragma once
// The settings record [Parameters] row 1: creating it when it is missing,
// and the database version it holds.
namespace db {
class Connection;
class Recordset;
}

namespace startup {

// A version: major.minor.revision.
struct Version {
    int major = 0;
    int minor = 0;
    int revision = 0;
};
// The version the settings record holds.
using DatabaseVersion = Version;

// Adds row 1 through the caller's empty recordset on "SELECT * FROM
// [Parameters] WHERE [ID] = 1": empty letterhead, not initialised, the
// program's version. True when it was written.
bool CreateDefaultParameters(db::Connection& connection, db::Recordset& recordset);

// Opens "SELECT * FROM [Parameters] WHERE [ID] = 1" (keyset, pessimistic)
// and creates the row when it is missing. False when it cannot be had.
bool OpenParametersRow(db::Connection& connection, db::Recordset& recordset);

// The version of row 1 (Null as 0); false when there is no row 1.
bool ReadDatabaseVersion(db::Connection& connection, DatabaseVersion& version);

} // namespace startup
