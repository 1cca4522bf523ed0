/*
 * Tests that run before an upgrade touches anything: the stored version against the target, and
 * write access to the files and their folders. The two tests answer in opposite senses:
 * RefuseNewerDatabase returns true to halt, MayWriteFiles returns true to go on. FilesOfTheRun
 * builds a list in the form MayWriteFiles takes.
 */
#include "updater/RunChecks.h"

#include "core/Session.h"
#include "platform/base/Paths.h"
#include "platform/ui/MsgBox.h"
#include "startup/ConnectionStrings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace updater {

namespace {

bool mayWrite(const QString& path, int mode) { return ::access(QFile::encodeName(path).constData(), mode) == 0; }

} // namespace

bool RefuseNewerDatabase(const schema::Version& stored, const TargetVersion& target)
{
    // The revision takes no part: with a target of 2.3, a stored 2.3 passes whatever the revision
    // and a stored 2.4 is refused.
    if (stored <= schema::Version{target.major, target.minor})
        return false;
    ui::MsgBox(QStringLiteral("The version of the program you are running is out of date. Contact your System Administrator "
                              "for an update."),
               ui::vbCritical);
    return true;
}

bool MayWriteFiles(const QStringList& files)
{
    QStringList readOnly, folders;
    for (const QString& file : files) {
        const QFileInfo info(platform::nativePath(file));
        // A file that does not exist is skipped together with its folder, so that folder is tested
        // only if another listed file in it exists.
        if (!info.exists())
            continue;
        if (!mayWrite(info.absoluteFilePath(), W_OK))
            readOnly << info.absoluteFilePath();
        const QString folder = info.absolutePath();
        // Making a file in a folder needs both the write and the search right, hence the two
        // flags. The contains test keeps a folder shared by several files from being listed twice.
        if (!folders.contains(folder) && !mayWrite(folder, W_OK | X_OK))
            folders << folder;
    }
    if (readOnly.isEmpty() && folders.isEmpty())
        return true;
    QStringList lines;
    for (const QString& f : readOnly)
        lines << QStringLiteral("The file '") + f + QStringLiteral("' is read-only.");
    for (const QString& f : folders)
        lines << QStringLiteral("The folder '") + f + QStringLiteral("' cannot be written.");
    ui::MsgBox(QStringLiteral("The database cannot be upgraded:\r\n") + lines.join(QStringLiteral("\r\n"))
                   + QStringLiteral("\r\n\r\nThe upgrade writes the database files and makes files beside them in their "
                                    "folder (its journal, its lock file and 'Copy of CV.mdb'). Give the account that runs "
                                    "Corvane the right to read and write the files and the folder, then start Corvane "
                                    "again.\r\n\r\nNothing was changed."),
               ui::vbCritical);
    return false;
}

QStringList FilesOfTheRun(bool rebuilding)
{
    const core::Session& s = core::session();
    QStringList files{s.MainDatabaseFile};
    if (rebuilding)
        for (const char* base : {"CV_Users", "CV_Sands"})
            files << startup::FileInFolder(s.DataFolder, QLatin1String(base) + QStringLiteral(".mdb"));
    return files;
}

} // namespace updater
