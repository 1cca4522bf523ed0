#pragma once
// The system's numbers and descriptions of file errors (53 "File not found",
// 70 "Permission denied", ...), made from the operating system's error code,
// for the messages that name them.
#include <QString>

namespace core {

struct FileError {
    int number = 0;
    QString description;
};

constexpr int kErrFileNotFound = 53;
constexpr int kErrPermissionDenied = 70;
constexpr int kErrPathFileAccess = 75;
constexpr int kErrPathNotFound = 76;
constexpr int kErrInvalidPicture = 481;
constexpr int kErrPictureNotLoaded = 31037; // a picture format nothing here reads (metafiles)

// The error for errno value err met on path (a missing file whose folder is
// missing too is "Path not found").
FileError fileErrorFromErrno(int err, const QString& path = QString());

// The description of one of the numbers above.
QString fileErrorDescription(int number);

} // namespace core
