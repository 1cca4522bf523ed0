#pragma once
// Where the databases of an installation live: the data folder with the
// users and select-and-sort files (and the main file "CV.MDB", unless the
// main database is on a PostgreSQL server), and the folder of the shared
// system database "VTSYS.MDB".
#include "schema/Database.h"

#include <QString>

namespace schema {

struct InstallationPlace {
    QString dataFolder;
    QString serverConnectionString;   // the main database on the server; empty: "CV.MDB" in the data folder
    QString systemFolder;             // the "KX" system data folder

    bool onServer() const { return !serverConnectionString.isEmpty(); }
    // The file of a database: found without regard to letter case in its
    // folder, else the path it is created under. Empty for the main database
    // on a server.
    QString filePath(Database db) const;
    // The connection string of a database of the place.
    QString connectionString(Database db) const;
};

// "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=<path>;Persist Security Info=False"
QString fileConnectionString(const QString& path);

// A new installation's folders (0770) and database files (0660) are for
// their owner and group only: the office shares them through the group.
void keepToGroup(const QString& path);

} // namespace schema
