#pragma once
// Copies of live database files, made with SQLite's online backup (a file
// copy of a database in use can be torn), with the system's prompts.
#include "platform/db/Maintenance.h"

#include <QString>

namespace startup {

enum class CopyOutcome {
    Copied,
    Skipped, // the person gave up this copy
    Ended, // the person chose to end the program
    Cancelled, // the progress was cancelled
};

struct CopyOptions {
    // The box of a file in use elsewhere, with OK (try again) and Cancel
    // (Ended); empty: a file in use fails like any other failure.
    QString inUseMessage;
    // Cancel at the in-use box ends the program here (EndProgram); false:
    // the caller ends it.
    bool endProgramWhenGivenUp = true;
    // The copy's progress; answering false cancels it (Cancelled).
    db::CopyProgress progress;
};

// Copies the database file source to target (replaced when it exists, and
// only once the copy is complete). A failure asks "Copy failed with a code
// of ..." with OK (try again) and Cancel (skip).
CopyOutcome CopyDatabaseOnline(const QString& source, const QString& target, const CopyOptions& options);
// With inUsePrompt, a file busy elsewhere asks "File cannot be copied
// because it is in use. ..." with OK (try again) and Cancel (end the program).
CopyOutcome CopyDatabaseOnline(const QString& source, const QString& target, bool inUsePrompt);

} // namespace startup
