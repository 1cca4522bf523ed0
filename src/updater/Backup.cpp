#include "updater/Backup.h"

#include "core/Session.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"
#include "startup/ConnectionStrings.h"
#include "startup/DatabaseCopy.h"
#include "updater/FileDatabase.h"
#include "updater/RunContext.h"
#include "updater/frmCopyProgress.h"

#include <QLabel>

namespace updater {

bool BackupMainDatabase(RunContext& run)
{
    const core::Session& s = core::session();
    if (!s.IsAccess)
        return true;
    const QString code = QLatin1String(kProductCode);
    const QString source = startup::FileInFolder(s.DataFolder, code + QStringLiteral(".mdb"));
    const QString target = startup::FileInFolder(s.DataFolder, QStringLiteral("Copy of ") + code + QStringLiteral(".mdb"));

    frmCopyProgress& window = ui::form<frmCopyProgress>();
    window.lblMessage->setText(QStringLiteral("Creating 'Copy of ") + code + QStringLiteral(".MDB' for backup. Please wait..."));
    window.show();
    window.repaint();
    startup::CopyOptions options;
    options.inUseMessage = QStringLiteral("File cannot be copied because it is in use.\nMake sure everyone has exited ")
                           + ui::programTitle() + QStringLiteral(" then press OK or press Cancel to exit.");
    options.endProgramWhenGivenUp = false;
    options.progress = [&window, &run](qint64 done, qint64 total) {
        run.reach("backup-progress");
        return window.progress(done, total);
    };
    startup::CopyOutcome outcome;
    {
        ui::WaitCursor wait;
        outcome = startup::CopyDatabaseOnline(source, target, options);
    }
    window.unload();
    switch (outcome) {
    case startup::CopyOutcome::Copied:
        return true;
    case startup::CopyOutcome::Cancelled:
        ui::MsgBox(QStringLiteral("Copy of ") + source + QStringLiteral(" to ") + target + QStringLiteral(" cancelled."),
                   ui::vbInformation);
        return false;
    case startup::CopyOutcome::Ended:
        ui::MsgBox(QStringLiteral("Application Terminated."), ui::vbCritical);
        run.stop();
    case startup::CopyOutcome::Skipped:
        break;
    }
    return false;
}

} // namespace updater
