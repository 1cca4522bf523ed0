#pragma once
// Where the programs find their own files and keep the user's.
#include <QString>
#include <QStringList>

namespace platform {

// The folder of the running program (read-only).
QString programFolder();
// Files installed with the programs (reports, help, geography data):
// <program folder>/../share/corvane, or CORVANE_SHARE_DIR when set.
QString programDataFolder();
// The user's private runtime folder: $XDG_RUNTIME_DIR, or a private 0700
// folder under the temporary folder when that is unset.
QString runtimeFolder();
// The user's data folder for Corvane ($XDG_DATA_HOME/Corvane), created when missing.
QString userDataFolder();
// "\" in the system's paths becomes "/".
QString nativePath(const QString& systemPath);
// Finds a file in its folder without regard to letter case; returns the
// path as it exists, or the path as given when there is none.
QString findFileNoCase(const QString& path);
// The names of the folder's files whose names end in `suffix` in any letter
// case, in no order: what QDir lists with the name filter "*" + suffix and
// QDir::Files (hidden files and what is not a file, or a link to one, left
// out), without making a file info of each entry.
QStringList filesEndingIn(const QString& folder, QStringView suffix);

} // namespace platform
