#pragma once
// Copies of live database files, made with SQLite's online backup (a file
// copy of a database in use can be torn), with the system's prompts.
#include <QString>

namespace startup {

enum class CopyOutcome {
    Copied,
    Skipped, // the person gave up this copy
    Ended,   // the person chose to end the program (it is ending)
};

// Copies the database file source to target (replaced when it exists).
// A failure asks "Copy failed with a code of ..." with OK (try again) and
// Cancel (skip). With inUsePrompt, a file busy elsewhere asks instead "File
// cannot be copied because it is in use. ..." with OK (try again) and
// Cancel (end the program).
CopyOutcome CopyDatabaseOnline(const QString& source, const QString& target, bool inUsePrompt);

} // namespace startup
