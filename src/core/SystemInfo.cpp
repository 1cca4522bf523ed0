/*
 * Describes the machine for display and starts files with Windows-style result codes.
 * ShellExecuteWithMessage settles on one code by checking the folder, then the file, then the
 * start itself. A code above 32 means started; for the others it shows the ShellErrorText before
 * returning the code.
 */
#include "core/SystemInfo.h"

#include "platform/base/Paths.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/MsgBox.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>
#include <QUrl>

namespace core {

namespace {

QString unquoted(const QString& s)
{
    const QString t = s.trimmed();
    // The length test keeps a lone quote from being taken as both ends.
    if (t.size() >= 2 && t.startsWith(u'"') && t.endsWith(u'"'))
        return t.mid(1, t.size() - 2);
    return t;
}

} // namespace

void GetWindowsVersionText(QString& text, int& major, int& minor)
{
    const QString release = QSysInfo::kernelVersion();
    const auto m = QRegularExpression(QStringLiteral(R"(^(\d+)\.(\d+))")).match(release);
    QString name = QSysInfo::prettyProductName();
    if (name.isEmpty())
        name = QSysInfo::kernelType();
    // Without a leading "number.number", major and minor keep the values the caller passed in.
    if (!m.hasMatch()) {
        text = name;
        return;
    }
    major = m.captured(1).toInt();
    minor = m.captured(2).toInt();
    // Kernel version "10.0.19045" gives major 10, minor 0 and a text ending in "Version 10.0
    // (Build 10.0.19045)".
    text = name + QStringLiteral(" Version ") + QString::number(major) + u'.' + QString::number(minor)
           + QStringLiteral(" (Build ") + release + u')';
}

QString GetComputerNameText()
{
    const QString host = QSysInfo::machineHostName();
    const qsizetype dot = host.indexOf(u'.');
    // "pc7.office.lan" gives "pc7"; a name without a dot, or starting with one, is returned whole.
    return dot > 0 ? host.left(dot) : host;
}

QString ShellErrorText(int value)
{
    if (value > 32)
        return QString();
    switch (value) {
    case 2: return QStringLiteral("File not found");
    case 3: return QStringLiteral("Path not found");
    case 5: return QStringLiteral("Access denied");
    case 8: return QStringLiteral("Out of memory");
    case 11: return QStringLiteral("Invalid EXE file or error in EXE image");
    case 26: return QStringLiteral("A sharing violation occurred");
    case 27: return QStringLiteral("Incomplete or invalid file association");
    case 28: return QStringLiteral("DDE Time out");
    case 29: return QStringLiteral("DDE transaction failed");
    case 30: return QStringLiteral("DDE busy");
    case 31: return QStringLiteral("No association for file extension");
    case 32: return QStringLiteral("DLL not found");
    default: return QStringLiteral("Unknown error");
    }
}

int ShellExecuteWithMessage(QWidget* /*owner*/, const QString& /*verb*/, const QString& file,
                            const QString& parameters, const QString& directory)
{
    const QString path = platform::nativePath(unquoted(file));
    const QString dir = platform::nativePath(unquoted(directory));
    const QFileInfo fi(path);

    int result = kShellStarted;
    // An empty directory is accepted, but one that is given must exist. The first check that fails
    // decides the code.
    if (!dir.isEmpty() && !QFileInfo(dir).isDir())
        result = 3;
    else if (path.isEmpty() || !fi.exists())
        result = fi.absoluteDir().exists() ? 2 : 3;
    else if (fi.isFile() && fi.isExecutable()) {
        // The isFile test keeps folders out of this branch, since their permissions can also read
        // as executable; they are opened by URL below. The parameters are used only here.
        const QStringList args = QProcess::splitCommand(parameters);
        if (!QProcess::startDetached(fi.absoluteFilePath(), args, dir))
            result = 5;
    } else if (!ui::OpenUrl(QUrl::fromLocalFile(fi.absoluteFilePath()))) {
        result = 31;
    }

    if (result <= 32)
        ui::MsgBox(ShellErrorText(result), ui::vbCritical | ui::vbOKOnly);
    return result;
}

} // namespace core
