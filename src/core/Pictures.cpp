#include "core/Pictures.h"

#include "core/FileErrors.h"
#include "core/FileTools.h"
#include "core/Session.h"
#include "platform/base/Paths.h"
#include "platform/ui/MsgBox.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace core {

namespace {

// Reads the picture; on failure fills error with the system's number and
// description.
bool readPicture(const QString& path, QImage& image, FileError& error)
{
    const QByteArray encoded = QFile::encodeName(path);
    const int fd = ::open(encoded.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = fileErrorFromErrno(errno, path);
        return false;
    }
    ::close(fd);
    if (QFileInfo(path).isDir()) {
        error = fileErrorFromErrno(EISDIR, path);
        return false;
    }
    if (path.endsWith(QLatin1String(".wmf"), Qt::CaseInsensitive)) {
        // a metafile is a picture, just none that can be read here
        error.number = kErrPictureNotLoaded;
        error.description = fileErrorDescription(kErrPictureNotLoaded);
        return false;
    }
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    if (reader.read(&image))
        return true;
    if (reader.error() == QImageReader::FileNotFoundError || reader.error() == QImageReader::DeviceError) {
        error = fileErrorFromErrno(EIO, path);
        return false;
    }
    error.number = kErrInvalidPicture;
    error.description = fileErrorDescription(kErrInvalidPicture);
    return false;
}

bool loadPicture(const QString& rawPath, const std::function<void(const QImage&)>& show)
{
    const QString path = platform::nativePath(rawPath);
    QImage image;
    FileError error;
    if (readPicture(path, image, error)) {
        show(image);
        return true;
    }
    const QString detail = QString::number(error.number) + u':' + error.description;
    if (error.number == kErrInvalidPicture) {
        const int answer = ui::MsgBox(QStringLiteral("Bad picture file ") + rawPath + u'\n' + detail
                                          + QStringLiteral("\n\nDo you want to delete it?"),
                                      ui::vbYesNo);
        if (answer == ui::vbYes) {
            if (DeleteFileChecked(path))
                ui::MsgBox(QStringLiteral("File has been deleted."), ui::vbInformation);
            else
                ui::MsgBox(QStringLiteral("File could not be deleted."), ui::vbInformation);
        } else {
            ui::MsgBox(QStringLiteral("File will not be removed but cannot be displayed."), ui::vbInformation);
        }
    } else {
        ui::MsgBox(QStringLiteral("Could not load picture from file ") + rawPath + u'\n' + detail
                       + QStringLiteral("\n\nPicture will not be displayed."),
                   ui::vbInformation);
    }
    return false;
}

} // namespace

bool LoadPictureInto(const QString& path, QLabel* image)
{
    return loadPicture(path, [image](const QImage& picture) {
        if (image)
            image->setPixmap(QPixmap::fromImage(picture));
    });
}

bool LoadPictureFile(const QString& path, QImage& picture)
{
    return loadPicture(path, [&picture](const QImage& read) { picture = read; });
}

bool LoadPictureIntoForm(const QString& path, QWidget* window)
{
    return loadPicture(path, [window](const QImage& picture) {
        if (!window)
            return;
        const QPixmap pixmap = QPixmap::fromImage(picture);
        QPalette palette = window->palette();
        palette.setBrush(QPalette::Window, QBrush(pixmap));
        window->setPalette(palette);
        window->setAutoFillBackground(true);
    });
}

QString ClientPhotoPath(int clientId)
{
    QString folder = platform::nativePath(session().DataFolder);
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder + QStringLiteral("Photos/") + QString::number(clientId) + QStringLiteral(".bmp");
}

} // namespace core
