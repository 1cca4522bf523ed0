/*
 * Lists picture files, builds their paths and writes pictures so that an existing file survives a
 * failed write. An import checks the name first, then writes the bitmap, and only after that
 * touches the source file. Failures come back as message text, with an empty string meaning
 * success. The folder for the next import is kept in the settings.
 */
#include "clienttools/PhotoFiles.h"

#include "core/FileTools.h"
#include "platform/settings/Settings.h"
#include "schema/InstallationPlace.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>

namespace clienttools {

bool IsPictureFileName(const QString& name)
{
    // The endings are four characters long, so the length test refuses a file named just ".bmp".
    for (const char* ext : {".bmp", ".wmf", ".jpg"})
        if (name.endsWith(QLatin1String(ext), Qt::CaseInsensitive) && name.size() > 4)
            return true;
    return false;
}

QStringList PictureFilesIn(const QString& folder)
{
    QStringList out;
    const QStringList all = QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& f : all)
        if (IsPictureFileName(f))
            out << f;
    return out;
}

QString ListedFilePath(const QString& folder, const QString& name)
{
    return folder.endsWith(u'/') ? QString(folder + name) : QString(folder + u'/' + name);
}

QString PhotoFilePath(const QString& folder, const QString& fileName)
{
    // Both separators are refused on every platform, so a name cannot lead out of the folder
    // given.
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String("..") || fileName.contains(u'/')
        || fileName.contains(u'\\') || fileName.contains(QChar(0)))
        return {};
    return ListedFilePath(folder, fileName + QStringLiteral(".bmp"));
}

QString WritePictureFile(const QImage& picture, const QString& path, const char* format)
{
    if (picture.isNull())
        return QStringLiteral("There is no picture to write.");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    const bool jpeg = qstrcmp(format, "JPG") == 0;
    // The format is compared exactly as "JPG". For others, -1 leaves the quality to Qt's default.
    if (!picture.save(&file, format, jpeg ? 100 : -1)) {
        // Drops the temporary file; the one at the path stays as it was.
        file.cancelWriting();
        return QStringLiteral("The picture could not be written.");
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

ImportOutcome ImportPhotoFile(const QImage& picture, const QString& source, const QString& photoFolder, const QString& fileName,
                              bool removeOriginal, bool* sourceRemoved)
{
    ImportOutcome out;
    if (sourceRemoved)
        *sourceRemoved = false;
    const QString destination = PhotoFilePath(photoFolder, fileName);
    if (destination.isEmpty()) {
        out.failure = QStringLiteral("Unable to store the photo: '") + fileName + QStringLiteral("' is not a file name.");
        return out;
    }
    const QFileInfo src(source), dst(destination);
    // A missing file has an empty canonical path, so without the exists tests two missing files
    // would count as the same. This must be settled before the write, which creates the
    // destination. Canonical paths also match when one is reached through a link.
    const bool same = dst.exists() && src.exists() && src.canonicalFilePath() == dst.canonicalFilePath();
    const QString failed = WritePictureFile(picture, destination, "BMP");
    if (!failed.isEmpty()) {
        out.failure = QStringLiteral("Unable to write the photo file ") + destination + u'\n' + failed;
        return out;
    }
    schema::keepToGroup(destination); // the installation's modes, as its database files have
    out.destination = destination;
    // Reached only once the photo is in place, so a failed write does not cost the source.
    if (removeOriginal) {
        if (same)
            out.sourceKept = true;
        else if (core::DeleteFileChecked(source) && sourceRemoved)
            *sourceRemoved = true;
    }
    return out;
}

QString ImportFolder()
{
    const QString kept =
        settings::GetSetting(QStringLiteral("CV"), QStringLiteral("Control"), QStringLiteral("Import Photo Folder"));
    if (kept.isEmpty())
        return QDir::currentPath();
    return QFileInfo(kept).isDir() ? kept : QDir::homePath();
}

void SaveImportFolder(const QString& folder)
{
    settings::SaveSetting(QStringLiteral("CV"), QStringLiteral("Control"), QStringLiteral("Import Photo Folder"), folder);
}

} // namespace clienttools
