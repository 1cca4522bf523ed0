#pragma once
// The hand-off to the database updater CVUpdate: a private file of ten
// lines (connection strings, folders, user, data source type and the
// program's version), created exclusively with a random name in the user's
// runtime folder (mode 0600, no password in it); CVUpdate gets its path as
// its one argument and deletes it when it is done.
#include <QString>
#include <QStringList>

namespace startup {

// The updater program (beside CV); tests point it at a stand-in.
QString& updaterProgram();

// The ten lines of the hand-off record for the session.
QStringList HandoffLines();
// Writes the hand-off file and answers its path; empty after a message when
// a value cannot be passed (a comma or a double quote in it) or the file
// cannot be written.
QString WriteHandoffFile();
// Starts the updater with the file's path in double quotes as its one
// argument; false after a message when it cannot be started.
bool StartUpdater(const QString& handoffPath);

} // namespace startup
