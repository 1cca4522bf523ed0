#pragma once
// The queue processor's data location, read from the workstation's settings
// store ("CV" \ "Data"): the data source type, the data folder and, for the
// server, its name and logon.
namespace queueprocessor {

// Sets the session's dialect, data folder, database files and the main and
// users connection strings from the settings store. Each missing or invalid
// item shows the critical box "This workstation has an incomplete setup for
// Corvane." (so two missing items show it twice); false when any did.
// Without a data folder no connection string is built; with one the users
// database is always set, even when the main database's settings failed.
// The server password is never read here: libpq finds it in its password file.
bool BuildQueueConnectionStrings();

} // namespace queueprocessor
