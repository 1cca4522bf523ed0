/*
 * Turns the session's connection details and the program's version into a text file and launches
 * the updater on it. WriteHandoffFile takes the lines from HandoffLines, refuses values the reader
 * cannot split, and returns the path that StartUpdater then needs. Each failure shows its own
 * message here, so a caller has only to stop on an empty path or on false.
 */
#include "startup/UpdateHandoff.h"

#include "core/Session.h"
#include "platform/base/AppContext.h"
#include "platform/base/Paths.h"
#include "platform/ui/MsgBox.h"
#include "startup/ProgramVersion.h"

#include <QProcess>
#include <QTemporaryFile>

namespace startup {

namespace {
struct UpdaterSettings {
    QString program = platform::programFolder() + QStringLiteral("/CVUpdate");
};
} // namespace

QString& updaterProgram() { return platform::AppContext::instance().get<UpdaterSettings>().program; }

// The lines carry no labels, so their order is the format: an inserted or swapped entry shifts
// what the reader finds at each position.
QStringList HandoffLines()
{
    const core::Session& s = core::session();
    const ProgramVersion& v = programVersion();
    return {s.MainConnectionString,
            s.MainDatabaseFile,
            s.DataFolder,
            s.UsersConnectionString,
            s.SystemConnectionString,
            QString::number(s.CurrentUserID),
            s.IsAccess ? QStringLiteral("Access") : QStringLiteral("SQL"),
            QString::number(v.major),
            QString::number(v.minor),
            QString::number(v.revision)};
}

QString WriteHandoffFile()
{
    const QStringList lines = HandoffLines();
    for (const QString& line : lines) {
        // the reader splits values at commas; quotes and line breaks cannot pass either
        if (line.contains(u',') || line.contains(u'"') || line.contains(u'\n') || line.contains(u'\r')) {
            ui::MsgBox(QStringLiteral("Unable to upgrade your databases: the value ") + line
                           + QStringLiteral(" holds a comma or a double quote, which cannot be passed to the database update. "
                                            "Contact your System Administrator with this message."),
                       ui::vbCritical);
            return {};
        }
    }
    const QString folder = platform::runtimeFolder();
    QTemporaryFile file(folder + QStringLiteral("/Update-XXXXXX.tmp"));
    // The file has to outlive this object; with automatic removal on, it would be gone as soon as
    // the function returned.
    file.setAutoRemove(false);
    // An empty folder is refused first, since the template would then name a file in the root
    // directory.
    if (folder.isEmpty() || !file.open()) {
        ui::MsgBox(QStringLiteral("Unable to upgrade your databases: the update file cannot be written in ") + folder
                       + QStringLiteral(". Contact your System Administrator with this message."),
                   ui::vbCritical);
        return {};
    }
    const QByteArray text = (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
    // Writes are buffered, so a full disk may show only at the flush. A partial file is removed by
    // hand because automatic removal is off.
    if (file.write(text) != text.size() || !file.flush()) {
        file.remove();
        ui::MsgBox(QStringLiteral("Unable to upgrade your databases: the update file cannot be written in ") + folder
                       + QStringLiteral(". Contact your System Administrator with this message."),
                   ui::vbCritical);
        return {};
    }
    file.close();
    return file.fileName();
}

// True means only that the process was launched: it runs detached, and its result is not awaited.
bool StartUpdater(const QString& handoffPath)
{
    // one argument: the path in double quotes, as the updater expects it
    if (QProcess::startDetached(updaterProgram(), {u'"' + handoffPath + u'"'}, platform::programFolder()))
        return true;
    ui::MsgBox(QStringLiteral("Unable to upgrade your databases. You may experience unusual errors. Contact your System "
                              "Administrator with this message."),
               ui::vbCritical);
    return false;
}

} // namespace startup
