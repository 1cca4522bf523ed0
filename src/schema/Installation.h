#pragma once
// A new installation: the main, users and select-and-sort databases with
// every table and index of the current version and their first rows, the
// first administrator and the creating workstation, the "Logs", "Photos" and
// "IDs" folders, and the shared system database when its folder has none.
#include "schema/InstallationPlace.h"
#include "schema/SeedRows.h"
#include "schema/Version.h"

#include <QString>
#include <functional>

namespace schema {

struct NewInstallation {
    InstallationPlace place;
    QString workstationName;      // 1 to 20 characters, stored as typed
    QString userName;             // the first administrator: 1 to 20 characters, stored as typed
    QString password;             // stored as a hash; empty: no password
    Letterhead letterhead;        // the organisation: name (required), address lines, phone
    QString geographyFolder;      // the system database's data; empty: programDataFolder() + "/geography"
};

// The version a new installation is stamped with: the program's, revision 0.
constexpr int InstalledMajor = Current.major;
constexpr int InstalledMinor = Current.minor;
constexpr int InstalledRevision = 0;

// Creates the installation. The place must be empty (DetectInstallation):
// no database file in the data folder and, for the server, a database that
// is missing (it is created) or holds no table. Order: the system database,
// the users database (with the administrator and the workstation), the
// select-and-sort database, the main database's tables, indexes and seed
// rows in one transaction, and the version stamped last, so an installation
// that stops half-way never reads as complete. What was made before a
// failure stays and reads as incomplete. Throws InstallationError.
void CreateInstallation(const NewInstallation& request);

// Tests: called between the steps ("system", "users", "query", "seeded",
// "stamped"); a hook that throws stops the installation there.
void setInstallationStepHook(std::function<void(const char* step)> hook);

} // namespace schema
