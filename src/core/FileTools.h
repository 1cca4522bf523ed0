#pragma once
// File look-up, deletion with its messages, writable files, temporary files
// and the list of mounted volumes. Paths may use "\" (it becomes "/").
#include <QString>
#include <QStringList>

namespace core {

// Attribute bits of FileExists. Hidden files are those whose name starts
// with "."; read-only files are found with any mask.
enum FileAttribute : int {
    vbNormal = 0,
    vbReadOnly = 1,
    vbHidden = 2,
    vbSystem = 4,
    vbDirectory = 16,
};

// The name (without folder) of the first entry that matches path with the
// attribute mask; the last part of the path may hold the wildcards "*" and
// "?", and letter case does not matter. Empty when there is none or the
// folder cannot be read.
QString FileExists(const QString& path, int attributes = vbNormal);

// When the file is found (hidden and read-only files included), makes it
// writable for its owner and answers true; otherwise false, nothing changed.
bool MakeFileWritable(const QString& path);

// Deletes the file (the last part of the path may hold "*" and "?"). On
// failure shows "The file is in use by another person and cannot be
// deleted." (permission denied) or "Could not delete file." and the error's
// description (critical icon) and answers false.
bool DeleteFileChecked(const QString& path);

// Creates a new, empty file with a unique name in the user's private runtime
// folder (mode 0600), named after the first three characters of prefix, and
// answers its full path; empty on failure.
QString GetTempFileNameText(const QString& prefix);

// The path itself ("\" turned into "/") when it exists, else empty: there is
// no separate short form here.
QString GetShortPath(const QString& path);

// The root folders of the mounted volumes, "/" first; empty on failure.
QStringList GetDriveList();

} // namespace core
