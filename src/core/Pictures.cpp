#include "core/Pictures.h"

#include "core/FileErrors.h"
#include "core/FileTools.h"
#include "core/Session.h"
#include "platform/base/Paths.h"
#include "platform/ui/MsgBox.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace core {

namespace {

// The most a picture may take once read, 32 bits a pixel: a photo of 48
// megapixels takes 192 MB and a page scanned in colour at 600 dpi some
// 140 MB, both past Qt's own default of 128 MB; 1 GiB (some 268 megapixels)
// still refuses a file that only claims a size no camera or scanner makes.
constexpr int kPictureMegabytes = 1024;

// Reads the picture, scaled while it is read to fit within `fit` when that
// is given and the picture is larger; on failure fills error with the
// system's number and description: kErrInvalidPicture only for a file whose
// content is no picture format at all.
bool readPicture(const QString& path, QImage& image, FileError& error, const QSize& fit = QSize())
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
    QImageReader::setAllocationLimit(kPictureMegabytes);
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    if (fit.isValid()) {
        const QSize size = reader.size();
        if (size.isValid() && (size.width() > fit.width() || size.height() > fit.height()))
            reader.setScaledSize(size.scaled(fit, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    }
    if (reader.read(&image))
        return true;
    if (reader.error() == QImageReader::FileNotFoundError || reader.error() == QImageReader::DeviceError) {
        error = fileErrorFromErrno(EIO, path);
        return false;
    }
    // a picture of a known format that cannot be read (damaged, or larger
    // than the limit) is still the user's picture: never offered for deletion
    QImageReader content(path);
    content.setDecideFormatFromContent(true);
    const bool known = content.canRead();
    error.number = known ? kErrPictureNotLoaded : kErrInvalidPicture;
    error.description = fileErrorDescription(error.number);
    return false;
}

// The most a widget can show of a picture: its screen, in device pixels.
QSize shownAtMost(const QWidget* widget)
{
    const QScreen* screen = widget ? widget->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    return screen->size() * screen->devicePixelRatio();
}

bool loadPicture(const QString& rawPath, const std::function<void(const QImage&)>& show, const QSize& fit = QSize())
{
    const QString path = platform::nativePath(rawPath);
    QImage image;
    FileError error;
    if (readPicture(path, image, error, fit)) {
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
    return loadPicture(
        path,
        [image](const QImage& picture) {
            if (image)
                image->setPixmap(QPixmap::fromImage(picture));
        },
        image ? shownAtMost(image) : QSize());
}

bool LoadPictureFile(const QString& path, QImage& picture)
{
    return loadPicture(path, [&picture](const QImage& read) { picture = read; });
}

bool LoadPictureIntoForm(const QString& path, QWidget* window)
{
    return loadPicture(
        path,
        [window](const QImage& picture) {
            if (!window)
                return;
            const QPixmap pixmap = QPixmap::fromImage(picture);
            QPalette palette = window->palette();
            palette.setBrush(QPalette::Window, QBrush(pixmap));
            window->setPalette(palette);
            window->setAutoFillBackground(true);
        },
        window ? shownAtMost(window) : QSize());
}

QImage PictureToShow(const QImage& picture, const QWidget* widget)
{
    const QSize most = shownAtMost(widget);
    if (!most.isValid() || (picture.width() <= most.width() && picture.height() <= most.height()))
        return picture;
    return picture.scaled(most, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QString ClientPhotoPath(int clientId)
{
    QString folder = platform::nativePath(session().DataFolder);
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder + QStringLiteral("Photos/") + QString::number(clientId) + QStringLiteral(".bmp");
}

} // namespace core
