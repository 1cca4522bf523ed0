#include "updater/RunContext.h"

#include "core/Session.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/ui/MsgBox.h"
#include "updater/Backup.h"
#include "updater/FileDatabase.h"

namespace updater {

namespace {

// The lock policy's reminder comes at every tenth failure in a row.
constexpr int kLockReminderEvery = 10;
constexpr int kLockRetryMs = 1000;
constexpr int kChangeShownMs = 1000;

} // namespace

RunContext::RunContext() = default;

RunContext::~RunContext() { releaseDatabase(); }

void RunContext::status(const QString& text)
{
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
        if (!OpenDAODatabase(path, *c))
            stop();
        database_ = std::move(c);
    }
    return *database_;
}

bool RunContext::holdsDatabase() const { return database_ != nullptr; }

void RunContext::releaseDatabase()
{
    if (!database_)
        return;
    try {
        database_->Close();
    } catch (const db::DbError&) {
    }
    database_.reset();
}

bool RunContext::mayChange()
{
    if (!BackupDone)
        BackupDone = BackupMainDatabase(*this);
    if (!BackupDone)
        leaveIncomplete();
    return BackupDone;
}

void RunContext::change(const std::function<void(db::Connection&)>& work) { runChange(work, nullptr); }

bool RunContext::tryChange(const std::function<void(db::Connection&)>& work,
                           const std::function<void(const db::DbError&)>& refused)
{
    return runChange(work, &refused);
}

bool RunContext::runChange(const std::function<void(db::Connection&)>& work,
                           const std::function<void(const db::DbError&)>* refused)
{
    db::Connection& c = db();
    for (int failures = 0;;) {
        try {
            c.BeginTransaction();
            work(c);
            c.CommitTransaction();
            return true;
        } catch (const db::DbError& e) {
            try {
                if (c.InTransaction())
                    c.RollbackTransaction();
            } catch (const db::DbError&) {
            }
            if (!e.isBusy()) {
                if (!refused)
                    fail(e);
                (*refused)(e);
                leaveIncomplete();
                return false;
            }
            pause(kLockRetryMs);
            if (++failures >= kLockReminderEvery) {
                failures = 0;
                const int answer =
                    ui::MsgBox(e.description() + QStringLiteral("\r\n\rHave them exit the application then click OK."),
                               ui::vbOKCancel | ui::vbCritical);
                if (answer != ui::vbOK)
                    stop();
            }
        } catch (...) {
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
