// What every step relies on: the main database held for exclusive use, the
// lock policy of a change, and the one backup of a run.
#include "UpdaterTest.h"

#include "platform/db/Error.h"
#include "platform/db/Maintenance.h"
#include "updater/Backup.h"
#include "updater/Dispatch.h"
#include "updater/steps/Steps.h"

#include <libpq-fe.h>
#include <sqlite3.h>

using namespace updatertest;
using updater::RunContext;

namespace {

// A write lock that another program holds on the main database, outside
// the layer (whose connections the run's exclusive hold keeps out).
class ForeignLock {
public:
    // SQLite: a write transaction on the file (exclusive: readers are kept out too).
    ForeignLock(bool sqlite, const QString& sqliteFile, bool exclusive = false)
    {
        // On PostgreSQL nothing is opened here and db_ stays null; the lock is taken later by
        // lockTable().
        if (sqlite) {
            sqlite3_open(QFile::encodeName(sqliteFile).constData(), &db_);
            // A plain BEGIN would take no lock until the first statement that needs one, so the
            // run would meet nothing. IMMEDIATE takes the write lock at once.
            sqlite3_exec(db_, exclusive ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        }
    }
    // PostgreSQL: the lock on the table of the test's database.
    void lockTable(const QString& database, const QString& table)
    {
        // PQfinish accepts null, so the first call passes. A further call would end the earlier
        // session and give up its lock.
        PQfinish(pg_);
        pg_ = PQconnectdb((testenv::pgConnInfo() + QStringLiteral(" dbname=") + database).toUtf8().constData());
        // The server refuses LOCK TABLE outside a transaction block. The transaction is never
        // committed, so the lock lasts as long as the connection.
        PQclear(PQexec(pg_, "BEGIN"));
        // The quotes keep the capitals of the table's name, which the server would otherwise fold
        // to lower case. This mode conflicts with every other table lock, even that of a plain
        // SELECT.
        const QByteArray sql = "LOCK TABLE \"" + table.toUtf8() + "\" IN ACCESS EXCLUSIVE MODE";
        PQclear(PQexec(pg_, sql.constData()));
    }
    // The lock lives exactly as long as the object, so the scope it is declared in decides when
    // others can write again. On PostgreSQL the end of the session rolls the open transaction
    // back.
    ~ForeignLock()
    {
        if (db_) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(db_);
        }
        if (pg_)
            PQfinish(pg_);
    }

private:
    sqlite3* db_ = nullptr;
    PGconn* pg_ = nullptr;
};

class RunContextTest : public UpdaterTest {
protected:
    void SetUp() override
    {
        UpdaterTest::SetUp();
        // a lock held elsewhere is met within a second on both engines
        db::layerSettings().commandTimeoutSeconds = 1;
        countPauses();
    }
    // The database's name is needed apart from the layer's connection string, because ForeignLock
    // connects through libpq directly.
    QString serverDatabase() { return db::ConnectionInfo::parse(connectionString()).database; }
};
INSTANTIATE_ENGINE_TESTS(RunContextTest);

TEST_P(RunContextTest, TheRunHoldsTheMainDatabaseForItselfUntilItEnds)
{
    buildAt({2, 5});
    {
        // The inner scope ends the run, and with it the hold, before the last connection below
        // tries to open.
        RunContext run;
        prepare(run);
        // The first call of db() opens the main database and takes the hold; it is made here for
        // that effect alone.
        run.db();
        db::Connection other;
        EXPECT_THROW(other.Open(connectionString()), db::DbError); // another workstation is kept out
        run.change([](db::Connection& c) { c.Execute(QStringLiteral("UPDATE Agencies SET Name = 'x' WHERE ID = 0")); });
    }
    db::Connection after;
    EXPECT_NO_THROW(after.Open(connectionString()));
}

TEST_P(RunContextTest, AHeldLockIsRetriedEverySecondWithTheMessageAtEveryTenthTryAndCancelStopsTheRun)
{
    buildAt({2, 2});
    ForeignLock lock(isSqlite(), folder().file(QStringLiteral("CV.MDB")));
    ScriptedBoxes boxes;
    // OK starts another round of ten tries and Cancel ends the run, which makes 10 + 10 = 20
    // tries, each with a pause of one second.
    boxes.answer(ui::vbOK, "Have them exit the application then click OK.");
    boxes.answer(ui::vbCancel, "Have them exit the application then click OK.");
    int tries = 0;
    RunContext run;
    prepare(run, {2, 3, 0});
    run.db();
    if (!isSqlite())
        lock.lockTable(serverDatabase(), QStringLiteral("Agencies"));
    // Waits made while opening the database must not count among the pauses of the change.
    pauses.clear();
    // The counter stands inside the change, so it counts how often the body is entered, not how
    // often the change is tried. On the server the body is entered and AddColumn fails on the
    // locked table.
    EXPECT_THROW(run.change([&](db::Connection& c) {
        ++tries;
        c.AddColumn(QStringLiteral("Agencies"), db::ColumnDef{QStringLiteral("Inactive"), db::ColumnType::YesNo, 0, false, {}});
    }),
                 updater::RunStopped);
    EXPECT_EQ(tries, isSqlite() ? 0 : 20); // SQLite refuses the transaction's start already
    EXPECT_EQ(pauses[1000], 20);
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].style, ui::vbOKCancel | ui::vbCritical);
    EXPECT_TRUE(boxes.shown()[0].prompt.endsWith(QStringLiteral("\r\n\rHave them exit the application then click OK.")));
    EXPECT_FALSE(run.complete());
}

TEST_P(RunContextTest, AHeldLockGivenUpEndsTheRunWithoutAVersion)
{
    buildAt({2, 2});
    exec(QStringLiteral("INSERT INTO Agencies (Name, Status) VALUES ('Parks', 'I')"));
    ForeignLock lock(isSqlite(), folder().file(QStringLiteral("CV.MDB")));
    ScriptedBoxes boxes;
    boxes.answer(ui::vbCancel, "Have them exit the application then click OK.");
    RunContext run;
    prepare(run, {2, 3, 0});
    if (!isSqlite()) {
        run.db();
        lock.lockTable(serverDatabase(), QStringLiteral("Agencies"));
    }
    updater::UpgradePlan plan;
    plan.steps = updater::ShellSteps();
    if (isSqlite()) {
        // Called through the plan, the stop comes back as an outcome; called directly, the step
        // lets RunStopped out to its caller.
        EXPECT_EQ(updater::RunUpgradeSteps(run, plan), updater::RunOutcome::Stopped);
    } else {
        EXPECT_THROW(updater::UpgradeTo2_3(run), updater::RunStopped); // the server starts at 2.5
    }
    // While the run holds the database, a second connection of the layer is refused, so the run
    // lets go before the version is read.
    run.releaseDatabase();
    EXPECT_EQ(storedVersion(), "2.2.0");
}

TEST_P(RunContextTest, ADatabaseHeldElsewhereIsWaitedForAndNoEndsTheRun)
{
    buildAt({2, 2});
    // An ordinary open connection is enough to deny the run its exclusive hold; no transaction or
    // lock is needed.
    db::Connection elsewhere;
    elsewhere.Open(connectionString());
    ScriptedBoxes boxes;
    boxes.answer(ui::vbYes, "is in use by another user or application. Answering No will terminate the application.\r\r"
                            "Continue waiting?");
    boxes.answer(ui::vbNo, "Continue waiting?");
    RunContext run;
    prepare(run);
    // These waits last five seconds, unlike the one-second waits for a held lock, and are counted
    // under their own length. Yes starts a new round: 11 + 11 = 22.
    EXPECT_THROW(run.db(), updater::RunStopped);
    // asked at the twelfth attempt, after eleven waits; then after eleven more
    EXPECT_EQ(pauses[5000], 22);
    EXPECT_EQ(boxes.shown()[0].style, ui::vbYesNo);
    const QString name = isSqlite() ? folder().file(QStringLiteral("CV.MDB")) : QString();
    if (isSqlite()) {
        EXPECT_TRUE(boxes.shown()[0].prompt.startsWith(name));
    }
    EXPECT_FALSE(run.holdsDatabase());
}

TEST_P(RunContextTest, ADatabaseHeldElsewhereIsTakenOnceItIsFree)
{
    buildAt({2, 2});
    // Held by pointer so that the observer can close it in the middle of the run's wait.
    auto elsewhere = std::make_unique<db::Connection>();
    elsewhere->Open(connectionString());
    // The observer counts for itself and frees the database during the third wait. The next
    // attempt succeeds well before the twelfth, so no question is due and no answer is scripted.
    platform::clock().setSleepObserver([&](int ms) {
        if (ms == 5000 && ++pauses[5000] == 3)
            elsewhere.reset();
    });
    RunContext run;
    prepare(run);
    EXPECT_NO_THROW(run.db());
    EXPECT_EQ(pauses[5000], 3);
}

TEST_P(RunContextTest, OneBackupPerRunBeforeTheFirstChangeAndNoneOnTheServer)
{
    buildAt({2, 4});
    RunContext run;
    prepare(run);
    // The first call takes the backup. On the server it answers true as well, though no file is
    // made.
    EXPECT_TRUE(run.mayChange());
    EXPECT_EQ(copyExists(), isSqlite());
    // With the first copy removed, a second backup would show itself as a new file.
    QFile::remove(copyFile());
    EXPECT_TRUE(run.mayChange()); // taken already
    EXPECT_FALSE(copyExists());
    EXPECT_TRUE(run.complete());
}

TEST_P(RunContextTest, ACopyInUseAsksAndCancelEndsTheRun)
{
    if (!isSqlite())
        GTEST_SKIP() << "the server is never copied";
    buildAt({2, 4});
    // The copy only reads, and a mere write lock would let it through; the exclusive one keeps it
    // from reading.
    ForeignLock lock(true, folder().file(QStringLiteral("CV.MDB")), true);
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "File cannot be copied because it is in use.\nMake sure everyone has exited CVUpdate then press "
                           "OK or press Cancel to exit.");
    boxes.answer(ui::vbCancel, "File cannot be copied because it is in use.");
    boxes.answer(ui::vbOK, "Application Terminated.");
    RunContext run;
    prepare(run);
    EXPECT_THROW(updater::BackupMainDatabase(run), updater::RunStopped);
    EXPECT_FALSE(copyExists());
}

TEST_P(RunContextTest, ACopyTakenWhileAnotherConnectionWritesIsWhole)
{
    if (!isSqlite())
        GTEST_SKIP() << "the server is never copied";
    buildAt({2, 5});
    // A hundred such notes make about two million characters, so that the copy is still under way
    // when progress is reported and a write can fall into it.
    const QByteArray big(20000, 'x');
    for (int i = 0; i < 100; ++i)
        exec(QStringLiteral("INSERT INTO Clients ([Last Name], Notes) VALUES ('Able', ?)"),
             {db::Value(QString::fromLatin1(big))});
    // The run has not opened the database itself, so this connection is not kept out and can write
    // during the copy.
    db::Connection writer;
    writer.Open(connectionString());
    int written = 0;
    RunContext run;
    prepare(run);
    run.testPoint = [&](const char* point) {
        // each write starts the copy again: a few of them
        if (QByteArrayView(point) == "backup-progress" && written < 3)
            written += int(writer.Execute(QStringLiteral("INSERT INTO Clients ([Last Name]) VALUES ('During')")));
    };
    ASSERT_TRUE(updater::BackupMainDatabase(run));
    EXPECT_GT(written, 0);
    EXPECT_EQ(db::CheckDatabaseFile(copyFile()), QString());
    db::Connection copy;
    copy.Open(startup::AccessConnectionString(copyFile()));
    // Only the hundred rows from before the copy are demanded; the test leaves open how many of
    // the later ones are in it.
    EXPECT_GE(copy.QueryValue(QStringLiteral("SELECT COUNT(*) FROM Clients")).toLong(), 100);
}

} // namespace

namespace {

TEST_P(RunContextTest, ALaterStepWaitsForAHeldTableAndGivingUpLeavesItsColumnOut)
{
    buildAt({2, 9});
    {
        // Lock and run both end with this scope; the check after it needs a connection that
        // neither of them blocks.
        ForeignLock lock(isSqlite(), folder().file(QStringLiteral("CV.MDB")));
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Have them exit the application then click OK.");
        boxes.answer(ui::vbCancel, "Have them exit the application then click OK.");
        RunContext run;
        prepare(run, {2, 10, 0});
        run.db();
        if (!isSqlite())
            lock.lockTable(serverDatabase(), QStringLiteral("Clients"));
        pauses.clear();
        EXPECT_THROW(updater::UpgradeTo2_10(run), updater::RunStopped);
        // the server adds Purpose (its table is not held) first, with its pause
        EXPECT_EQ(pauses[1000], isSqlite() ? 20 : 21);
        EXPECT_FALSE(run.complete());
        ASSERT_EQ(boxes.shown().size(), 2u);
        EXPECT_EQ(boxes.shown()[1].style, ui::vbOKCancel | ui::vbCritical);
    }
    db::Connection c;
    c.Open(connectionString());
    // The step adds the column through the same retried change, so giving up leaves the table
    // without it.
    EXPECT_FALSE(c.FieldExists(QStringLiteral("Clients"), QStringLiteral("Archived")));
}

} // namespace
