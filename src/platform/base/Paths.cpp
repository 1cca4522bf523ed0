/*
 * Works out the folders the programs use and finds files by name whatever their letter case.
 * Nothing is kept here between calls, so a changed variable or folder shows at the next one. An
 * environment variable that is set comes before the built-in place, though the runtime folder's
 * must also name an existing folder.
 */
#include "platform/base/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

QString programFolder()
{
    // applicationDirPath() needs the application object; until that exists the current folder
    // stands in, so an early call can answer differently from a later one.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString programDataFolder()
{
    const QString env = qEnvironmentVariable("CORVANE_SHARE_DIR");
    if (!env.isEmpty())
        return env;
    return QDir::cleanPath(programFolder() + QStringLiteral("/../share/corvane"));
}

QString runtimeFolder()
{
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty() && QFileInfo(xdg).isDir())
        return xdg;
    const QString dir = QDir::tempPath() + QStringLiteral("/corvane-") + QString::number(getuid());
    // The result of mkdir is not looked at, since the folder may be there from an earlier run;
    // lstat judges what is there, and does not follow a symbolic link, which therefore fails
    // S_ISDIR.
    const QByteArray path = QFile::encodeName(dir);
    ::mkdir(path.constData(), 0700);
    struct stat st {};
    // refuse a folder that someone else owns or others can enter
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) {
        const QString fallback = QDir::homePath() + QStringLiteral("/.cache/corvane-runtime");
        QDir().mkpath(fallback);
        ::chmod(QFile::encodeName(fallback).constData(), 0700);
        return fallback;
    }
    // The user's own folder is tightened, not refused: mode 0755 leaves 0055 under the mask, so it
    // becomes 0700.
    if ((st.st_mode & 0077) != 0)
        ::chmod(path.constData(), 0700);
    return dir;
}

QString userDataFolder()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    const QString dir = base + QStringLiteral("/Corvane");
    QDir().mkpath(dir);
    return dir;
}

QString nativePath(const QString& systemPath)
{
    QString p = systemPath;
    p.replace(u'\\', u'/');
    return p;
}

QString findFileNoCase(const QString& path)
{
    const QString p = nativePath(path);
    if (QFileInfo::exists(p))
        return p;
    const QFileInfo fi(p);
    const QDir dir = fi.dir();
    if (!dir.exists())
        return p;
    // Only the last part of the path is matched without regard to case; the folder part must exist
    // as spelled.
    const QString wanted = fi.fileName();
    const auto entries = dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& e : entries)
        if (e.compare(wanted, Qt::CaseInsensitive) == 0)
            return dir.filePath(e);
    return p;
}

QStringList filesEndingIn(const QString& folder, QStringView suffix)
{
    QStringList names;
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    const int fd = ::dirfd(dir);
    while (const dirent* e = ::readdir(dir)) {
        if (e->d_name[0] == '.')
            continue; // hidden, and "." and ".."
        const QString name = QFile::decodeName(e->d_name);
        if (!name.endsWith(suffix, Qt::CaseInsensitive))
            continue;
        // The entry's type usually saves a stat. Links and unknown types need one, and flag 0
        // follows a link to its target, so a dangling link is left out.
        bool file = e->d_type == DT_REG;
        if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
            struct stat st;
            file = ::fstatat(fd, e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
        }
        if (file)
            names << name;
    }
    ::closedir(dir);
    return names;
}

} // namespace platform
