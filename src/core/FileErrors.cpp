/*
 * Turns an errno value into one of the system's file error numbers plus its description, with 75
 * as the number for codes that have no case of their own.
 */
#include "core/FileErrors.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace core {

QString fileErrorDescription(int number)
{
    // A number without a case gives empty text, so a number newly produced below needs its text
    // added here.
    switch (number) {
    case 52: return QStringLiteral("Bad file name or number");
    case kErrFileNotFound: return QStringLiteral("File not found");
    case 57: return QStringLiteral("Device I/O error");
    case 61: return QStringLiteral("Disk full");
    case kErrPermissionDenied: return QStringLiteral("Permission denied");
    case kErrPathFileAccess: return QStringLiteral("Path/File access error");
    case kErrPathNotFound: return QStringLiteral("Path not found");
    case kErrInvalidPicture: return QStringLiteral("Invalid picture");
    case kErrPictureNotLoaded:
        return QStringLiteral("Error loading from file");
    default: return QString();
    }
}

FileError fileErrorFromErrno(int err, const QString& path)
{
    int number = kErrPathFileAccess;
    switch (err) {
    case ENOENT:
        // ENOENT covers two errors, told apart by the folder: for "/a/b/c.txt" it is 76 when
        // "/a/b" is missing and 53 when only the file is. An empty path gives 53.
        number = (!path.isEmpty() && !QFileInfo(path).absoluteDir().exists()) ? kErrPathNotFound
                                                                              : kErrFileNotFound;
        break;
    case ENOTDIR: number = kErrPathNotFound; break;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
    case EBUSY: number = kErrPermissionDenied; break;
    case ENOSPC:
    case EDQUOT: number = 61; break;
    case ENAMETOOLONG:
    case EINVAL: number = 52; break;
    case EIO: number = 57; break;
    case EISDIR:
    default: number = kErrPathFileAccess; break;
    }
    FileError e;
    e.number = number;
    e.description = fileErrorDescription(number);
    // 75 stands for many causes, so the operating system's own text is added in brackets; a
    // directory or a zero code keeps the plain description.
    if (number == kErrPathFileAccess && err != EISDIR && err != 0)
        e.description += QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(err)) + u')';
    return e;
}

} // namespace core
