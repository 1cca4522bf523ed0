#include "core/RecordLocks.h"

#include "core/GeneralDate.h"

#include "CoreDbTest.h"
#include "support/ScriptedBoxes.h"

#include "platform/db/ConnectionHold.h"
#include "platform/db/LayerSettings.h"
#include "platform/ui/MsgBox.h"

#include <QLocale>

namespace {

using coretest::CoreDbTest;
using coretest::CoreProbe;

class RecordLocksTest : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        makeTables({"CV_Lock_Queue"});
        platform::clock().fixNow(QDateTime(QDate(2026, 3, 4), QTime(9, 15, 30)));
    }
    int locks(const QString& table, int id)
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM CV_Lock_Queue WHERE Table_Name = ? AND Table_ID = ?"), {db::Value(table), db::Value(id)})
            .toInt();
    }
    int allLocks() { return value(QStringLiteral("SELECT COUNT(*) FROM CV_Lock_Queue")).toInt(); }
};
INSTANTIATE_ENGINE_TESTS(RecordLocksTest);

TEST_P(RecordLocksTest, ALockRowNamesItsHolderAndRefusesEveryoneElseTheSameUserIncluded)
{
    ASSERT_TRUE(core::LockRecord(QStringLiteral("Clients"), 7));
    db::Connection c;
    c.Open(connectionString());
    const db::ResultTable row = c.Query(QStringLiteral("SELECT * FROM CV_Lock_Queue"));
    ASSERT_EQ(row.rows.size(), 1u);
    const auto cell = [&](const char* column) { return row.rows[0][size_t(row.columnIndex(QString::fromUtf8(column)))]; };
    EXPECT_EQ(cell("Table_Name").toString(), "Clients");
    EXPECT_EQ(cell("Table_ID").toInt(), 7);
    EXPECT_EQ(cell("User_Name").toString(), "ANN");
    EXPECT_EQ(cell("Workstation_Name").toString(), "WS1");
    EXPECT_EQ(cell("Date_Locked").toDateTime(), QDateTime(QDate(2026, 3, 4), QTime(9, 15, 30)));

    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "ANN started updating this record at ");
    EXPECT_FALSE(core::LockRecord(QStringLiteral("Clients"), 7));
    const QString shown = boxes.shown().at(0).prompt;
    EXPECT_TRUE(shown.contains(core::ShortDateText(QDate(2026, 3, 4)) + u' ')) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QLatin1String("9:15:30")));
    EXPECT_TRUE(shown.endsWith(QLatin1String(" on workstation WS1.\n\nYou will not be able to update it at this time.")));
    EXPECT_EQ(boxes.shown().at(0).style, ui::vbInformation);
    EXPECT_EQ(allLocks(), 1);

    // another table's record of the same ID is free
    EXPECT_TRUE(core::LockRecord(QStringLiteral("Cases"), 7));
    // a name with an apostrophe is a value like any other
    EXPECT_TRUE(core::LockRecord(QStringLiteral("O'Brien's Table"), 7));
    EXPECT_EQ(locks(QStringLiteral("O'Brien's Table"), 7), 1);
}

// Under an opening's hold a lock is one exchange with the server
// (PostgreSQL): the row added unless the record has one, the COMMIT, then
// the record's lock rows and the reads after the lock, which the lock and the
// window take as they came.
TEST_P(RecordLocksTest, UnderAnOpeningsHoldALockIsOneExchangeWithTheReadsAfterIt)
{
    struct Case {
        const char* name;
        const char* holder; // whose lock row the record has, none: free
        bool locked;
    };
    const Case cases[] = {{"a free record", nullptr, true}, {"a record BOB holds", "BOB", false}};
    const db::LayerCounters& k = db::layerCounters();
    const QString read = QStringLiteral("SELECT COUNT(*) FROM CV_Lock_Queue WHERE Table_ID = ?");
    int id = 20;
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        ++id;
        if (t.holder)
            exec(QStringLiteral("INSERT INTO CV_Lock_Queue (Table_Name, Table_ID, User_Name, Workstation_Name) VALUES "
                                "('Clients', ?, ?, 'WS2')"),
                 {db::Value(id), db::Value(t.holder)});
        ScriptedBoxes boxes;
        if (t.holder)
            boxes.answer(ui::vbOK, "BOB started updating this record at ");
        core::RecordLock lock;
        {
            const db::ConnectionHold opening;
            { // a checkout answered, as the opening's earlier reads leave it
                db::Connection c;
                c.Open(connectionString());
                c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM CV_Lock_Queue"));
            }
            const quint64 trips = k.roundTrips, taken = k.readsTakenAhead;
            EXPECT_EQ(lock.lock(QStringLiteral("Clients"), id, {{read, {db::Value(id)}}}), t.locked);
            if (!isSqlite()) {
                EXPECT_EQ(k.roundTrips - trips, 1u);
            }
            db::Connection c;
            c.Open(connectionString());
            EXPECT_EQ(c.QueryValue(read, {db::Value(id)}).toInt(), 1) << "the lock row, as it stood after the COMMIT";
            if (!isSqlite()) {
                EXPECT_EQ(k.roundTrips - trips, 1u) << "the read after the lock came with it";
                EXPECT_EQ(k.readsTakenAhead - taken, 2u);
            }
        }
        EXPECT_EQ(locks(QStringLiteral("Clients"), id), 1);
        lock.release();
        EXPECT_EQ(locks(QStringLiteral("Clients"), id), t.locked ? 0 : 1) << "only the lock it took goes";
    }
}

TEST_P(RecordLocksTest, UnlockRemovesOneLockRowWhoeverTookIt)
{
    EXPECT_FALSE(core::UnlockRecord(QStringLiteral("Clients"), 3)) << "nothing to release";
    for (const char* user : {"BOB", "CAL"})
        exec(QStringLiteral("INSERT INTO CV_Lock_Queue (Table_Name, Table_ID, User_Name, Workstation_Name) VALUES ('Clients', 3, ?, 'WS9')"),
             {db::Value(user)});
    exec(QStringLiteral("INSERT INTO CV_Lock_Queue (Table_Name, Table_ID, User_Name) VALUES ('Cases', 3, 'BOB')"));
    EXPECT_TRUE(core::UnlockRecord(QStringLiteral("Clients"), 3));
    EXPECT_EQ(locks(QStringLiteral("Clients"), 3), 1);
    EXPECT_TRUE(core::UnlockRecord(QStringLiteral("Clients"), 3));
    EXPECT_EQ(locks(QStringLiteral("Clients"), 3), 0);
    EXPECT_EQ(locks(QStringLiteral("Cases"), 3), 1);
}

TEST_P(RecordLocksTest, AWindowReleasesOnlyTheLockItTook)
{
    core::RecordLock editing;
    ASSERT_TRUE(editing.lock(QStringLiteral("Clients"), 5));
    {
        core::RecordLock readOnly; // the same user's second window opens read-only
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "ANN started updating this record at ");
        EXPECT_FALSE(readOnly.lock(QStringLiteral("Clients"), 5));
        readOnly.release();
    } // and closing it leaves the lock in place
    EXPECT_EQ(locks(QStringLiteral("Clients"), 5), 1);
    EXPECT_TRUE(core::HoldsRecordLock(QStringLiteral("clients"), 5));
    editing.release();
    EXPECT_FALSE(editing.held());
    EXPECT_EQ(locks(QStringLiteral("Clients"), 5), 0);
    EXPECT_FALSE(core::HoldsRecordLock(QStringLiteral("Clients"), 5));
    {
        core::RecordLock goingAway;
        ASSERT_TRUE(goingAway.lock(QStringLiteral("Cases"), 2));
    }
    EXPECT_EQ(allLocks(), 0) << "a window that goes releases its lock";
}

TEST_P(RecordLocksTest, AWindowWhoseLockWasRemovedLeavesTheNextHoldersLockAlone)
{
    core::RecordLock editing;
    ASSERT_TRUE(editing.lock(QStringLiteral("Clients"), 5));
    // the lock is removed from the queue by hand and BOB takes the record
    exec(QStringLiteral("DELETE FROM CV_Lock_Queue"));
    exec(QStringLiteral("INSERT INTO CV_Lock_Queue (Table_Name, Table_ID, User_Name, Workstation_Name) VALUES ('Clients', 5, 'BOB', 'WS2')"));
    editing.release();
    EXPECT_EQ(locks(QStringLiteral("Clients"), 5), 1) << "BOB's lock stays";
    EXPECT_FALSE(core::HoldsRecordLock(QStringLiteral("Clients"), 5));
}

TEST_P(RecordLocksTest, AnotherProcessIsRefusedWithTheHolderUntilTheUnlock)
{
    ASSERT_TRUE(core::LockRecord(QStringLiteral("Clients"), 7));
    // both workstations start at once
    CoreProbe bob(connectionString(), QStringLiteral("BOB"), QStringLiteral("WS2"));
    CoreProbe annElsewhere(connectionString(), QStringLiteral("ANN"), QStringLiteral("WS3"));
    const QString refused = bob.send(QStringLiteral("lock Clients 7"));
    EXPECT_TRUE(refused.startsWith(QLatin1String("ok 0 | ANN started updating this record at "))) << refused.toStdString();
    EXPECT_TRUE(refused.contains(QLatin1String("9:15:30")));
    EXPECT_TRUE(refused.endsWith(QLatin1String(" on workstation WS1.//You will not be able to update it at this time.")));
    // the same user at another workstation is refused as well
    EXPECT_TRUE(annElsewhere.send(QStringLiteral("lock Clients 7")).startsWith(QLatin1String("ok 0 | ANN started updating")));

    ASSERT_TRUE(core::UnlockRecord(QStringLiteral("Clients"), 7));
    EXPECT_EQ(bob.send(QStringLiteral("lock Clients 7")), "ok 1");
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "BOB started updating this record at ");
    EXPECT_FALSE(core::LockRecord(QStringLiteral("Clients"), 7));
    EXPECT_TRUE(boxes.shown().at(0).prompt.contains(QLatin1String(" on workstation WS2.")));
    EXPECT_EQ(allLocks(), 1);
}

TEST_P(RecordLocksTest, WorkstationsLockingTheSameRecordsAtOnceNeverBothHoldOne)
{
    constexpr int kRecords = 100;
    std::vector<std::unique_ptr<CoreProbe>> probes;
    for (const char* user : {"BOB", "CAL", "DEE"})
        probes.push_back(std::make_unique<CoreProbe>(connectionString(), QString::fromUtf8(user), QStringLiteral("WS-") + QString::fromUtf8(user),
                                                     QStringLiteral("HOST-") + QString::fromUtf8(user)));
    for (auto& p : probes)
        p->post(QStringLiteral("lockmany Clients 1 %1").arg(kRecords));
    int taken = 0;
    for (auto& p : probes) {
        const QString answer = p->answer();
        ASSERT_TRUE(answer.startsWith(QLatin1String("ok "))) << answer.toStdString();
        taken += answer.mid(3).toInt();
    }
    EXPECT_EQ(taken, kRecords);
    EXPECT_EQ(allLocks(), kRecords);
}

// Workstations locking one record take turns: while another is between its
// look and its add (the record's key held, the lock rows being written), the
// lock is refused as busy (the retry prompt given up here) and leaves no row;
// once the other is done it takes the record.
TEST_P(RecordLocksTest, ALockWaitsWhileAnotherWorkstationLooksAtTheSameRecord)
{
    db::layerSettings().busyTimeoutMs = 50;
    db::layerSettings().commandTimeoutSeconds = 1;
    db::Connection other;
    other.Open(connectionString());
    other.BeginTransaction();
    other.LockInTransaction(core::RecordLockKey(QStringLiteral("Clients")), 7);
    other.Execute(QStringLiteral("UPDATE CV_Lock_Queue SET User_Name = User_Name"));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbCancel, "Contact your System Administrator");
        EXPECT_FALSE(core::LockRecord(QStringLiteral("Clients"), 7));
    }
    EXPECT_EQ(allLocks(), 0);
    EXPECT_FALSE(core::HoldsRecordLock(QStringLiteral("Clients"), 7));
    other.CommitTransaction();
    EXPECT_TRUE(core::LockRecord(QStringLiteral("Clients"), 7));
    EXPECT_EQ(locks(QStringLiteral("Clients"), 7), 1);
}

} // namespace

// A release that meets a busy database waits as a delete waits; only one
// given up at the reminder leaves the lock row.
TEST_P(RecordLocksTest, AReleaseThatMeetsABusyDatabaseTriesAgain)
{
    db::layerSettings().busyTimeoutMs = 50;
    db::layerSettings().commandTimeoutSeconds = 1;
    core::RecordLock kept, released;
    ASSERT_TRUE(kept.lock(QStringLiteral("Clients"), 7));
    ASSERT_TRUE(released.lock(QStringLiteral("Clients"), 8));
    // another is in the middle of writing the lock rows (the file, on SQLite)
    db::Connection other;
    other.Open(connectionString());
    other.BeginTransaction();
    other.Execute(QStringLiteral("UPDATE CV_Lock_Queue SET User_Name = User_Name"));
    int waits = 0;
    platform::clock().setSleepObserver([&](int) { ++waits; });
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbCancel, "Check other");
        kept.release();
    }
    EXPECT_EQ(waits, 11);
    EXPECT_EQ(locks(QStringLiteral("Clients"), 7), 1) << "given up: the row stays";
    waits = 0;
    platform::clock().setSleepObserver([&](int) {
        if (++waits == 2)
            other.RollbackTransaction();
    });
    released.release();
    EXPECT_EQ(locks(QStringLiteral("Clients"), 8), 0);
    EXPECT_FALSE(core::HoldsRecordLock(QStringLiteral("Clients"), 8));
}
