/*
 * Searches mounted volumes for folders that hold the three database files of an application.
 * FoldersWithData gathers the candidates with ListDriveFolders and keeps those that pass
 * FolderHoldsData, while the yield callback lets a window stay responsive and stop the search.
 * VolumeKind and DataOwner help the caller choose volumes and tell the copies apart.
 */
#include "startup/DataSearch.h"

#include "core/FileTools.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <sys/stat.h>

namespace startup {

namespace {

bool deviceOf(const QString& path, dev_t& dev)
{
    struct stat st {};
    // lstat describes a link itself and not its target, so a link cannot lead to the device of
    // another volume.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    dev = st.st_dev;
    return true;
}

QString withSlash(const QString& folder) { return folder.endsWith(u'/') ? folder : folder + u'/'; }

} // namespace

DriveKind VolumeKind(const QString& root)
{
    // The kind is read from the file system's name: "nfs4" matches the "nfs" prefix and is remote,
    // and a name not listed here, such as "ext4", counts as fixed.
    const QByteArray type = QStorageInfo(root).fileSystemType().toLower();
    if (type == "iso9660" || type == "udf")
        return DriveCdRom;
    if (type.startsWith("nfs") || type == "cifs" || type == "smb3" || type == "smbfs" || type.startsWith("fuse.sshfs"))
        return DriveRemote;
    return DriveFixed;
}

QStringList ListDriveFolders(const QString& root, const std::function<bool()>& yield)
{
    QStringList all;
    dev_t rootDevice = 0;
    if (!deviceOf(root, rootDevice))
        return all;
    QStringList level{withSlash(root)};
    while (!level.isEmpty()) {
        QStringList next;
        for (const QString& folder : std::as_const(level)) {
            // A stop returns the levels finished so far; the subfolders gathered for the current
            // level are not yet in the result.
            if (yield && !yield())
                return all;
            const QFileInfoList entries =
                QDir(folder).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
            for (const QFileInfo& e : entries) {
                dev_t dev = 0;
                // A different device number marks another volume mounted here. A folder that
                // cannot be examined is left out as well.
                if (e.isSymLink() || !deviceOf(e.filePath(), dev) || dev != rootDevice)
                    continue;
                next << folder + e.fileName() + u'/';
            }
        }
        all += next;
        level = next;
    }
    return all;
}

bool FolderHoldsData(const QString& folder, const QString& app)
{
    const QString f = withSlash(folder);
    for (const QString& suffix : {QStringLiteral(".mdb"), QStringLiteral("_USERS.mdb"), QStringLiteral("_sands.mdb")})
        if (core::FileExists(f + app + suffix).isEmpty())
            return false;
    return true;
}

QStringList FoldersWithData(const QString& root, const QString& app, const std::function<bool()>& yield)
{
    const QString r = withSlash(root);
    QStringList candidates{r};
    // A main file in the root saves the walk through the volume. The root must still pass the test
    // of all three files, so one with only "CV.mdb" gives an empty result.
    if (core::FileExists(r + app + QStringLiteral(".mdb")).isEmpty())
        candidates += ListDriveFolders(r, yield);
    QStringList found;
    for (const QString& folder : std::as_const(candidates)) {
        if (yield && !yield())
            return found;
        if (FolderHoldsData(folder, app))
            found << folder;
    }
    return found;
}

QString DataOwner(const QString& folder, const QString& app)
{
    // FileExists gives the name as it is on the disk, so the owner is found even when the letter
    // case differs.
    const QString file = core::FileExists(withSlash(folder) + app + QStringLiteral(".mdb"));
    return file.isEmpty() ? QString() : QFileInfo(withSlash(folder) + file).owner();
}

} // namespace startup
