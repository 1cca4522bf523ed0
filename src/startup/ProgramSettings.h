#pragma once
// The data location of the small programs beside CV (the queue processor,
// Tallycheck), read from the workstation's settings store ("CV" \ "Data"):
// the data source type, the data folder and, for the server, its name and
// logon. One set of rules for every such program.
#include <QString>

namespace startup {

// What differs between the programs.
struct ProgramSetup {
    QString title; // the caption of the set-up box
    QString incompleteText; // its text
    bool usersDatabase = true; // the users database's file and connection string too
};

// Sets the session's dialect, data folder, main database file and main
// connection string (and the users database's values when asked) from the
// settings store. Each missing or invalid item ("Datasource Type", "CV Data
// Path", "Server Name", a "Trusted Connection" other than exactly "Yes" or
// "No") shows the critical set-up box (so two missing items show it twice);
// false when any did. An empty type leaves the dialect as it was and reads
// the server's values. Without a data folder no connection string is built;
// with one the users database is set even when the main database's
// settings failed. The server password is never read here: libpq finds it
// in its password file.
bool BuildProgramConnectionStrings(const ProgramSetup& setup);

} // namespace startup
