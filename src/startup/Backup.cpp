/*
 * Copies the main database to a second file in the same data folder, with a message window on
 * screen meanwhile, and tells the caller whether the copy was made.
 */
#include "startup/Backup.h"

#include "core/Session.h"
#include "platform/ui/MousePointer.h"
#include "startup/ConnectionStrings.h"
#include "startup/DatabaseCopy.h"
#include "startup/frmMessage.h"

namespace startup {

bool BackupMainDatabase()
{
    const core::Session& s = core::session();
    ShowMessageWindow(QStringLiteral("Corvane Data Base Update"),
                      QStringLiteral("Creating 'Copy of ") + QStringLiteral("CV") + QStringLiteral(".MDB' for backup. Please wait..."));
    bool copied = false;
    {
        // The inner block ends the wait cursor before the message window is closed.
        ui::WaitCursor wait;
        const QString source = FileInFolder(s.DataFolder, QStringLiteral("CV.mdb"));
        const QString target = FileInFolder(s.DataFolder, QStringLiteral("Copy of CV.mdb"));
        // Every outcome other than Copied is returned as false, without the reason.
        copied = CopyDatabaseOnline(source, target, false) == CopyOutcome::Copied;
    }
    CloseMessageWindow();
    return copied;
}

} // namespace startup
