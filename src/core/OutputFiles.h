#pragma once
// Text files that the user names for export: judging the name and creating
// the file with its messages.
#include <QString>

class QFile;

namespace core {

// Opens file on path for writing text, creating it or emptying it, and
// answers true. On failure shows "The file is in use by another person and
// cannot be created." (permission denied) or "Could not create file." and
// the error's description (critical icon) and answers false; file stays
// closed.
bool CreateOutputFile(const QString& path, QFile& file);

// Judges a typed file name without a message: invalid when empty and a name
// is demanded, when it holds "*" or "?", or when it names a folder; exists
// when a file of exactly that name is there (hidden files included, so that
// none is replaced without asking).
void ValidateFileName(const QString& name, bool& exists, bool& invalid, bool nameRequired);

} // namespace core
