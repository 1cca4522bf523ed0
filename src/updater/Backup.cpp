/*
 * Sees to the backup copy of an Access database and protects an earlier copy that still shows the
 * data as it was before an unfinished upgrade. BackupMainDatabase first finds out whether such an
 * upgrade touched the database, then keeps the old copy, asks about replacing it or makes a new
 * one through copy(). True tells the caller to go on, also where no copy was needed; false means
 * that the copy was declined or not made.
 */
#include "updater/Backup.h"

#include "core/Session.h"
#include "platform/db/Error.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"
#include "startup/ConnectionStrings.h"
#include "startup/DatabaseCopy.h"
#include "updater/FileDatabase.h"
#include "updater/RunContext.h"
#include "updater/RunMark.h"
#include "updater/frmCopyProgress.h"

#include <QFileInfo>
#include <QLabel>

namespace updater {

namespace {

QString inUseText()
{
    return QStringLiteral("File cannot be copied because it is in use.\nMake sure everyone has exited ") + ui::programTitle()
           + QStringLiteral(" then press OK or press Cancel to exit.");
}

bool copy(RunContext& run, const QString& source, const QString& target)
{
    const QString code = QLatin1String(kProductCode);
    frmCopyProgress& window = ui::form<frmCopyProgress>();
    window.lblMessage->setText(QStringLiteral("Creating 'Copy of ") + code + QStringLiteral(".MDB' for backup. Please wait..."));
    window.show();
    // Paints the message now, because the copy that follows keeps this thread busy.
    window.repaint();
    startup::CopyOptions options;
    options.inUseMessage = inUseText();
    // Giving up is to come back as an outcome, so that the message and the stop are handled in the
    // switch below through `run`.
    options.endProgramWhenGivenUp = false;
    options.progress = [&window, &run](qint64 done, qint64 total) {
        run.reach("backup-progress");
        return window.progress(done, total);
    };
    startup::CopyOutcome outcome;
    {
        // The inner block ends the wait cursor with the copy, before the window closes and a
        // message box may appear.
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

// True when the main database was changed by a run from the version it
// still holds (`stored`), one that did not finish. Where a copy is there the
// answer decides, and a database held elsewhere is waited for as the copy
// waits; without one it only names the copy in the log, and a database the
// run does not hold yet is not opened for it.
bool changedByRunFromItsVersion(RunContext& run, bool decides, schema::Version& stored)
{
    if (!decides && !run.holdsDatabase())
        return false;
    // Goes round again only when the database is busy and the user presses OK, which gives others
    // time to leave it. Any other database error goes to run.fail.
    for (;;) {
        try {
            const FileMark mark = ReadFileMark(run.db());
            stored = StoredVersion(run.db());
            // True needs both a mark and a match. With a mark of "changed from 2.4", a stored
            // version of 2.4 means the upgrade did not reach its end, while a stored 2.5 gives
            // false. `stored` is filled in either way for the caller's notes.
            return mark.changedFrom && *mark.changedFrom == stored;
        } catch (const db::DbError& e) {
            if (!decides)
                return false;
            if (!e.isBusy())
                run.fail(e);
            if (ui::MsgBox(inUseText(), ui::vbOKCancel | ui::vbCritical) != ui::vbOK) {
                ui::MsgBox(QStringLiteral("Application Terminated."), ui::vbCritical);
                run.stop();
            }
        }
    }
}

} // namespace

bool BackupMainDatabase(RunContext& run)
{
    const core::Session& s = core::session();
    // The backup is a copy of the .mdb file, so with another kind of database there is nothing to
    // do and the caller may go on.
    if (!s.IsAccess)
        return true;
    const QString code = QLatin1String(kProductCode);
    const QString source = startup::FileInFolder(s.DataFolder, code + QStringLiteral(".mdb"));
    const QString target = startup::FileInFolder(s.DataFolder, QStringLiteral("Copy of ") + code + QStringLiteral(".mdb"));

    // the database as a run that did not finish left it is never copied over
    // the copy made before that run
    const bool copyThere = QFileInfo::exists(target);
    schema::Version stored;
    // Settled before any question is asked, because the answer decides whether replacing the copy
    // may be offered at all. copyThere is passed as `decides`, so an unreadable database matters
    // here only when there is a copy to protect.
    const bool changedByEarlierRun = changedByRunFromItsVersion(run, copyThere, stored);
    if (copyThere) {
        // Answers true without copying: the copy already there serves as the backup, and a new one
        // would overwrite the last state from before the upgrade.
        if (changedByEarlierRun) {
            run.note(QStringLiteral("'") + target
                     + QStringLiteral("' was kept: it holds the database as it was before an upgrade ")
                     + QStringLiteral("from version ") + stored.toString()
                     + QStringLiteral(" that did not finish, and the database has been changed by that upgrade since."));
            return true;
        }
        const int answer = ui::MsgBox(QStringLiteral("'") + target + QStringLiteral("' already exists.\r\n\r\nDo you want to ")
                                          + QStringLiteral("replace it with a copy of '") + source + QStringLiteral("'?"),
                                      ui::vbYesNo);
        // Anything other than Yes leaves the existing copy untouched and answers false.
        if (answer != ui::vbYes) {
            ui::MsgBox(QStringLiteral("Copy of ") + source + QStringLiteral(" to ") + target + QStringLiteral(" cancelled."),
                       ui::vbInformation);
            return false;
        }
    } else if (changedByEarlierRun) {
        // This only records what the new copy will contain; the copy is still made below.
        run.note(QStringLiteral("'") + target + QStringLiteral("' was made of the database as an upgrade from version ")
                 + stored.toString()
                 + QStringLiteral(" that did not finish left it: the copy made before that upgrade was no longer there."));
    }
    return copy(run, source, target);
}

} // namespace updater
