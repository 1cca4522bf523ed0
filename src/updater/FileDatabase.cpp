/*
 * Opens the main database and guards work on single records against locks, with the user deciding
 * when to give up. The open is a loop: a failed round waits, asks for the file's place or repairs
 * it, then tries again, until the database is open or the user or an error ends it. Adds and plain
 * edits report a failure to the user at once, while the two Wait functions hand their attempt to
 * core::RetryWhileLocked through one shared helper. Where an error number is given back, 0 means
 * success.
 */
#include "updater/FileDatabase.h"

#include "core/RetryRules.h"
#include "core/Session.h"
#include "core/WindowClosing.h"
#include "platform/base/Clock.h"
#include "platform/base/Paths.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Maintenance.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"
#include "startup/ConnectionStrings.h"
#include "startup/DataLocation.h"
#include "updater/Compaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

namespace updater {

namespace {

constexpr int kHeldWaitMs = 5000;
// The count is tested with > before the sleep, so the question comes after 11 waits of 5 seconds,
// about 55 seconds in all, and again after as many once the user answers Yes.
constexpr int kHeldWaitsBeforeAsking = 10;

// The record functions treat a busy database and a row claimed elsewhere alike, whereas the open
// looks at isBusy() only.
bool isLocked(const db::DbError& e) { return e.isBusy() || e.number() == db::err::ClaimedElsewhere; }

// The name of the database in the messages: the file, or the server's catalog.
QString databaseName(const QString& path)
{
    if (core::session().IsAccess)
        return path;
    // The name is needed while an open failure is being reported, so a connection string that does
    // not parse must not throw a second error over the first; the path serves instead.
    try {
        const db::ConnectionInfo info = db::ConnectionInfo::parse(core::session().MainConnectionString);
        return info.database + QStringLiteral(" on ") + info.server;
    } catch (const db::DbError&) {
        return path;
    }
}

// The locate dialog for the file's bare name; the path it found, empty when
// the program is ending.
QString locate(const QString& databasePath)
{
    const QString name = QFileInfo(platform::nativePath(databasePath)).fileName();
    {
        ui::WaitCursor wait;
        startup::ShowGetDataPath(name);
    }
    if (core::ProgramEnding())
        return QString();
    const core::Session& s = core::session();
    // The folders are read from the session after the dialog has closed, so a choice made there
    // counts. Only the first two characters are compared, so kProductCode has to be two characters
    // long to match.
    const QString folder = name.left(2) == QLatin1String(kProductCode) ? s.DataFolder : s.SystemDataFolder;
    return startup::FileInFolder(folder, name);
}

// The repair under the message window; false after its final report.
// A name beside the file for the damaged original: "Damaged CV.mdb", or
// "Damaged CV (2).mdb" ... when that is taken.
QString damagedName(const QString& path)
{
    const QFileInfo info(path);
    const QString stem = QStringLiteral("Damaged ") + info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    QString name = info.dir().filePath(stem + suffix);
    // QFile::copy does not overwrite, so a free name is needed. With "Damaged CV.mdb" and "Damaged
    // CV (2).mdb" both present, the loop stops at "Damaged CV (3).mdb".
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = info.dir().filePath(stem + QStringLiteral(" (%1)").arg(n) + suffix);
    return name;
}

// The repair under the message window; false after its final report. The
// damaged original is kept beside the file first (a plain copy: an online
// copy would read it as damaged as it is) and stays once the repair has
// replaced it; the upgrade log names it.
bool repair(const QString& given, const std::function<void(const QString&)>& note)
{
    const QString databasePath = platform::nativePath(given);
    const QString kept = damagedName(databasePath);
    // A failed copy does not stop the repair; keeping is then false, and no file is removed or
    // named in the log.
    const bool keeping = QFile::copy(databasePath, kept);
    core::ShowMessageStatus(ui::programTitle() + QStringLiteral(" Data Base Repair"),
                            given + QStringLiteral(" is corrupt. Repair in progress. Please wait..."));
    const bool repaired = CompactRepairDatabase(databasePath);
    core::ShowMessageStatus(QString(), QString());
    bool whole = false;
    try {
        // CompactRepairDatabase also answers true for a file that was in use and not repaired, so
        // the file is checked again. A check that throws leaves whole false, and the copy is then
        // removed.
        whole = repaired && db::CheckDatabaseFile(databasePath).isEmpty();
    } catch (const db::DbError&) {
    }
    if (keeping && !whole) {
        QFile::remove(kept); // nothing replaced the original
    } else if (keeping && note) {
        note(QStringLiteral("'") + databasePath + QStringLiteral("' was damaged and has been repaired; the damaged file was ")
             + QStringLiteral("kept as '") + kept + QStringLiteral("'."));
    }
    return repaired;
}

} // namespace

// The path is changed when the user locates the file elsewhere, so the caller sees the one that
// was opened. On the server there is no locating and no repair, only waiting or a final error.
bool OpenDAODatabase(QString& databasePath, db::Connection& database, const std::function<void(const QString&)>& note)
{
    int waits = 0;
    for (;;) {
        const bool file = core::session().IsAccess;
        bool damaged = false;
        try {
            if (file) {
                database.Open(startup::AccessMainConnectionString(databasePath), true);
                // a damage the open does not meet shows in the quick check
                damaged = !db::CheckDatabaseFile(databasePath).isEmpty();
                if (damaged)
                    database.Close();
            } else {
                database.Open(core::session().MainConnectionString, true);
            }
            if (!damaged) {
                database.SetBatchMode(true);
                return true;
            }
        } catch (const db::DbError& e) {
            // A failed check can leave the connection open, so it is closed before the next round;
            // an error from the close is dropped so that the first one decides what happens.
            try {
                database.Close();
            } catch (const db::DbError&) {
            }
            if (file && e.number() == db::err::MissingFile) {
                const QString found = locate(databasePath);
                if (found.isEmpty())
                    return false;
                databasePath = found;
                continue;
            }
            // Damage is judged before busy and is the one case that leaves this handler to reach
            // the repair below; the others continue or return.
            damaged = file && db::IsDamagedDatabaseError(e);
            if (!damaged && e.isBusy()) {
                if (waits > kHeldWaitsBeforeAsking) {
                    const int answer = ui::MsgBox(databaseName(databasePath)
                                                      + QStringLiteral(" is in use by another user or application. Answering No "
                                                                       "will terminate the application.\r\rContinue waiting?"),
                                                  ui::vbYesNo);
                    if (answer != ui::vbYes)
                        return false;
                    waits = 0;
                }
                {
                    ui::WaitCursor wait;
                    platform::clock().sleep(kHeldWaitMs);
                }
                ++waits;
                continue;
            }
            if (!damaged) {
                const QString number = QString::number(e.number());
                ui::MsgBox(QStringLiteral("Error # ") + number + QStringLiteral(" while opening ") + databaseName(databasePath)
                               + QStringLiteral(" data base.\n") + e.description()
                               + QStringLiteral("\n\nContact your Systems Administrator with the error number shown here."),
                           ui::vbCritical);
                ui::MsgBox(QStringLiteral("Error #") + number + QStringLiteral(" occurred during open\r") + e.description()
                               + QStringLiteral("\rApplication terminated."),
                           ui::vbCritical);
                return false;
            }
        }
        // After a repair the loop opens and checks the file anew rather than relying on this
        // answer.
        if (!repair(databasePath, note))
            return false;
    }
}

bool DAOAddNew(db::Recordset& recordset)
{
    for (;;) {
        try {
            recordset.AddNew();
            return true;
        } catch (const db::DbError& e) {
            // A lock gets no error box, only the question whether to try again.
            if (!isLocked(e))
                ui::MsgBox(
                    QStringLiteral("Error #") + QString::number(e.number()) + u'\r' + e.description()
                        + QStringLiteral("\r\rUnable to add new record. Contact your System Administrator if this continues."),
                    ui::vbCritical);
            if (ui::MsgBox(QStringLiteral("Try again to add record?"), ui::vbRetryCancel | ui::vbExclamation) != ui::vbRetry)
                return false;
        }
    }
}

namespace {

// Starts the edit of the current row: its first column other than the key
// is set to what it holds, which claims the row for this connection.
void startEdit(db::Recordset& recordset)
{
    // The key is passed over in any letter case; a row with no other column cannot be claimed and
    // ends in NotUpdatable.
    for (int i = 0; i < recordset.FieldCount(); ++i) {
        db::Field f = recordset.Fields(i);
        if (f.Name().compare(QLatin1String("ID"), Qt::CaseInsensitive) != 0) {
            f = f.value();
            return;
        }
    }
    throw db::DbError(db::err::NotUpdatable, QStringLiteral("The recordset cannot be updated."));
}

// The wait loop of DAOEditWait and DAOUpdateWait: 0 when `attempt` went
// through, else the number of the failure that ended it.
std::int32_t waitWhileLocked(const std::function<void()>& attempt, const char* during, bool events)
{
    std::int32_t givenUp = 0;
    core::LockedWait wait;
    wait.locked = isLocked;
    wait.remind = [&givenUp](const db::DbError& e) {
        const int answer = ui::MsgBox(e.description()
                                          + QStringLiteral("\nCheck this person's workstation to make sure they exit "
                                                           "their update.Then click OK to continue."),
                                      ui::vbOKCancel | ui::vbInformation);
        // Set at each reminder, even when the user goes on waiting, but read only for GivenUp,
        // when it holds the number of the last lock reported.
        givenUp = e.number();
        return answer == ui::vbOK;
    };
    wait.pointer = ui::vbHourglass;
    wait.events = events;
    std::optional<db::DbError> failure;
    switch (core::RetryWhileLocked(attempt, wait, failure)) {
    case core::RetryOutcome::Done:
        return 0;
    case core::RetryOutcome::GivenUp:
        return givenUp;
    case core::RetryOutcome::Failed:
        break;
    }
    // The failure is read without a test, so RetryWhileLocked has to fill it whenever it answers
    // Failed.
    ui::MsgBox(QStringLiteral("Unknown error #") + QString::number(failure->number()) + QLatin1String(during)
                   + failure->description()
                   + QStringLiteral("\n\n** Update Failed **\nContact your System Administrator if this continues."),
               ui::vbCritical);
    return failure->number();
}

} // namespace

void DAOEdit(db::Recordset& recordset, std::int32_t& errorNumber)
{
    for (;;) {
        // Cleared in each round, so that a success after a retry does not leave the number of the
        // earlier failure behind.
        errorNumber = 0;
        try {
            startEdit(recordset);
            return;
        } catch (const db::DbError& e) {
            errorNumber = e.number();
            if (isLocked(e)) {
                ui::MsgBox(QStringLiteral("Record is currently locked elsewhere."), ui::vbInformation);
                return;
            }
            ui::MsgBox(QStringLiteral("Error #") + QString::number(e.number()) + u'\r' + e.description(), ui::vbCritical);
            // Another try would meet the same damage, so the user is not asked and the caller gets
            // the number.
            if (db::IsDamagedDatabaseError(e))
                return;
            if (ui::MsgBox(QStringLiteral("Try again to get record?"), ui::vbRetryCancel | ui::vbExclamation) != ui::vbRetry)
                return;
        }
    }
}

void DAOEditWait(db::Recordset& recordset, std::int32_t& errorNumber)
{
    // A lock is waited out here, where DAOEdit gives up at once.
    errorNumber = waitWhileLocked([&] { startEdit(recordset); }, " during record edit.", true);
}

bool DAOUpdateWait(db::Recordset& recordset)
{
    const std::int32_t failure = waitWhileLocked([&] { recordset.Update(); }, " during record update.", false);
    // A failed update can leave its changes pending and the recordset in edit mode, so they are
    // dropped; when that mode has already ended, there is nothing to cancel.
    if (failure != 0 && recordset.editMode() != db::EditMode::None)
        recordset.CancelUpdate();
    return failure == 0;
}

} // namespace updater
