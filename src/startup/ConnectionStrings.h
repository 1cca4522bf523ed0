#pragma once
// The connection-string templates of the data location, and the folder and
// file names they are built from.
#include <QString>

namespace startup {

// The catalog of the server database.
inline constexpr const char* kServerCatalog = "Corvane";

// The main database as a file, with the session's Jet user and password.
QString AccessMainConnectionString(const QString& file);
// The users, select-and-sort and system databases (always files).
QString AccessConnectionString(const QString& file);
// The main database on the server: trusted (the operating-system user, by
// peer or GSSAPI authentication) or with a user whose password libpq finds
// in its password file (the connection string carries none).
QString TrustedServerConnectionString(const QString& server, const QString& catalog = QLatin1String(kServerCatalog));
QString UserServerConnectionString(const QString& server, const QString& user,
                                   const QString& catalog = QLatin1String(kServerCatalog));

// The folder with "/" at its end ("\" read as "/"); empty stays "/", as the
// system's lone backslash.
QString FolderWithSlash(const QString& folder);
// The file of that name in the folder, found without regard to letter case;
// the name as given when there is none.
QString FileInFolder(const QString& folder, const QString& name);

// The data folder of a workstation that has none stored: the user's data folder.
QString DefaultDataFolder();

} // namespace startup
