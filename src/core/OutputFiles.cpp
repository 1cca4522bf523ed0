/*
 * Creates export files through the system's own open call, so that a failure can be reported from
 * its errno, and judges typed names by looking at the disk without changing it.
 */
#include "core/OutputFiles.h"

#include "core/FileErrors.h"
#include "platform/base/Paths.h"
#include "platform/ui/MsgBox.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace core {

bool CreateOutputFile(const QString& rawPath, QFile& file)
{
    if (file.isOpen())
        file.close();
    const QString path = platform::nativePath(rawPath);
    // An empty path never reaches the open call. An existing file loses its content here, so ask
    // about replacing it beforehand.
    const int fd =
        path.isEmpty() ? -1 : ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd >= 0) {
        file.setFileName(path);
        // From here on the QFile owns the descriptor and closes it with itself.
        if (file.open(fd, QIODevice::WriteOnly | QIODevice::Text, QFileDevice::AutoCloseHandle))
            return true;
        ::close(fd);
    }
    // errno counts only when the open call failed: a descriptor that QFile refused is reported as
    // EIO, an empty path as ENOENT.
    const core::FileError error = core::fileErrorFromErrno(fd >= 0 ? EIO : (path.isEmpty() ? ENOENT : errno), path);
    if (error.number == core::kErrPermissionDenied)
        ui::MsgBox(QStringLiteral("The file is in use by another person and cannot be created."), ui::vbCritical);
    else
        ui::MsgBox(QStringLiteral("Could not create file.\n") + error.description, ui::vbCritical);
    return false;
}

void ValidateFileName(const QString& name, bool& exists, bool& invalid, bool nameRequired)
{
    invalid = false;
    exists = false;
    if (name.isEmpty()) {
        invalid = nameRequired;
        return;
    }
    if (name.contains(u'*') || name.contains(u'?')) {
        invalid = true;
        return;
    }
    // exactly this name: a file that differs only in letter case is another file here
    const QFileInfo fi(platform::nativePath(name));
    exists = fi.isFile();
    if (!exists && fi.isDir())
        invalid = true;
}

} // namespace core
