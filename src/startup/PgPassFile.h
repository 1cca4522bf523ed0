#pragma once
// Server passwords live in libpq's password file (PGPASSFILE, else
// ~/.pgpass; mode 0600), never in the settings store. Lines are
// "host:port:database:user:password"; ours name every database ("*").
#include <QString>

namespace startup {

// The password file libpq reads.
QString PgPassFilePath();

// Host and port of a server name ("host", "host:port", "host,port" or a
// socket folder); the port is "*" when none is given.
void SplitServerName(const QString& server, QString& host, QString& port);

// The password stored for the server and user; empty when none.
QString ReadServerPassword(const QString& server, const QString& user);
// Stores (replaces) the password of the server and user; false when the
// file cannot be written.
bool SaveServerPassword(const QString& server, const QString& user, const QString& password);
// Removes the password of the server and user.
bool DeleteServerPassword(const QString& server, const QString& user);

} // namespace startup
