#pragma once
// "Create a new installation here" of the locate dialog.
#include <QString>

namespace startup {

// Asks for the workstation name and the first administrator, then creates a
// new installation with its databases in the folder (the main database on
// the stored server when the data source is the server, whose settings are
// asked for first when incomplete). On success the folders and the
// workstation name are stored and the session points at the new databases.
// False when it was cancelled or failed (the reason was shown).
bool CreateInstallationHere(const QString& folder);

} // namespace startup
