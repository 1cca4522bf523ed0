#pragma once
// The activity log: a note with who, where and when, in [Activity Log] of
// the users database.
#include <QString>

namespace core {

// Waits a second (so notes are at least a second apart), then adds one row:
// the session's user and workstation IDs, the time (also as Last Updated),
// the note and "* SYSTEM *". Failures are reported by the write helpers; the
// caller is not told.
void WriteActivityLog(const QString& notes);

} // namespace core
