#include "core/ClientPhotoMerge.h"

#include "core/FileErrors.h"
#include "core/FileTools.h"
#include "core/Pictures.h"
#include "core/WindowClosing.h"
#include "platform/base/Paths.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MsgBox.h"
#include "schema/InstallationPlace.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

namespace {

// The photo file as it exists (the name's letter case may differ), or empty.
QString existingPhoto(int clientId)
{
    const QString path = ClientPhotoPath(clientId);
    if (FileExists(path, vbNormal).isEmpty())
        return QString();
    return platform::findFileNoCase(path);
}

bool writeAll(int fd, const char* data, ssize_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// Copies source to target through a temporary file beside the target, which
// gets the target's name only when it is whole. 0 on success.
FileError copyWhole(const QString& source, const QString& target)
{
    const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return fileErrorFromErrno(errno, source);
    QByteArray pattern = QFile::encodeName(target) + ".XXXXXX";
    const int out = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (out < 0) {
        const FileError error = fileErrorFromErrno(errno, target);
        ::close(in);
        return error;
    }
    FileError error;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || (n > 0 && !writeAll(out, buffer, n))) {
            error = fileErrorFromErrno(errno, n < 0 ? source : target);
            break;
        }
        if (n == 0)
            break;
    }
    ::close(in);
    if (::close(out) != 0 && error.number == 0)
        error = fileErrorFromErrno(errno, target);
    if (error.number == 0)
        schema::keepToGroup(QFile::decodeName(pattern)); // the installation's modes, as its database files have
    if (error.number == 0 && ::rename(pattern.constData(), QFile::encodeName(target).constData()) != 0)
        error = fileErrorFromErrno(errno, target);
    if (error.number != 0)
        ::unlink(pattern.constData());
    return error;
}

// Copies with the in-use retry; true when the copy is whole. False after a
// failure that the person was told of, or when the program is ending.
bool copyPhoto(const QString& source, const QString& target)
{
    for (;;) {
        const FileError error = copyWhole(source, target);
        if (error.number == 0)
            return true;
        if (error.number != kErrPermissionDenied) {
            ui::MsgBox(QStringLiteral("Copy of ") + source + QStringLiteral(" to ") + target + QStringLiteral(" failed.\r\n")
                           + QStringLiteral("You will have to perform this manually to keep from losing this client's photograph."),
                       ui::vbInformation);
            return false;
        }
        const int answer = ui::MsgBox(QStringLiteral("File cannot be copied because it is in use.\nMake sure everyone has exited ")
                                          + ui::programTitle() + QStringLiteral(" then press OK or press Cancel to exit."),
                                      ui::vbOKCancel | ui::vbCritical);
        if (answer != ui::vbOK) {
            ui::MsgBox(QStringLiteral("Application Terminated."), ui::vbCritical);
            EndProgram();
            return false;
        }
    }
}

} // namespace

void MergeClientPhoto(int destinationId, int sourceId)
{
    const QString source = existingPhoto(sourceId);
    if (source.isEmpty())
        return;
    if (!existingPhoto(destinationId).isEmpty()) {
        DeleteFileChecked(source);
        return;
    }
    if (copyPhoto(source, ClientPhotoPath(destinationId)))
        DeleteFileChecked(source);
}

} // namespace core
