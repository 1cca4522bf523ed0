/*
 * Looks up, unlocks, deletes and creates files, mostly through one matcher. The matcher converts
 * the path, splits it into folder and last part, and tests the folder's entries against a pattern
 * and an attribute mask. FileExists and MakeFileWritable use its first match, while
 * DeleteFileChecked uses it only when the last part holds a wildcard. Failures come back as false
 * or empty results, and DeleteFileChecked also tells the user.
 */
#include "core/FileTools.h"

#include "core/FileErrors.h"
#include "platform/base/Paths.h"
#include "platform/ui/MsgBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <unistd.h>

namespace core {

namespace {

bool hasWildcard(const QString& s) { return s.contains(u'*') || s.contains(u'?'); }

// Only "*" and "?" are wildcards; everything else matches itself.
QRegularExpression wildcardPattern(const QString& pattern)
{
    QString rx;
    for (const QChar c : pattern) {
        if (c == u'*')
            rx += QStringLiteral(".*");
        else if (c == u'?')
            rx += u'.';
        else
            rx += QRegularExpression::escape(QString(c));
    }
    // Anchored so that the whole name has to match: "*.txt" becomes ".*\.txt", which would
    // otherwise also find "a.txt.bak".
    return QRegularExpression(QRegularExpression::anchoredPattern(rx),
                              QRegularExpression::CaseInsensitiveOption);
}

bool attributesMatch(const QFileInfo& fi, int attributes)
{
    // Tested before the kind of entry, so a folder whose name starts with "." needs both bits,
    // vbHidden and vbDirectory (18).
    if (fi.fileName().startsWith(u'.') && !(attributes & vbHidden))
        return false;
    if (fi.isDir())
        return (attributes & vbDirectory) != 0;
    // Leaves out what is neither folder nor regular file, such as sockets and devices.
    return fi.isFile();
}

// Splits a path into its folder and its last part; "dir/" names every entry
// of dir.
void splitPath(const QString& path, QString& folder, QString& pattern)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0) {
        folder = QStringLiteral(".");
        pattern = path;
    } else {
        // For "/etc" the slash is at 0 and left(0) would give an empty folder, so the root is
        // named outright.
        folder = slash == 0 ? QStringLiteral("/") : path.left(slash);
        pattern = path.mid(slash + 1);
    }
    if (pattern.isEmpty())
        pattern = QStringLiteral("*");
}

// Full paths of the entries that path names, in name order.
QStringList matchingEntries(const QString& rawPath, int attributes, bool firstOnly)
{
    const QString path = platform::nativePath(rawPath);
    if (path.isEmpty())
        return {};
    QString folder, pattern;
    splitPath(path, folder, pattern);
    if (hasWildcard(folder))
        return {};

    // An exact name is tried first, so it wins over one that differs only in letter case. When it
    // fails, the scan below still finds "readme.txt" for "Readme.TXT".
    if (!hasWildcard(pattern)) {
        const QFileInfo exact(path);
        if (exact.exists() && attributesMatch(exact, attributes))
            return {exact.filePath()};
    }
    const QDir dir(folder);
    if (!dir.exists())
        return {};
    const QRegularExpression rx = wildcardPattern(pattern);
    // Asks for hidden and system entries too, since attributesMatch decides on them; the name
    // order settles which match is the first.
    QStringList names = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::Name);
    QStringList found;
    for (const QString& name : std::as_const(names)) {
        if (!rx.match(name).hasMatch())
            continue;
        const QFileInfo fi(dir.filePath(name));
        if (!attributesMatch(fi, attributes))
            continue;
        found << fi.filePath();
        if (firstOnly)
            break;
    }
    return found;
}

} // namespace

QString FileExists(const QString& path, int attributes)
{
    const QStringList found = matchingEntries(path, attributes, true);
    return found.isEmpty() ? QString() : QFileInfo(found.first()).fileName();
}

bool MakeFileWritable(const QString& path)
{
    // The mask lacks vbDirectory, so a folder is never made writable here.
    const QStringList found = matchingEntries(path, vbReadOnly | vbHidden, true);
    if (found.isEmpty())
        return false;
    QFile file(found.first());
    const QFileDevice::Permissions perms = file.permissions();
    if (perms & QFileDevice::WriteOwner)
        return true;
    // Adds to the permissions read above, so the rights of group and others stay as they were.
    return file.setPermissions(perms | QFileDevice::WriteOwner | QFileDevice::WriteUser);
}

bool DeleteFileChecked(const QString& path)
{
    const QString p = platform::nativePath(path);
    // A plain name skips the matcher and goes to unlink as typed: letter case counts, and a
    // missing file is reported by the system call.
    QStringList targets;
    // only wildcards typed in the last part widen the delete; an empty last part names no file
    if (hasWildcard(p.mid(p.lastIndexOf(u'/') + 1)))
        targets = matchingEntries(p, vbReadOnly | vbHidden, false);
    else
        targets << p;

    FileError error;
    // A pattern without matches has no system error of its own, so it is reported as a missing
    // file, or as a missing path when the folder is not there.
    if (targets.isEmpty())
        error = fileErrorFromErrno(ENOENT, p);
    for (const QString& target : std::as_const(targets)) {
        if (::unlink(QFile::encodeName(target).constData()) != 0) {
            error = fileErrorFromErrno(errno, target);
            // The first failure ends the run; files deleted before it stay deleted.
            break;
        }
    }
    if (error.number == 0)
        return true;

    if (error.number == kErrPermissionDenied)
        ui::MsgBox(QStringLiteral("The file is in use by another person and cannot be deleted."), ui::vbCritical);
    else
        ui::MsgBox(QStringLiteral("Could not delete file.\n") + error.description, ui::vbCritical);
    return false;
}

QString GetTempFileNameText(const QString& prefix)
{
    const QString folder = platform::runtimeFolder();
    if (folder.isEmpty())
        return QString();
    QString stem = prefix.left(3);
    // A "/" in the prefix would point into another folder: "ab/cd" is cut to "ab/" and becomes
    // "ab_".
    stem.replace(u'/', u'_');
    QTemporaryFile file(folder + u'/' + stem + QStringLiteral("XXXXXX.tmp"));
    // The file must outlive this object, since only its name is returned; removing it is left to
    // the caller.
    file.setAutoRemove(false);
    if (!file.open())
        return QString();
    return file.fileName();
}

QString GetShortPath(const QString& path)
{
    const QString p = platform::nativePath(path);
    return !p.isEmpty() && QFileInfo::exists(p) ? p : QString();
}

QStringList GetDriveList()
{
    QStringList roots;
    const auto volumes = QStorageInfo::mountedVolumes();
    for (const QStorageInfo& v : volumes)
        if (v.isValid() && v.isReady() && !roots.contains(v.rootPath()))
            roots << v.rootPath();
    // Every other root path starts with "/" and is longer, so sorting puts "/" first.
    std::sort(roots.begin(), roots.end());
    return roots;
}

} // namespace core
