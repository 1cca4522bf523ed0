// What a save sends: its transaction's BEGIN and COMMIT with its statements,
// the new row's ID with the insert, its claims in one statement, and a pooled
// session reused without a reset only when its last user changed nothing.
#include "LayerFixture.h"
#include "Probe.h"

#include "platform/db/Backend.h"
#include "platform/db/Error.h"
#include "platform/db/LayerSettings.h"

#include <functional>

using namespace layertest;

class ServerExchangeTest : public testenv::EngineTest {
protected:
    static quint64 roundTrips() { return db::layerCounters().roundTrips; }
    static int count(db::Connection& c) { return c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Things Table]")).toInt(); }
};
INSTANTIATE_ENGINE_TESTS(ServerExchangeTest);

// A failing statement, first (sent with the BEGIN), in the middle, or last
// (sent with the COMMIT), reports its own error and the transaction is
// rolled back whole.
TEST_P(ServerExchangeTest, AFailedStatementOfAPipelinedTransactionRollsBackEverything)
{
    db::Connection c;
    c.Open(connectionString());
    makeThings(c, false);
    const QString ok = QStringLiteral("INSERT INTO [Things Table] ([Last Name]) VALUES ('kept?')");
    const QString tooLong = QStringLiteral("INSERT INTO [Things Table] ([Last Name], Code) VALUES ('x', 'far too long')");
    const QString duplicate = QStringLiteral("INSERT INTO [Things Table] (ID, [Last Name]) VALUES (1, 'twice')");
    struct Case {
        const char* name;
        QStringList before;
        QString failing;
        bool withCommit;
        std::int32_t number;
    };
    const Case cases[] = {
        {"first statement", {}, tooLong, false, db::err::TooLong},
        {"after a write", {ok, ok}, tooLong, false, db::err::TooLong},
        {"last, with the commit", {ok}, tooLong, true, db::err::TooLong},
        {"duplicate key, with the commit", {ok}, duplicate, true, db::err::Integrity},
    };
    c.Execute(QStringLiteral("INSERT INTO [Things Table] (ID, [Last Name]) VALUES (1, 'first')"));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        db::detail::Backend& b = c.backend();
        c.BeginTransaction();
        for (const QString& sql : k.before)
            c.Execute(sql);
        try {
            c.Execute(k.failing);
            ADD_FAILURE() << "the statement did not fail";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.number(), k.number) << qPrintable(e.description());
        }
        if (k.withCommit) {
            // the backend's own last statement with its commit
            const db::RewrittenSql rw = db::rewriteSql(k.failing, b.engine(), c.catalog());
            EXPECT_THROW(
                {
                    try {
                        b.runAndCommit(rw.sql, {}, rw.parameterCount);
                    } catch (const db::DbError& e) {
                        EXPECT_EQ(e.number(), k.number);
                        throw;
                    }
                },
                db::DbError);
            EXPECT_TRUE(c.InTransaction()) << "a failed last statement leaves the transaction to the caller";
        }
        c.RollbackTransaction();
        EXPECT_FALSE(c.InTransaction());
        EXPECT_EQ(count(c), 1) << "nothing of the transaction is kept";
    }
}

// BEGIN, a statement and COMMIT make one exchange; a transaction that sent
// nothing sends nothing.
TEST_P(ServerExchangeTest, ATransactionOfOneStatementIsOneRoundTrip)
{
    if (isSqlite())
        GTEST_SKIP() << "a file database has no round trips";
    db::Connection c;
    c.Open(connectionString());
    makeThings(c, false);
    db::detail::Backend& b = c.backend();
    const db::RewrittenSql rw =
        db::rewriteSql(QStringLiteral("INSERT INTO [Things Table] ([Last Name]) VALUES ('one')"), b.engine(), c.catalog());
    quint64 before = 0;
    for (int use = 1; use <= 2; ++use) { // the first use prepares the insert
        before = roundTrips();
        b.begin();
        b.runAndCommit(rw.sql, {}, rw.parameterCount);
        EXPECT_FALSE(b.inTransaction());
    }
    EXPECT_EQ(roundTrips() - before, 1u);
    before = roundTrips();
    c.BeginTransaction();
    c.CommitTransaction();
    EXPECT_EQ(roundTrips() - before, 0u);
    db::Connection other;
    other.Open(connectionString());
    EXPECT_EQ(count(other), 2) << "committed";
}

// Another process inserts into the same table between our insert and the
// look at its ID, inside its own transaction or not; the ID is always the row
// this connection added (an insert in an edit session included).
TEST_P(ServerExchangeTest, AnInsertsIdIsItsOwnWhileAnotherProcessInserts)
{
    db::Connection c;
    c.Open(connectionString());
    makeThings(c, false);
    Probe other(connectionString());
    ASSERT_EQ(other.send(QStringLiteral("open")), QStringLiteral("ok"));
    const QString theirs = QStringLiteral("exec INSERT INTO [Things Table] ([Last Name]) VALUES ('theirs')");
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        // (a file database has one writer at a time: theirs commit at once)
        const bool inSession = round % 2 == 1, theirsOpen = !isSqlite() && round % 3 == 0;
        if (theirsOpen)
            ASSERT_EQ(other.send(QStringLiteral("begin")), QStringLiteral("ok"));
        ASSERT_EQ(other.send(theirs), QStringLiteral("ok"));
        if (inSession)
            c.BeginTrans();
        const QString mine = QStringLiteral("mine %1").arg(round);
        c.Execute(QStringLiteral("INSERT INTO [Things Table] ([Last Name]) VALUES (?)"), {mine});
        ASSERT_EQ(other.send(theirs), QStringLiteral("ok"));
        if (theirsOpen)
            ASSERT_EQ(other.send(QStringLiteral("commit")), QStringLiteral("ok"));
        const qint64 id = c.LastInsertId();
        EXPECT_EQ(cellOf(c, QStringLiteral("Last Name"), id).toString(), mine);
        if (inSession)
            c.CommitTrans();
    }
}

// The rows an edit session writes are claimed together; a row another
// process holds is left to it, the others are refused to it until the
// session ends.
TEST_P(ServerExchangeTest, ClaimsTakenTogetherLeaveAnotherProcesssRowAndRefuseTheRest)
{
    db::Connection c;
    c.Open(connectionString());
    makeThings(c);
    Probe other(connectionString());
    ASSERT_EQ(other.send(QStringLiteral("open")), QStringLiteral("ok"));
    ASSERT_EQ(other.send(QStringLiteral("claimkey Things Table 2")), QStringLiteral("ok"));
    c.BeginTrans();
    EXPECT_EQ(c.Execute(QStringLiteral("UPDATE [Things Table] SET [Count] = [Count] + 10 WHERE ID <= 3")), 3);
    EXPECT_EQ(c.ClaimedElsewhere(QStringLiteral("Things Table"), {1, 2, 3}), std::vector<qint64>{2});
    for (const char* row : {"1", "3"})
        EXPECT_EQ(other.send(QStringLiteral("claimkey Things Table %1").arg(QLatin1String(row))), QStringLiteral("err busy"))
            << row;
    c.CommitTrans();
    for (const char* row : {"1", "3"})
        EXPECT_EQ(other.send(QStringLiteral("claimkey Things Table %1").arg(QLatin1String(row))), QStringLiteral("ok")) << row;
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT SUM([Count]) FROM [Things Table]")).toInt(), 36);
}

// A pooled session whose user left a transaction open, changed a setting or
// the command time-out is reset in full before it is used again; one whose
// user changed nothing is handed over without a round trip of its own.
TEST_P(ServerExchangeTest, APooledSessionIsReusedAsItWasOnlyWhenItsUserChangedNothing)
{
    if (isSqlite())
        GTEST_SKIP() << "server session state";
    {
        db::Connection c;
        c.Open(connectionString());
        makeThings(c, false);
    }
    db::Connection witness;
    witness.Open(connectionString());
    struct Use {
        const char* name;
        std::function<void(db::Connection&)> leave;
        bool changed;
    };
    const Use uses[] = {
        {"a transaction left open",
         [](db::Connection& c) {
             c.backend().run(QStringLiteral("BEGIN"), {}, 0);
             c.Execute(QStringLiteral("INSERT INTO [Things Table] ([Last Name]) VALUES ('uncommitted')"));
         },
         true},
        {"a setting changed", [](db::Connection& c) { c.backend().run(QStringLiteral("SET work_mem = '77kB'"), {}, 0); }, true},
        {"the command time-out changed", [](db::Connection& c) { c.SetBatchMode(true); }, true},
        {"nothing changed", [](db::Connection& c) { c.QueryValue(QStringLiteral("SELECT 1")); }, false},
    };
    for (const Use& use : uses) {
        SCOPED_TRACE(use.name);
        qint64 pid = 0;
        {
            db::Connection c;
            c.Open(connectionString());
            pid = c.QueryValue(QStringLiteral("SELECT pg_backend_pid()")).toLong();
            use.leave(c);
            const quint64 before = roundTrips();
            c.Close();
            EXPECT_EQ(roundTrips() - before, use.changed ? 1u : 0u) << "only a changed session's reset is waited for";
        }
        const quint64 before = roundTrips();
        db::Connection c;
        c.Open(connectionString());
        EXPECT_EQ(roundTrips() - before, 1u) << "the checkout is the gate alone";
        ASSERT_EQ(c.QueryValue(QStringLiteral("SELECT pg_backend_pid()")).toLong(), pid) << "the same pooled session";
        EXPECT_TRUE(c.QueryValue(QStringLiteral("SELECT txid_current_if_assigned()")).isNull()) << "no transaction carried over";
        EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT current_setting('work_mem')")).toString(),
                  witness.QueryValue(QStringLiteral("SELECT current_setting('work_mem')")).toString());
        EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT current_setting('statement_timeout')")).toString(),
                  QStringLiteral("%1s").arg(db::layerSettings().commandTimeoutSeconds));
        EXPECT_EQ(count(witness), 0) << "the open transaction was rolled back";
        EXPECT_EQ(witness.ConnectedComputers().size(), 2) << "the idle sessions left the roster";
    }
}

// A session made under one command time-out and taken from the pool under a
// shorter one waits for a held row only until just before the new time-out:
// the write is refused as busy, not ended as a command time-out.
TEST_P(ServerExchangeTest, APooledSessionsLockWaitFollowsTheCommandTimeOut)
{
    {
        db::Connection c;
        c.Open(connectionString());
        makeThings(c, false);
        c.Execute(QStringLiteral("INSERT INTO [Things Table] ([Last Name]) VALUES ('held')"));
    }
    db::layerSettings().busyTimeoutMs = 50;
    db::layerSettings().commandTimeoutSeconds = 1;
    db::Connection c;
    c.Open(connectionString());
    db::Connection other;
    other.Open(connectionString());
    other.BeginTransaction();
    other.Execute(QStringLiteral("UPDATE [Things Table] SET [Count] = 7 WHERE [Last Name] = 'held'"));
    try {
        c.Execute(QStringLiteral("DELETE FROM [Things Table] WHERE [Last Name] = 'held'"));
        ADD_FAILURE() << "a row another transaction writes was deleted";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.number(), db::err::Busy) << e.description().toStdString();
    }
    other.RollbackTransaction();
    c.Execute(QStringLiteral("DELETE FROM [Things Table] WHERE [Last Name] = 'held'"));
    EXPECT_EQ(count(c), 0);
}
