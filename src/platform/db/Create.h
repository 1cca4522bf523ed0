#pragma once
// Making new databases: an empty SQLite file, or a PostgreSQL database with
// the C collation (order by code point), a UTF-8 character type (lower() and
// citext fold every Unicode letter) and what the layer needs in it (citext,
// the domains of the system's types).
#include <QString>

namespace db {

class Connection;

// Creates an empty database file; refuses (DbError) when the file exists.
void CreateDatabaseFile(const QString& path);

// Creates the database that the connection string's "Initial Catalog"
// names on its server (connecting to the server's "postgres" database with
// the same logon), optionally as a copy of a template database, and
// prepares it. Throws DbError.
void CreateServerDatabase(const QString& connectionString, const QString& templateDatabase = QString());
// True when the server has the database; throws when the server cannot be reached.
bool ServerDatabaseExists(const QString& connectionString);
// Drops the database (closing its other sessions).
void DropServerDatabase(const QString& connectionString);

// Installs the extension and domains the layer uses; harmless when present.
void PrepareServerDatabase(Connection& connection);

} // namespace db
