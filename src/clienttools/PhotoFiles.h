#pragma once
// The files of the picture dialogs: which files the lists show, where a
// photo or a scan is written (checked names only), writing a picture in
// place of a file without losing the old one on a failure, and the import
// of a picture file as a client's photo.
#include <QString>
#include <QStringList>

class QImage;

namespace clienttools {

// The lists' pattern "*.bmp;*.wmf;*.jpg", without regard to letter case.
bool IsPictureFileName(const QString& name);
// The picture files of a folder (normal files), by name.
QStringList PictureFilesIn(const QString& folder);
// The full path of a file of the lists: the folder, a "/" unless it ends in
// one, and the name.
QString ListedFilePath(const QString& folder, const QString& name);

// folder + fileName + ".bmp" when fileName is a plain file name (no folder
// separator, not "." or ".."); empty otherwise.
QString PhotoFilePath(const QString& folder, const QString& fileName);

// Writes the picture to `path` as a plain bitmap (format "BMP") or JPEG at
// quality 100 ("JPG"), through a temporary file in the same folder that
// replaces the old file only once complete. Empty on success, else the
// reason.
QString WritePictureFile(const QImage& picture, const QString& path, const char* format);

// What an import did.
struct ImportOutcome {
    QString destination; // the photo file written (empty when none)
    QString failure; // the message of a write that failed
    bool sourceKept = false; // removal asked but the source is the photo itself
};

// Writes `picture` (read from `source`) as the photo folder/fileName.bmp
// and, with removeOriginal, deletes the source (DeleteFileChecked tells a
// failure) unless it is the photo just written.
ImportOutcome ImportPhotoFile(const QImage& picture, const QString& source, const QString& photoFolder, const QString& fileName,
                              bool removeOriginal, bool* sourceRemoved = nullptr);

// The folder remembered for the next import ("CV" \ "Control" \ "Import
// Photo Folder"): the current folder when none is kept, the home folder
// when it no longer exists.
QString ImportFolder();
void SaveImportFolder(const QString& folder);

} // namespace clienttools
