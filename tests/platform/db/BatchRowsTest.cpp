// What batch work uses to meet rows that other connections hold: the rows of
// a set locked in the batch's transaction, the claims of other processes
// found in one look, the columns an update checks although it did not change
// them, and the guard of a batch that runs alone. Both engines, with a
// second process.
#include "LayerFixture.h"
#include "Probe.h"

#include "platform/db/Error.h"
#include "platform/db/RunGuard.h"

#include <QThread>

using namespace layertest;

class BatchRowsTest : public testenv::EngineTest {
protected:
    // Gives each test 3000 rows whose Count equals their ID. The tests rely on this: they select
    // by one and check by the other, and read a Count equal to the ID as an untouched row.
    void SetUp() override
    {
        EngineTest::SetUp();
        c.Open(connectionString());
        makeThings(c, false);
        std::vector<db::Params> rows;
        for (int i = 1; i <= 3000; ++i)
            rows.push_back({QStringLiteral("Row"), i});
        c.ExecuteBatch(QStringLiteral("INSERT INTO [Things Table] ([Last Name], [Count]) VALUES (?, ?)"), rows);
    }

    db::Connection c;
};
INSTANTIATE_ENGINE_TESTS(BatchRowsTest);

TEST_P(BatchRowsTest, TheClaimsOfAnotherProcessAreFoundInOneLook)
{
    Probe other(connectionString());
    ASSERT_EQ(other.send(QStringLiteral("open")), "ok");
    // scattered claims, a long run of them, and claims outside the set
    for (const char* range : {"3 3", "7 7", "1000 2999", "3000 3000"})
        ASSERT_EQ(other.send(QStringLiteral("claimkeys ") + QLatin1String(range)), "ok") << range;
    ASSERT_TRUE(c.TryClaim(QStringLiteral("Things Table"), 5)) << "this connection's own claim";

    EXPECT_THROW(c.LockRows(QStringLiteral("Things Table"), QStringLiteral("ID <= ?"), {10}), db::DbError)
        << "outside a transaction";
    c.BeginTransaction();
    // Row 3000 stays out of the set although the other process claims it, so the look below must
    // not report it.
    const std::vector<qint64> ids = c.LockRows(QStringLiteral("Things Table"), QStringLiteral("[Count] <= ?"), {2999});
    ASSERT_EQ(ids.size(), 2999u);
    EXPECT_EQ(ids.front(), 1);
    EXPECT_EQ(ids.back(), 2999);
    const std::vector<qint64> held = c.ClaimedElsewhere(QStringLiteral("Things Table"), ids);
    // 3, 7 and the 2000 keys from 1000 to 2999; this connection's claim on 5 is not counted.
    ASSERT_EQ(held.size(), 2002u);
    EXPECT_EQ(held[0], 3);
    EXPECT_EQ(held[1], 7);
    EXPECT_EQ(held[2], 1000);
    EXPECT_EQ(held.back(), 2999);
    EXPECT_TRUE(c.ClaimedElsewhere(QStringLiteral("Things Table"), {5, 6, 8}).empty());
    // Without a list of IDs the whole table is looked at, which adds 3000 to the 2002 found
    // before.
    const std::vector<qint64> all = c.ClaimedElsewhere(QStringLiteral("Things Table"));
    ASSERT_EQ(all.size(), 2003u) << "every claim of the table, its own left out";
    EXPECT_EQ(std::vector<qint64>(all.begin(), all.begin() + 3), (std::vector<qint64>{3, 7, 1000}));
    EXPECT_EQ(all.back(), 3000);
    EXPECT_TRUE(c.ClaimedElsewhere(QStringLiteral("Other Table")).empty());
    EXPECT_TRUE(c.ClaimedElsewhere(QStringLiteral("Other Table"), ids).empty()) << "claims are per table";
    c.CommitTransaction();

    // Closing the other connection is all that ends its claims; none of them is given back one by
    // one.
    ASSERT_EQ(other.send(QStringLiteral("close")), "ok");
    c.BeginTransaction();
    EXPECT_TRUE(c.ClaimedElsewhere(QStringLiteral("Things Table"), ids).empty()) << "gone with the connection";
    c.RollbackTransaction();
}

// On the server the rows of a set that nobody else claims go in one
// statement; the file database's claims are not in it, and its callers look
// first.
TEST_P(BatchRowsTest, TheUnclaimedRowsOfASetGoInOneStatementOnTheServer)
{
    Probe other(connectionString());
    ASSERT_EQ(other.send(QStringLiteral("open")), "ok");
    for (const char* range : {"3 3", "10 12", "25 25"})
        ASSERT_EQ(other.send(QStringLiteral("claimkeys ") + QLatin1String(range)), "ok") << range;
    ASSERT_TRUE(c.TryClaim(QStringLiteral("Things Table"), 5)) << "this connection's own claim";
    EXPECT_THROW(c.DeleteUnclaimedRows(QStringLiteral("Things Table"), QStringLiteral("ID <= ?"), {20}), db::DbError)
        << "outside a transaction";
    c.BeginTransaction();
    // The OR tests how the condition is joined to the claim check: without brackets AND would bind
    // tighter, and claimed rows up to 20 could be deleted with the rest.
    const auto gone =
        c.DeleteUnclaimedRows(QStringLiteral("Things Table"), QStringLiteral("[Count] <= ? OR [Count] = ?"), {20, 30});
    c.CommitTransaction();
    const qint64 left = c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Things Table]")).toLong();
    if (isSqlite()) {
        // No value means the statement was not attempted, which differs from an empty list of
        // deleted rows; all 3000 are still there.
        EXPECT_FALSE(gone.has_value());
        EXPECT_EQ(left, 3000);
        return;
    }
    ASSERT_TRUE(gone.has_value());
    // 1 to 20 without 3, 10, 11 and 12 leaves 16 rows, and 30 makes 17, so 2983 remain.
    std::vector<qint64> expected;
    for (qint64 id = 1; id <= 20; ++id)
        if (id != 3 && (id < 10 || id > 12))
            expected.push_back(id);
    expected.push_back(30);
    EXPECT_EQ(*gone, expected) << "its own claim is no hold; the set's condition is kept whole";
    EXPECT_EQ(left, 3000 - qint64(expected.size()));
    // 3, 10 and 12 are in the set but claimed, 25 is claimed and outside it. A deleted row would
    // read as null, hence 0, and not as its ID.
    for (const qint64 id : {3, 10, 12, 25})
        EXPECT_EQ(cellOf(c, QStringLiteral("Count"), id).toLong(), id);
}

TEST_P(BatchRowsTest, LockedRowsKeepOtherWritersOffUntilTheTransactionEnds)
{
    Probe other(connectionString());
    ASSERT_EQ(other.send(QStringLiteral("open")), "ok");
    c.BeginTransaction();
    ASSERT_EQ(c.LockRows(QStringLiteral("Things Table"), QStringLiteral("ID = ?"), {4}), std::vector<qint64>{4});
    // Posted without waiting for the answer: the write cannot finish before the commit below, so
    // waiting here would block the test against itself.
    other.post(QStringLiteral("exec UPDATE [Things Table] SET [Count] = 99 WHERE ID = 4"));
    // Leaves the other process time to reach the locked row, so that the unchanged value says
    // something.
    QThread::msleep(500);
    EXPECT_EQ(cellOf(c, QStringLiteral("Count"), 4).toLong(), 4) << "the other write waits";
    c.Execute(QStringLiteral("DELETE FROM [Things Table] WHERE ID = ?"), {4});
    c.CommitTransaction();
    // An update that matches no row is no error, so the answer is still ok.
    EXPECT_EQ(other.answer(), "ok") << "then finds no row";
    EXPECT_TRUE(cellOf(c, QStringLiteral("Count"), 4).isNull());
}

TEST_P(BatchRowsTest, AnUpdateChecksTheColumnsItIsToldToAlsoWhenUnchanged)
{
    db::Connection other;
    other.Open(connectionString());
    // Same conflict twice: first with only the changed column compared, then with the stamp
    // compared as well.
    for (const bool checked : {false, true}) {
        SCOPED_TRACE(checked);
        db::Recordset rs;
        // The row is read here and not held, so the other connection can write to it before
        // Update.
        rs.Open(QStringLiteral("SELECT * FROM [Things Table] WHERE ID = ?"), c, db::CursorType::Keyset, db::LockType::Optimistic,
                {1});
        // The column is named in another case than in the table; the name must still match for the
        // update to be refused.
        if (checked)
            rs.SetCheckedColumns({QStringLiteral("when")});
        rs[u"Count"] = db::Value(30);
        // a batch stamps the row meanwhile
        other.Execute(QStringLiteral("UPDATE [Things Table] SET [When] = ? WHERE ID = 1"),
                      {QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9))});
        if (checked) {
            try {
                rs.Update();
                ADD_FAILURE() << "written over a stamp set after the read";
            } catch (const db::DbError& e) {
                // The number matters, since another database error would also be thrown as
                // DbError.
                EXPECT_EQ(e.number(), db::err::RowChanged);
            }
            EXPECT_EQ(cellOf(c, QStringLiteral("Count"), 1).toLong(), 1);
        } else {
            rs.Update();
            EXPECT_EQ(cellOf(c, QStringLiteral("Count"), 1).toLong(), 30) << "another column is no conflict";
        }
        // Puts the row back for the next round, whose check after the refused update expects Count
        // to be 1.
        other.Execute(QStringLiteral("UPDATE [Things Table] SET [When] = NULL, [Count] = 1 WHERE ID = 1"));
    }
}

TEST_P(BatchRowsTest, ARunGuardIsHeldByOneProgramAtATime)
{
    Probe other(connectionString());
    Probe third(connectionString()); // started with the other, used once the other dies
    ASSERT_EQ(other.send(QStringLiteral("guard Rebuild")), "ok");
    db::RunGuard guard;
    // A guard held elsewhere is refused with false; take neither waits for it nor throws.
    EXPECT_FALSE(guard.take(connectionString(), QStringLiteral("Rebuild")));
    EXPECT_TRUE(guard.take(connectionString(), QStringLiteral("Posting"))) << "another name";
    guard.release();
    ASSERT_EQ(other.send(QStringLiteral("unguard")), "ok");
    EXPECT_TRUE(guard.take(connectionString(), QStringLiteral("Rebuild")));
    EXPECT_TRUE(other.send(QStringLiteral("guard Rebuild")).startsWith(QLatin1String("err")));
    // The guard stays taken during this check. The fixture's own connection has to be closed
    // first, as it would itself stand in the way of an exclusive open.
    if (isSqlite()) {
        // the guard holds no connection: the file can still be opened exclusively (compaction)
        c.Close();
        db::Connection alone;
        EXPECT_NO_THROW(alone.Open(connectionString(), true));
    }
    // Given up here so that the other process can take the same name next.
    guard.release();
    // a program that dies lets its guard go
    ASSERT_EQ(other.send(QStringLiteral("guard Rebuild")), "ok");
    other.kill();
    QString answer;
    // Tries at once, then up to 49 times more with a pause of 100 ms before each, so about five
    // seconds pass before the test gives up.
    for (int i = 0; i < 50 && answer != u"ok"; ++i) {
        if (i > 0)
            QThread::msleep(100); // the server notices the closed session
        answer = third.send(QStringLiteral("guard Rebuild"));
    }
    EXPECT_EQ(answer, "ok");
}
