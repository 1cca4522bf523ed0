#pragma once
// Where the databases are: the data source type, the data folder or server,
// the system data folder, and the connection strings built from them (the
// session's data-location state). Missing places are asked for with the
// locate dialog, the server dialog or the laptop set-up; each answers false
// when the person gave up, and the program is then ending.
#include <QString>

namespace startup {

// "CV" \ "Data" \ "Datasource Type"; asked once (Yes: "Access", No: "SQL
// Server", Cancel ends the program). Sets the session's dialect.
bool ResolveDataSourceType();
// The data folder (and, for the server, its settings) until the databases
// are found; then the users, select-and-sort and system values.
bool ResolveDataLocation();
// Laptop mode: the laptop set-up when an office folder is stored, else the
// local folder.
bool BuildRemoteDataPaths();

// "KX" \ "Data" \ "KX Data Path" into the session's system values (left as
// they are when none is stored).
void ReadSystemDataFolder();

// The main connection string that the stored server settings give ("Server
// Name", "Trusted Connection" "Yes" or "No", "Server User ID"); empty when
// they are incomplete.
QString StoredServerConnectionString(const QString& app = QStringLiteral("CV"));

// The locate dialog, modal, for the bare file name; returns when it closed.
void ShowGetDataPath(const QString& dbFile);
// The server dialog, modal.
void ShowGetSQLInfo();

// Shows the locate dialog for a database file that a connection could not
// find (the core's missing-file hook); false when the program is ending.
bool LocateMissingDatabase(const QString& fileName);
// Registers LocateMissingDatabase with the core.
void InstallStartupHooks();

} // namespace startup
