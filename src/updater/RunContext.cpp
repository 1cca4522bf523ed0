/*
 * Carries one upgrade run: it opens the main database at first use, guards changes with a backup
 * and a mark, and runs each change as a transaction that is repeated while the database is busy. A
 * step calls mayChange() first and change() or tryChange() after it; both end in runChange().
 * Failures either clear the complete_ flag and let the run go on, or leave through stop() as a
 * RunStopped exception.
 */
#include "updater/RunContext.h"

#include "core/Session.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/ui/MsgBox.h"
#include "updater/Backup.h"
#include "updater/FileDatabase.h"
#include "updater/RunMark.h"
#include "updater/UpgradeLog.h"

namespace updater {

namespace {

// The lock policy's reminder comes at every tenth failure in a row.
constexpr int kLockReminderEvery = 10;
constexpr int kLockRetryMs = 1000;
constexpr int kChangeShownMs = 1000;

} // namespace

RunContext::RunContext() = default;

RunContext::~RunContext()
{
    // The database is closed before the notes are written to the log.
    releaseDatabase();
    QString path;
    int count = 0;
    for (const QString& entry : notes_)
        WriteUpgradeLog(path, count, entry);
}

void RunContext::note(const QString& entry) { notes_ << entry; }

void RunContext::status(const QString& text)
{
    // The text is recorded even when no sink is set, so shown() does not depend on a window.
    shown_ << text;
    if (statusSink)
        statusSink(text);
}

void RunContext::message(const QString& text)
{
    if (messageSink)
        messageSink(text);
}

void RunContext::pause(int ms) { platform::clock().sleep(ms); }

void RunContext::reach(const char* point)
{
    if (testPoint)
        testPoint(point);
}

db::Connection& RunContext::db()
{
    if (!database_) {
        auto c = std::make_unique<db::Connection>();
        QString& path = core::session().MainDatabaseFile;
        if (!OpenDAODatabase(path, *c, [this](const QString& entry) { note(entry); }))
            stop();
        // The connection is kept only once the open succeeded; stop() throws before this line, so
        // holdsDatabase() stays false after a failed open.
        database_ = std::move(c);
    }
    return *database_;
}

bool RunContext::holdsDatabase() const { return database_ != nullptr; }

void RunContext::releaseDatabase()
{
    if (!database_)
        return;
    // An error on closing is dropped: the destructor comes through here too, and the reset below
    // must still happen.
    try {
        database_->Close();
    } catch (const db::DbError&) {
    }
    database_.reset();
}

bool RunContext::mayChange()
{
    // The backup comes before the mark, so the copy is taken before this run changes the file. A
    // failed backup leaves the flag false, and the next call tries again.
    if (!BackupDone)
        BackupDone = BackupMainDatabase(*this);
    if (!BackupDone) {
        leaveIncomplete();
        return false;
    }
    if (!marked_)
        markChanging();
    return true;
}

void RunContext::markChanging()
{
    marked_ = true;
    if (!core::session().IsAccess)
        return;
    const schema::Version stored = StoredVersion(db());
    const FileMark mark = ReadFileMark(db());
    // A mark that already names the stored version is kept. One naming another version, say 2.2 in
    // a database now at 2.3, is overwritten.
    if (mark.changedFrom && *mark.changedFrom == stored)
        return;
    change([&](db::Connection& c) { MarkChangedFrom(c, stored); });
    reach("marked");
}

void RunContext::finished()
{
    if (!core::session().IsAccess || !database_)
        return;
    try {
        ClearFileMark(*database_);
    } catch (const db::DbError&) {
        // a mark left behind names the version the database has left: it is stale
    }
}

void RunContext::change(const std::function<void(db::Connection&)>& work) { runChange(work, nullptr); }

bool RunContext::tryChange(const std::function<void(db::Connection&)>& work,
                           const std::function<void(const db::DbError&)>& refused)
{
    return runChange(work, &refused);
}

// Without a `refused` handler an error that is not busy ends the run; with one it is handed over
// and the result is false. Since a busy database makes `work` run again from its start, `work`
// must not rely on running once.
bool RunContext::runChange(const std::function<void(db::Connection&)>& work,
                           const std::function<void(const db::DbError&)>* refused)
{
    db::Connection& c = db();
    for (int failures = 0;;) {
        try {
            c.BeginTransaction();
            work(c);
            reach("change-made");
            c.CommitTransaction();
            reach("change-committed");
            return true;
        } catch (const db::DbError& e) {
            try {
                // BeginTransaction itself may have failed, so there may be nothing to roll back.
                // An error of the rollback is swallowed, and the first error decides what follows.
                if (c.InTransaction())
                    c.RollbackTransaction();
            } catch (const db::DbError&) {
            }
            if (!e.isBusy()) {
                // fail() does not return, so `refused` is set on the line after it.
                if (!refused)
                    fail(e);
                (*refused)(e);
                leaveIncomplete();
                return false;
            }
            pause(kLockRetryMs);
            // The pause precedes the count: ten failures mean ten pauses of 1000 ms, then the box.
            // OK starts a new count from zero. The rollback was tried before this point, so the
            // user is not asked in the middle of the work.
            if (++failures >= kLockReminderEvery) {
                failures = 0;
                const int answer =
                    ui::MsgBox(e.description() + QStringLiteral("\r\n\rHave them exit the application then click OK."),
                               ui::vbOKCancel | ui::vbCritical);
                if (answer != ui::vbOK)
                    stop();
            }
        } catch (...) {
            // Anything other than a database error, such as RunStopped thrown inside `work`, also
            // rolls back before it travels on.
            try {
                if (c.InTransaction())
                    c.RollbackTransaction();
            } catch (const db::DbError&) {
            }
            throw;
        }
    }
}

void RunContext::change(const QString& addMessage, const std::function<void(db::Connection&)>& work)
{
    message(addMessage);
    // If this throws, the message stays on the label, as the clearing below is not reached.
    change(work);
    pause(kChangeShownMs);
    message(QString());
}

void RunContext::leaveIncomplete() { complete_ = false; }

void RunContext::fail(const db::DbError& e)
{
    ShowFatalError(e);
    stop();
}

void RunContext::stop()
{
    complete_ = false;
    throw RunStopped{};
}

void ShowFatalError(const db::DbError& e)
{
    ui::MsgBox(QStringLiteral("Error #") + QString::number(e.number()) + QStringLiteral(" encountered.\r\n\r") + e.description()
                   + QStringLiteral("\r\n\rCannot continue. Try again later after everyone exits the application.\r")
                   + QStringLiteral("Contact your System Administrator if this error continues."),
               ui::vbOKOnly);
}

} // namespace updater
