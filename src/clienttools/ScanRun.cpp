/*
 * Takes one picture from a source and stores it as BMP or JPEG, giving back the path or the reason
 * it failed. RunScan settles the target name first, then scans, then writes, so a scan without a
 * picture leaves earlier files untouched. ScanTrace logs the steps along the way. When the request
 * names no folder, the caller's work folder is used; IsScanWorkingFile recognises the
 * default-named results in the folder from ScanWorkFolder.
 */
#include "clienttools/ScanRun.h"

#include "clienttools/PhotoFiles.h"
#include "clienttools/PictureSources.h"
#include "core/GeneralDate.h"
#include "platform/base/Clock.h"
#include "platform/base/Paths.h"
#include "schema/InstallationPlace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryFile>

namespace clienttools {

namespace {

const QString kWorkName = QStringLiteral("scnffff");

// True when a file can be made in the folder.
bool writableFolder(const QString& folder)
{
    if (!QFileInfo(folder).isDir())
        return false;
    // Creating a file is the real test of write access; QTemporaryFile deletes it again at return.
    // The folder must end in "/", or the probe would land beside it.
    QTemporaryFile probe(folder + QStringLiteral(".scnXXXXXX"));
    return probe.open();
}

} // namespace

void ScanTrace::line(const QString& text)
{
    if (!on_)
        return;
    // The first line written deletes the log of an earlier run; later lines are appended. The file
    // is closed after each line, so the log can be read up to the last step while a scanner call
    // is still waiting.
    if (!started_) {
        started_ = true;
        if (QFile::exists(path_))
            QFile::remove(path_);
    }
    QFile f(path_);
    if (!f.open(QIODevice::Append | QIODevice::Text)) {
        failed_ = true;
        return;
    }
    f.write((text + u'\n').toUtf8());
    f.close();
}

QString ScanTracePath(const QString& dataFolder) { return ListedFilePath(dataFolder, QStringLiteral("GetPictureFile.log")); }

QString ScanWorkFolder()
{
    const QString folder = platform::runtimeFolder() + QStringLiteral("/scan/");
    // The owner-only modes are set just when the folder is made; an existing folder keeps those it
    // has.
    if (!QFileInfo(folder).isDir()) {
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return folder;
}

bool IsScanWorkingFile(const QString& path)
{
    const QFileInfo f(path);
    const QString name = f.fileName();
    // Both name and folder must match: scnffff.bmp in another folder is not a working file, nor is
    // scnffff.tmp in this one. The slash is added because ScanWorkFolder ends in one.
    return (name == kWorkName + QStringLiteral(".bmp") || name == kWorkName + QStringLiteral(".jpg"))
           && QFileInfo(f.absolutePath() + u'/').absoluteFilePath() == QFileInfo(ScanWorkFolder()).absoluteFilePath();
}

ScanOutcome RunScan(core::PictureRequest& request, PictureSource* source, const QString& workFolder, ScanTrace& trace,
                    const QString& whyNone)
{
    ScanOutcome out;
    trace.line(QStringLiteral("Clicked Scan option ") + core::GeneralDateText(platform::clock().now()));
    QString& folder = request.TemporaryFilepath;
    if (!folder.isEmpty() && !folder.endsWith(u'/')) {
        // This changes the caller's request as well. Without the slash, "/x/photos" and the
        // default name would join to "/x/photosscnffff.tmp".
        folder += u'/';
        trace.line(QStringLiteral("File path of '") + folder + QStringLiteral("' has been provided"));
    }
    const QString into = folder.isEmpty() ? workFolder : folder;
    QString name;
    if (request.TemporaryFilename.isEmpty()) {
        trace.line(QStringLiteral("Retrieving temporary file path"));
        if (writableFolder(into))
            name = into + kWorkName + QStringLiteral(".tmp");
    } else {
        name = PhotoFilePath(into, request.TemporaryFilename.trimmed());
        if (!name.isEmpty())
            trace.line(QStringLiteral("File name of '") + name + QStringLiteral("' has been provided"));
        // A folder that cannot be written to ends the run as noFileName, before the scanner is
        // opened.
        if (!writableFolder(into))
            name.clear();
    }
    if (name.isEmpty()) {
        out.noFileName = true;
        trace.line(QStringLiteral("Scanned image has been accepted"));
        return out;
    }
    name = name.trimmed();
    trace.line(QStringLiteral("Retrieved destination file name of '") + name + u'\'');
    QString bitmap = name;
    // The default "scnffff.tmp" is only a base name; the picture goes to "scnffff.bmp".
    if (bitmap.endsWith(QLatin1String(".tmp")))
        bitmap = bitmap.left(bitmap.size() - 4) + QStringLiteral(".bmp");
    // Cuts four characters, so the name has to end in a dot and three letters: "12.bmp" gives
    // "12.jpg".
    const QString jpeg = bitmap.left(bitmap.size() - 4) + QStringLiteral(".jpg");
    // the old files go only once the new picture is written (below)
    trace.line(QStringLiteral("Removed any previously existing ") + bitmap + QStringLiteral(" and ") + jpeg
               + QStringLiteral(" files."));

    QImage picture;
    if (!source) {
        out.failure = whyNone.isEmpty() ? QStringLiteral("No scanner or camera is available.") : whyNone;
    } else {
        QString error;
        trace.line(QStringLiteral("Opening Scanner."));
        const bool opened = source->open(error);
        trace.line(QStringLiteral("Setting ScanTo property."));
        trace.line(QStringLiteral("Setting Image property."));
        trace.line(QStringLiteral("Setting DestImageControl property."));
        trace.line(QStringLiteral("Setting ShowSetupBeforeScan property."));
        trace.line(QStringLiteral("Calling StartScan"));
        if (opened)
            picture = source->acquire(error);
        trace.line(QStringLiteral("Calling CloseScanner"));
        // Called even when open failed, so a source's close must accept that; for a SANE scanner
        // it then resets an empty pointer.
        source->close();
        if (picture.isNull())
            out.failure = QStringLiteral("The scan produced no picture.") + (error.isEmpty() ? QString() : u'\n' + error);
    }
    // Returns before any picture file is written or removed.
    if (picture.isNull()) {
        trace.line(QStringLiteral("Scanned image has been accepted"));
        return out;
    }

    trace.line(QStringLiteral("Saving Picture to ") + bitmap);
    QString failed = WritePictureFile(picture, bitmap, "BMP");
    // The old JPEG goes only after the new BMP is stored, so it cannot be mistaken for the new
    // picture. If it cannot be removed, the run counts as failed.
    if (failed.isEmpty() && QFile::exists(jpeg) && !QFile::remove(jpeg))
        failed = QStringLiteral("Unable to remove ") + jpeg;
    if (failed.isEmpty()) {
        if (request.ReturnJPG) {
            trace.line(QStringLiteral("Converting ") + bitmap + QStringLiteral(" to JPEG Format"));
            // The JPEG is made from the BMP read back from disk, not from the picture in memory.
            const QImage written(bitmap);
            trace.line(QStringLiteral("Saving ") + jpeg + QStringLiteral(" in JPG Format"));
            failed = WritePictureFile(written, jpeg, "JPG");
            if (failed.isEmpty()) {
                trace.line(QStringLiteral("Scan successfully saved. Delete original BMP file"));
                out.photo = jpeg;
                // Reached only when the JPEG is stored. After a failed conversion the BMP stays on
                // disk, but out.photo is not set to it.
                QFile::remove(bitmap);
            }
        } else {
            trace.line(QStringLiteral("No JPG conversion requested"));
            out.photo = bitmap;
        }
    }
    // Group access is applied only to a photo in a folder named by the request; one in the work
    // folder is left as written.
    if (!failed.isEmpty())
        out.failure = QStringLiteral("Unable to store the scanned picture.\n") + failed;
    else if (!folder.isEmpty())
        schema::keepToGroup(out.photo); // a photo of the data folder: the installation's modes
    trace.line(QStringLiteral("Scanned image has been accepted"));
    return out;
}

} // namespace clienttools
