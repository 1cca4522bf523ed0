#pragma once
// The connection strings of the system, in their stored forms:
//   "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=FILE;..."  a SQLite file
//   "Provider=SQLOLEDB.1;Data Source=SERVER;Initial Catalog=Corvane;UID=..;Pwd=..;"
//   "Provider=SQLOLEDB.1;Integrated Security=SSPI;Data Source=SERVER;Initial Catalog=Corvane;"
#include "platform/db/SqlRewrite.h"

#include <QString>

namespace db {

struct ConnectionInfo {
    Engine engine = Engine::Sqlite;
    QString file;        // SQLite: the database file ("\" read as "/")
    QString server;      // PostgreSQL: "host", "host:port" or a socket folder
    QString database;    // PostgreSQL: the catalog
    QString user;
    QString password;    // never logged or shown
    bool trusted = false;

    // Throws DbError(err::BadConnectionString) for a malformed string or an
    // unknown provider.
    static ConnectionInfo parse(const QString& connectionString);
    // A key that identifies the database (pool key): engine and target,
    // without the password.
    QString poolKey() const;
};

} // namespace db
