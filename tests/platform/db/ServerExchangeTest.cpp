// What a save sends: its transaction's BEGIN and COMMIT with its statements,
// the new row's ID with the insert, its claims in one statement, and a pooled
// session reused without a reset only when its last user changed nothing.
#include "LayerFixture.h"
#include "Probe.h"

#include "platform/db/Backend.h"
#include "platform/db/ParallelPlans.h"
#include "platform/db/Error.h"
#include "platform/db/LayerSettings.h"

#include <functional>

using namespace layertest;

class ServerExchangeTest : public testenv::EngineTest {
protected:
    static quint64 roundTrips() { return db::layerCounters().roundTrips; }
    static QString planSetting(db::Connection& c)
    {
        return c.backend().run(QStringLiteral("SELECT current_setting('plan_cache_mode')"), {}, 0).rows.at(0).at(0).toString();
    }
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

// A pooled session whose user left a transaction open, changed a setting,
// the command time-out or the parallel plans is reset in full before it is used again; one whose
// user changed nothing is handed over without a round trip of its own (and, beside another
// session, its gate goes with the next exchange).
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
        {"parallel plans turned off",
         [](db::Connection& c) {
             db::SetParallelPlans(c, false);
             EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT current_setting('max_parallel_workers_per_gather')")).toString(),
                       QStringLiteral("0"));
         },
         true},
        {"parallel plans turned off and a setting changed",
         [](db::Connection& c) {
             db::SetParallelPlans(c, false);
             c.backend().run(QStringLiteral("SET work_mem = '77kB'"), {}, 0);
         },
         true},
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
        EXPECT_EQ(roundTrips() - before, 0u) << "the checkout beside the witness: its gate goes with the next exchange";
        ASSERT_EQ(c.QueryValue(QStringLiteral("SELECT pg_backend_pid()")).toLong(), pid) << "the same pooled session";
        EXPECT_TRUE(c.QueryValue(QStringLiteral("SELECT txid_current_if_assigned()")).isNull()) << "no transaction carried over";
        EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT current_setting('work_mem')")).toString(),
                  witness.QueryValue(QStringLiteral("SELECT current_setting('work_mem')")).toString());
        EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT current_setting('statement_timeout')")).toString(),
                  QStringLiteral("%1s").arg(db::layerSettings().commandTimeoutSeconds));
        EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT current_setting('max_parallel_workers_per_gather')")).toString(),
                  witness.QueryValue(QStringLiteral("SELECT current_setting('max_parallel_workers_per_gather')")).toString());
        EXPECT_EQ(count(witness), 0) << "the open transaction was rolled back";
        EXPECT_EQ(witness.ConnectedComputers().size(), 2) << "the idle sessions left the roster";
    }
}

// A session (or file handle) made under one command time-out and taken from
// the pool under a shorter one and a busy wait waits for a held row only as
// long as the settings now say: the write is refused as busy, not ended as a
// command time-out.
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
    // the wait the engine was given, not how long a wait took
    if (isSqlite())
        EXPECT_EQ(c.QueryValue(QStringLiteral("PRAGMA busy_timeout")).toInt(), 50);
    else
        EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT current_setting('lock_timeout')")).toString(), QStringLiteral("50ms"));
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

// A claim given back inside a transaction stays held until the transaction
// ends, and goes with its end: a plain COMMIT, a last statement sent with its
// COMMIT, or a ROLLBACK. On PostgreSQL the release costs no exchange of its own.
TEST_P(ServerExchangeTest, AClaimReleasedInsideATransactionIsHeldUntilItEnds)
{
    db::Connection c;
    c.Open(connectionString());
    makeThings(c, false);
    Probe other(connectionString());
    ASSERT_EQ(other.send(QStringLiteral("open")), QStringLiteral("ok"));
    const QString insert = QStringLiteral("INSERT INTO [Things Table] ([Last Name]) VALUES ('kept')");
    c.Execute(insert); // prepared once: each case below counts only its own exchanges
    enum class End { Commit, LastStatement, Rollback };
    struct Case {
        const char* name;
        End end;
        int kept;
        quint64 trips; // PostgreSQL: the insert (with BEGIN), then the end
    };
    const Case cases[] = {
        {"commit after the statement", End::Commit, 1, 2},
        {"the last statement with its commit", End::LastStatement, 1, 1},
        {"rollback", End::Rollback, 0, 2},
    };
    qint64 key = 100;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const int before = count(c);
        ++key;
        ASSERT_TRUE(c.TryClaim(QStringLiteral("Guard"), key));
        const quint64 start = roundTrips();
        c.BeginTransaction();
        if (k.end != End::LastStatement)
            c.Execute(insert);
        c.ReleaseClaim(QStringLiteral("Guard"), key);
        EXPECT_EQ(other.send(QStringLiteral("claimkey Guard %1").arg(key)), QStringLiteral("err busy"))
            << "held until the transaction ends";
        switch (k.end) {
        case End::Commit:
            c.CommitTransaction();
            break;
        case End::LastStatement:
            c.ExecuteAndCommit(insert);
            break;
        case End::Rollback:
            c.RollbackTransaction();
            break;
        }
        if (!isSqlite())
            EXPECT_EQ(roundTrips() - start, k.trips);
        EXPECT_FALSE(c.InTransaction());
        EXPECT_EQ(other.send(QStringLiteral("claimkey Guard %1").arg(key)), QStringLiteral("ok")) << "free right after";
        EXPECT_EQ(count(c), before + k.kept);
    }
    // taken again before the end: still this connection's afterwards
    ++key;
    ASSERT_TRUE(c.TryClaim(QStringLiteral("Guard"), key));
    c.BeginTransaction();
    c.ReleaseClaim(QStringLiteral("Guard"), key);
    EXPECT_TRUE(c.TryClaim(QStringLiteral("Guard"), key));
    c.ExecuteAndCommit(insert);
    EXPECT_EQ(other.send(QStringLiteral("claimkey Guard %1").arg(key)), QStringLiteral("err busy"));
}

// A failing statement sent with the COMMIT reports its own error, leaves
// nothing of the transaction, and keeps a claim released inside it held
// until the rollback; a statement that waits to go with the next exchange (a
// key lock) and fails is reported there, before that exchange's statement runs.
TEST_P(ServerExchangeTest, AFailureInAPipelinedCommitKeepsItsClaimsAndLeavesNothing)
{
    db::Connection c;
    c.Open(connectionString());
    makeThings(c, false);
    Probe other(connectionString());
    ASSERT_EQ(other.send(QStringLiteral("open")), QStringLiteral("ok"));
    const QString ok = QStringLiteral("INSERT INTO [Things Table] ([Last Name]) VALUES ('kept?')");
    const QString tooLong = QStringLiteral("INSERT INTO [Things Table] ([Last Name], Code) VALUES ('x', 'far too long')");
    const QString missing = QStringLiteral("SELECT * FROM \"No Such Table\""); // the engine's own text
    ASSERT_TRUE(c.TryClaim(QStringLiteral("Guard"), 1));
    c.BeginTransaction();
    c.Execute(ok);
    c.ReleaseClaim(QStringLiteral("Guard"), 1);
    try {
        c.ExecuteAndCommit(tooLong);
        ADD_FAILURE() << "the statement did not fail";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.number(), db::err::TooLong) << qPrintable(e.description());
    }
    ASSERT_TRUE(c.InTransaction()) << "the caller rolls back";
    EXPECT_EQ(other.send(QStringLiteral("claimkey Guard 1")), QStringLiteral("err busy"));
    c.RollbackTransaction();
    EXPECT_EQ(other.send(QStringLiteral("claimkey Guard 1")), QStringLiteral("ok"));
    EXPECT_EQ(count(c), 0) << "nothing of the transaction is kept";

    // the waiting statement's own error; the transaction goes on without it
    c.BeginTransaction();
    c.Execute(ok);
    try {
        c.backend().runLater(missing, {}, 0);
        c.Execute(ok);
        ADD_FAILURE() << "the waiting statement did not fail";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.number(), db::err::Command) << qPrintable(e.description());
        EXPECT_TRUE(e.description().contains(QLatin1String("No Such Table"), Qt::CaseInsensitive)) << qPrintable(e.description());
    }
    ASSERT_TRUE(c.InTransaction());
    EXPECT_EQ(count(c), 1) << "the statement after the failed one did not run";
    c.RollbackTransaction();
    EXPECT_EQ(count(c), 0);
}

// Numbering keyed alike runs one at a time: a key lock waits for its holder
// and goes with the transaction's next statement; one that waits too long is
// refused as busy and nothing of its transaction is kept.
TEST_P(ServerExchangeTest, AKeyLockGoesWithTheNextStatementAndABusyOneLeavesNothing)
{
    if (isSqlite())
        GTEST_SKIP() << "a file database's writer runs alone already";
    {
        db::Connection c;
        c.Open(connectionString());
        makeThings(c, false);
    }
    db::layerSettings().busyTimeoutMs = 50;
    db::layerSettings().commandTimeoutSeconds = 1;
    db::Connection c;
    c.Open(connectionString());
    const QString insert = QStringLiteral("INSERT INTO [Things Table] ([Last Name]) VALUES ('numbered')");
    c.Execute(insert);
    const quint64 start = roundTrips();
    c.BeginTransaction();
    c.LockInTransaction(QStringLiteral("numbering"), 7);
    c.ExecuteAndCommit(insert);
    EXPECT_EQ(roundTrips() - start, 1u) << "BEGIN, the lock, the insert and the COMMIT in one exchange";

    db::Connection holder;
    holder.Open(connectionString());
    holder.BeginTransaction();
    holder.LockInTransaction(QStringLiteral("numbering"), 7);
    holder.QueryValue(QStringLiteral("SELECT 1"));
    c.BeginTransaction();
    c.LockInTransaction(QStringLiteral("numbering"), 7);
    try {
        c.ExecuteAndCommit(insert);
        ADD_FAILURE() << "the lock another transaction holds was taken";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.number(), db::err::Busy) << qPrintable(e.description());
    }
    ASSERT_TRUE(c.InTransaction());
    c.RollbackTransaction();
    holder.RollbackTransaction();
    EXPECT_EQ(count(c), 2) << "the refused insert was not kept";
}

// A window's save: the row's write and the statements alongside it commit
// together and end the edit session with that commit, its claim given back
// in the COMMIT's exchange; a save refused because the row changed keeps the
// session, its claim and nothing of what went alongside.
TEST_P(ServerExchangeTest, ASaveEndsItsEditSessionWithItsCommitOrKeepsItWhole)
{
    db::Connection c;
    c.Open(connectionString());
    makeThings(c);
    Probe other(connectionString());
    ASSERT_EQ(other.send(QStringLiteral("open")), QStringLiteral("ok"));
    const QString alongside = QStringLiteral("INSERT INTO [Things Table] ([Last Name]) VALUES ('alongside')");
    c.Execute(alongside); // prepared once
    for (const bool changedMeanwhile : {false, true}) {
        SCOPED_TRACE(changedMeanwhile ? "the row changed meanwhile" : "saved");
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM [Things Table] WHERE ID = 1"), c, db::CursorType::Keyset, db::LockType::Optimistic);
        c.BeginTrans();
        rs[u"Count"] = db::Value(changedMeanwhile ? 42 : 41);
        if (changedMeanwhile)
            ASSERT_EQ(other.send(QStringLiteral("exec UPDATE [Things Table] SET [Count] = 5 WHERE ID = 1")),
                      QStringLiteral("ok"));
        const int before = count(c);
        const quint64 start = roundTrips();
        c.BeginTransaction();
        try {
            c.Execute(alongside);
            rs.Update();
            c.CommitTransAtCommit();
            c.CommitTransaction();
            EXPECT_FALSE(changedMeanwhile) << "saved over another's change";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(changedMeanwhile) << qPrintable(e.description());
            EXPECT_EQ(e.number(), db::err::RowChanged);
            c.RollbackTransaction();
        }
        EXPECT_FALSE(c.InTransaction());
        if (changedMeanwhile) {
            EXPECT_TRUE(c.InEditSession()) << "the session is kept";
            EXPECT_EQ(other.send(QStringLiteral("claimkey Things Table 1")), QStringLiteral("err busy"));
            EXPECT_EQ(count(c), before);
            rs.CancelUpdate();
            c.RollbackTrans();
            EXPECT_EQ(other.send(QStringLiteral("claimkey Things Table 1")), QStringLiteral("ok"));
        } else {
            if (!isSqlite())
                EXPECT_EQ(roundTrips() - start, 3u) << "the insert with BEGIN, the update, the COMMIT with the release";
            EXPECT_FALSE(c.InEditSession());
            EXPECT_EQ(other.send(QStringLiteral("claimkey Things Table 1")), QStringLiteral("ok"));
            EXPECT_EQ(cellOf(c, QStringLiteral("Count"), 1).toInt(), 41);
            EXPECT_EQ(count(c), before + 1);
        }
        // the other process gives back the claim it took to look
        ASSERT_EQ(other.send(QStringLiteral("close")), QStringLiteral("ok"));
        ASSERT_EQ(other.send(QStringLiteral("open")), QStringLiteral("ok"));
    }
}

// A row's update sent with its transaction's COMMIT: the row changed or
// deleted meanwhile by another process is refused with the same error as
// Update's, nothing of the transaction kept, the transaction still open for
// the caller to roll back, the edit pending and every claim held; saved, the
// claims that end with it are free right after, with no exchange of their own.
TEST_P(ServerExchangeTest, AnUpdateSentWithItsCommitIsRefusedAsUpdateIsWhenTheRowChanged)
{
    db::Connection c;
    c.Open(connectionString());
    makeThings(c);
    Probe other(connectionString());
    ASSERT_EQ(other.send(QStringLiteral("open")), QStringLiteral("ok"));
    for (int i = 0; i < 3; ++i) // a row of its own for each case
        c.Execute(QStringLiteral("INSERT INTO [Things Table] ([Last Name], [Count]) VALUES ('Extra', 9)"));
    const QString alongside = QStringLiteral("INSERT INTO [Things Table] ([Last Name]) VALUES ('alongside')");
    c.Execute(alongside); // prepared once
    enum class Meanwhile { Nothing, Changed, Deleted };
    struct Case {
        const char* name;
        bool session; // an edit session that ends with the commit
        bool withAlongside;
        Meanwhile meanwhile;
        quint64 trips; // PostgreSQL, saved
    };
    const Case cases[] = {
        {"saved, nothing alongside", true, false, Meanwhile::Nothing, 1},
        {"saved with a statement alongside", true, true, Meanwhile::Nothing, 2},
        {"saved outside a session", false, true, Meanwhile::Nothing, 2},
        {"changed meanwhile", true, true, Meanwhile::Changed, 0},
        {"changed meanwhile, outside a session", false, false, Meanwhile::Changed, 0},
        {"deleted meanwhile", true, false, Meanwhile::Deleted, 0},
    };
    qint64 id = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        id = c.QueryValue(QStringLiteral("SELECT MIN(ID) FROM [Things Table] WHERE [Last Name] <> 'alongside' AND ID > ?"),
                          {db::Value(id)})
                 .toLong();
        ASSERT_GT(id, 0);
        const QString claimIt = QStringLiteral("claimkey Things Table %1").arg(id);
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM [Things Table] WHERE ID = ?"), c, db::CursorType::Keyset, db::LockType::Optimistic,
                {db::Value(id)});
        if (k.session)
            c.BeginTrans();
        rs[u"Count"] = db::Value(70);
        if (k.meanwhile == Meanwhile::Changed)
            ASSERT_EQ(other.send(QStringLiteral("exec UPDATE [Things Table] SET [Count] = 5 WHERE ID = %1").arg(id)),
                      QStringLiteral("ok"));
        if (k.meanwhile == Meanwhile::Deleted)
            ASSERT_EQ(other.send(QStringLiteral("exec DELETE FROM [Things Table] WHERE ID = %1").arg(id)), QStringLiteral("ok"));
        const int before = count(c);
        const quint64 start = roundTrips();
        c.BeginTransaction();
        if (k.withAlongside)
            c.Execute(alongside);
        if (k.session)
            c.CommitTransAtCommit();
        if (k.meanwhile == Meanwhile::Nothing) {
            rs.UpdateAndCommit();
            if (!isSqlite())
                EXPECT_EQ(roundTrips() - start, k.trips);
            EXPECT_FALSE(c.InTransaction());
            EXPECT_FALSE(c.InEditSession());
            EXPECT_EQ(rs.editMode(), db::EditMode::None);
            EXPECT_EQ(other.send(claimIt), QStringLiteral("ok")) << "the claim ended with the commit";
            EXPECT_EQ(cellOf(c, QStringLiteral("Count"), id).toInt(), 70);
            EXPECT_EQ(count(c), before + (k.withAlongside ? 1 : 0));
        } else {
            try {
                rs.UpdateAndCommit();
                ADD_FAILURE() << "saved over another's change";
            } catch (const db::DbError& e) {
                EXPECT_EQ(e.number(), db::err::RowChanged);
                EXPECT_EQ(e.description().contains(QLatin1String("deleted")), k.meanwhile == Meanwhile::Deleted)
                    << qPrintable(e.description());
            }
            EXPECT_TRUE(c.InTransaction()) << "left open for the caller";
            EXPECT_EQ(rs.editMode(), db::EditMode::InProgress) << "the edit is kept";
            c.RollbackTransaction();
            EXPECT_EQ(count(c), before) << "nothing of the transaction is kept";
            if (k.meanwhile == Meanwhile::Changed)
                EXPECT_EQ(cellOf(c, QStringLiteral("Count"), id).toInt(), 5);
            EXPECT_EQ(c.InEditSession(), k.session) << "the session is kept";
            EXPECT_EQ(other.send(claimIt), QStringLiteral("err busy")) << "the claim is kept";
            rs.CancelUpdate();
            if (k.session)
                c.RollbackTrans();
            EXPECT_EQ(other.send(claimIt), QStringLiteral("ok"));
        }
        // the other process gives back the claim it took to look
        ASSERT_EQ(other.send(QStringLiteral("close")), QStringLiteral("ok"));
        ASSERT_EQ(other.send(QStringLiteral("open")), QStringLiteral("ok"));
    }
}

// A column the engine works out (Recordset::SetOnUpdate) goes in the row's
// own checked UPDATE: another process's change to another column meanwhile
// is kept and seen by it, a change to a column the edit wrote or the row's
// deletion refuses the save with nothing written, as without it.
TEST_P(ServerExchangeTest, AComputedColumnGoesWithTheCheckedRowAsAnotherProcessLeftIt)
{
    db::Connection c;
    c.Open(connectionString());
    makeThings(c);
    Probe other(connectionString());
    ASSERT_EQ(other.send(QStringLiteral("open")), QStringLiteral("ok"));
    const auto money = [](const char* text) { return *db::Currency::parse(QString::fromUtf8(text)); };
    enum class Meanwhile { Nothing, OtherColumn, SameColumn, Deleted };
    const struct {
        const char* name;
        Meanwhile meanwhile;
        const char* amount; // stored afterwards ("" for Null)
    } cases[] = {
        {"nothing meanwhile", Meanwhile::Nothing, "109"},
        {"another column changed meanwhile: merged, seen by the computed one", Meanwhile::OtherColumn, "105"},
        {"the typed column changed meanwhile: refused", Meanwhile::SameColumn, ""},
        {"deleted meanwhile: refused", Meanwhile::Deleted, ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        c.Execute(QStringLiteral("INSERT INTO [Things Table] ([Last Name], [Count]) VALUES ('Fresh', 9)"));
        const qint64 id = c.QueryValue(QStringLiteral("SELECT MAX(ID) FROM [Things Table]")).toLong();
        const QString claimIt = QStringLiteral("claimkey Things Table %1").arg(id);
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM [Things Table] WHERE ID = ?"), c, db::CursorType::Keyset, db::LockType::Optimistic,
                {db::Value(id)});
        c.BeginTrans();
        rs[u"Last Name"] = QStringLiteral("Mine");
        const char* change = k.meanwhile == Meanwhile::OtherColumn  ? "UPDATE [Things Table] SET [Count] = 5 WHERE ID = %1"
                             : k.meanwhile == Meanwhile::SameColumn ? "UPDATE [Things Table] SET [Last Name] = 'Theirs' WHERE ID = %1"
                             : k.meanwhile == Meanwhile::Deleted    ? "DELETE FROM [Things Table] WHERE ID = %1"
                                                                    : nullptr;
        if (change)
            ASSERT_EQ(other.send(QStringLiteral("exec ") + QString::fromUtf8(change).arg(id)), QStringLiteral("ok"));
        const auto save = [&] {
            c.BeginTransaction();
            rs.SetOnUpdate(QStringLiteral("Amount"), QStringLiteral("? + [Count]"), {db::Value(money("100"))});
            c.CommitTransAtCommit();
            rs.UpdateAndCommit();
        };
        if (k.meanwhile == Meanwhile::Nothing || k.meanwhile == Meanwhile::OtherColumn) {
            save();
            EXPECT_FALSE(c.InTransaction());
            EXPECT_FALSE(c.InEditSession());
            EXPECT_EQ(other.send(claimIt), QStringLiteral("ok")) << "the claim ended with the commit";
            EXPECT_EQ(cellOf(c, QStringLiteral("Last Name"), id).toString(), QStringLiteral("Mine"));
            EXPECT_EQ(cellOf(c, QStringLiteral("Count"), id).toInt(), k.meanwhile == Meanwhile::OtherColumn ? 5 : 9);
            EXPECT_EQ(cellOf(c, QStringLiteral("Amount"), id).toCurrency(), money(k.amount));
        } else {
            try {
                save();
                ADD_FAILURE() << "saved over another's change";
            } catch (const db::DbError& e) {
                EXPECT_EQ(e.number(), db::err::RowChanged);
            }
            EXPECT_TRUE(c.InTransaction()) << "left open for the caller";
            EXPECT_EQ(rs.editMode(), db::EditMode::InProgress) << "the edit is kept";
            c.RollbackTransaction();
            EXPECT_EQ(other.send(claimIt), QStringLiteral("err busy")) << "the claim is kept";
            if (k.meanwhile == Meanwhile::SameColumn) {
                EXPECT_EQ(cellOf(c, QStringLiteral("Last Name"), id).toString(), QStringLiteral("Theirs"));
                EXPECT_TRUE(cellOf(c, QStringLiteral("Amount"), id).isNull()) << "the computed column went back with the row";
            }
            rs.CancelUpdate();
            c.RollbackTrans();
        }
        ASSERT_EQ(other.send(QStringLiteral("close")), QStringLiteral("ok"));
        ASSERT_EQ(other.send(QStringLiteral("open")), QStringLiteral("ok"));
    }
}

// Writes sent with a transaction's next exchange: they go with the row's
// update and its COMMIT (one exchange on PostgreSQL), a read inside the
// transaction sees them, one that fails is thrown by the exchange it went
// with and leaves the transaction to the caller, and an update refused
// because another process changed the row meanwhile keeps none of them.
// Outside a transaction such a write runs at once.
TEST_P(ServerExchangeTest, WritesSentWithTheNextExchangeGoWithItOrNotAtAll)
{
    db::Connection c;
    c.Open(connectionString());
    makeThings(c);
    Probe other(connectionString());
    ASSERT_EQ(other.send(QStringLiteral("open")), QStringLiteral("ok"));
    const QString mark = QStringLiteral("UPDATE [Things Table] SET Amount = 7 WHERE ID = ?");
    const QString alongside = QStringLiteral("INSERT INTO [Things Table] ([Last Name]) VALUES ('alongside')");
    const QString tooLong = QStringLiteral("UPDATE [Things Table] SET Code = 'far too long' WHERE ID = ?");
    enum class Then { Saved, ReadInside, FailingWrite, ChangedMeanwhile };
    struct Case {
        const char* name;
        Then then;
        std::int32_t number; // the error thrown
    };
    const Case cases[] = {
        {"saved", Then::Saved, 0},
        {"read inside the transaction", Then::ReadInside, 0},
        {"a write that fails", Then::FailingWrite, db::err::TooLong},
        {"the row changed meanwhile", Then::ChangedMeanwhile, db::err::RowChanged},
    };
    for (int use = 0; use < 2; ++use) // the first use prepares the row's update
        for (const Case& k : cases) {
            SCOPED_TRACE(k.name);
            const qint64 id = k.then == Then::ChangedMeanwhile ? 2 : 1;
            c.Execute(QStringLiteral("UPDATE [Things Table] SET Amount = 0, [Count] = 1 WHERE ID = ?"), {db::Value(id)});
            const int before = count(c);
            db::Recordset rs;
            rs.Open(QStringLiteral("SELECT * FROM [Things Table] WHERE ID = ?"), c, db::CursorType::Keyset, db::LockType::Optimistic,
                    {db::Value(id)});
            rs[u"Count"] = db::Value(70);
            if (k.then == Then::ChangedMeanwhile)
                ASSERT_EQ(other.send(QStringLiteral("exec UPDATE [Things Table] SET [Count] = 5 WHERE ID = %1").arg(id)),
                          QStringLiteral("ok"));
            const quint64 start = roundTrips();
            c.BeginTransaction();
            try {
                c.ExecuteWithNext(mark, {db::Value(id)});
                c.ExecuteWithNext(alongside);
                if (k.then == Then::FailingWrite)
                    c.ExecuteWithNext(tooLong, {db::Value(id)});
                if (k.then == Then::ReadInside) {
                    EXPECT_EQ(cellOf(c, QStringLiteral("Amount"), id).toCurrency(), db::Currency::fromUnits(7 * db::Currency::Scale));
                    EXPECT_EQ(count(c), before + 1);
                    c.RollbackTransaction();
                    rs.CancelUpdate();
                    EXPECT_EQ(count(c), before) << "undone with the transaction";
                    continue;
                }
                rs.UpdateAndCommit();
                EXPECT_EQ(k.number, 0) << "not refused";
                if (!isSqlite() && use == 1)
                    EXPECT_EQ(roundTrips() - start, 1u) << "BEGIN, the two writes, the row, the COMMIT";
            } catch (const db::DbError& e) {
                EXPECT_EQ(e.number(), k.number) << qPrintable(e.description());
                EXPECT_TRUE(c.InTransaction()) << "left to the caller";
                c.RollbackTransaction();
                rs.CancelUpdate();
            }
            EXPECT_FALSE(c.InTransaction());
            db::Connection reader;
            reader.Open(connectionString());
            const bool kept = k.number == 0;
            EXPECT_EQ(cellOf(reader, QStringLiteral("Amount"), id).toCurrency(),
                      db::Currency::fromUnits((kept ? 7 : 0) * db::Currency::Scale));
            EXPECT_EQ(cellOf(reader, QStringLiteral("Count"), id).toInt(), kept ? 70 : k.then == Then::ChangedMeanwhile ? 5 : 1);
            EXPECT_EQ(count(reader), before + (kept ? 1 : 0));
        }
    // outside a transaction: at once
    c.ExecuteWithNext(QStringLiteral("UPDATE [Things Table] SET Amount = 3 WHERE ID = 3"));
    db::Connection reader;
    reader.Open(connectionString());
    EXPECT_EQ(cellOf(reader, QStringLiteral("Amount"), 3).toCurrency(), db::Currency::fromUnits(3 * db::Currency::Scale));
}

// Writes sent with the next exchange are prepared once a session, in the
// exchange that first sends them (the same text twice in it prepared once),
// and run by name afterwards; a text the server will not prepare reports the
// error it reports when run at once, with the writes sent before it kept for
// the caller to commit or roll back.
TEST_P(ServerExchangeTest, WritesSentWithTheNextExchangeArePreparedOnceASession)
{
    db::Connection c;
    c.Open(connectionString());
    makeThings(c);
    const QString add = QStringLiteral("UPDATE [Things Table] SET [Count] = [Count] + ? WHERE ID = ?");
    const QString unknown = QStringLiteral("UPDATE [Things Table] SET [No Such Column] = ? WHERE ID = ?");
    std::int32_t refused = 0;
    try {
        c.Execute(unknown, {db::Value(1), db::Value(1)});
    } catch (const db::DbError& e) {
        refused = e.number();
    }
    ASSERT_NE(refused, 0) << "the text is refused when run at once";
    const QString read = QStringLiteral("SELECT [Count] FROM [Things Table] WHERE ID = 3");
    for (int use = 1; use <= 3; ++use) {
        SCOPED_TRACE(use);
        const bool withRefused = use == 3;
        const quint64 start = roundTrips();
        c.BeginTransaction();
        try {
            c.ExecuteWithNext(add, {db::Value(10), db::Value(1)});
            c.ExecuteWithNext(add, {db::Value(100), db::Value(2)});
            if (withRefused)
                c.ExecuteWithNext(unknown, {db::Value(1), db::Value(1)});
            EXPECT_EQ(c.QueryValue(read).toInt(), 3);
            EXPECT_FALSE(withRefused) << "not refused";
            if (!isSqlite()) {
                EXPECT_EQ(roundTrips() - start, 1u) << "BEGIN, the writes (prepared the first time) and the read";
            }
        } catch (const db::DbError& e) {
            EXPECT_TRUE(withRefused) << qPrintable(e.description());
            EXPECT_EQ(e.number(), refused) << qPrintable(e.description());
            ASSERT_TRUE(c.InTransaction()) << "left to the caller";
            EXPECT_EQ(cellOf(c, QStringLiteral("Count"), 1).toInt(), 31) << "the writes before it ran";
            EXPECT_EQ(cellOf(c, QStringLiteral("Count"), 2).toInt(), 302);
            c.RollbackTransaction();
            continue;
        }
        c.CommitTransaction();
        if (!isSqlite() && use == 2) {
            const db::ResultTable runs = c.Query(QStringLiteral(
                "SELECT generic_plans + custom_plans FROM pg_prepared_statements WHERE statement LIKE 'UPDATE %'"));
            ASSERT_EQ(runs.rows.size(), 1u) << "prepared once";
            EXPECT_EQ(runs.rows[0][0].toInt(), 4) << "each write of both uses run by its name";
        }
    }
    db::Connection reader;
    reader.Open(connectionString());
    EXPECT_EQ(cellOf(reader, QStringLiteral("Count"), 1).toInt(), 21) << "the refused use kept nothing";
    EXPECT_EQ(cellOf(reader, QStringLiteral("Count"), 2).toInt(), 202);
}

// A save whose transaction is one exchange of row updates and deletes goes
// without a savepoint a statement on PostgreSQL; a step of it that fails (a
// write sent with it, one the server will not prepare, the row changed or
// held by another process) leaves the transaction as a savepoint would: the
// writes before it in it for the caller, who rolls back to nothing. A save
// whose transaction began before (a key lock and a read, as a numbering) keeps
// its savepoints; its keyed writes are planned once all the same, and after a
// failure the transaction plans each run again; its read is planned as the
// server chooses, for itself alone. The claims' unlock sent with the COMMIT is
// prepared once a session.
TEST_P(ServerExchangeTest, ASaveOfRowWritesInOneExchangeNeedsNoSavepointAndFailsAsWithThem)
{
    db::layerSettings().busyTimeoutMs = 50;
    db::layerSettings().commandTimeoutSeconds = 1; // a held row is waited for under a second
    db::Connection c;
    c.Open(connectionString());
    makeThings(c);
    Probe other(connectionString());
    ASSERT_EQ(other.send(QStringLiteral("open")), QStringLiteral("ok"));
    const QString unknown = QStringLiteral("UPDATE [Things Table] SET [No Such Column] = ? WHERE ID = ?");
    std::int32_t refused = 0;
    try {
        c.Execute(unknown, {db::Value(1), db::Value(3)});
    } catch (const db::DbError& e) {
        refused = e.number();
    }
    ASSERT_NE(refused, 0);
    const QString mark = QStringLiteral("UPDATE [Things Table] SET Amount = ? WHERE ID = ?");
    const QString unmark = QStringLiteral("DELETE FROM [Things Table] WHERE ID = ? AND [Last Name] = 'none such'");
    const QString tooLong = QStringLiteral("UPDATE [Things Table] SET Code = 'far too long' WHERE ID = ?");
    enum class Then { Saved, WriteFails, WriteRefused, RowChanged, RowHeld };
    struct Case {
        const char* name;
        Then then;
        std::int32_t number; // the error thrown
    };
    const Case cases[] = {
        {"saved", Then::Saved, 0},
        {"a write sent with it fails", Then::WriteFails, db::err::TooLong},
        {"a write the server will not prepare", Then::WriteRefused, refused},
        {"the row changed meanwhile", Then::RowChanged, db::err::RowChanged},
        {"the row held by another process", Then::RowHeld, db::err::Busy},
    };
    const qint64 id = 1, marked = 3;
    const char* const keyed[] = {"WITH corvane_written%", R"(UPDATE "Things Table" SET "Amount" = $1 WHERE "ID" = $2)"};
    auto genericPlans = [&c](const char* text) {
        const db::detail::StatementResult plans = c.backend().run(
            QStringLiteral("SELECT COALESCE(SUM(generic_plans), -1) FROM pg_prepared_statements WHERE statement LIKE $1"),
            {db::Value(text)}, 1);
        return plans.rows.at(0).at(0).toLong();
    };
    for (const bool begun : {false, true})
    for (int use = 0; use < 2; ++use) // the first use prepares the texts
        for (const Case& k : cases) {
            SCOPED_TRACE(testing::Message() << k.name << ", use " << use << (begun ? ", begun before" : ""));
            if (k.then == Then::RowHeld && isSqlite())
                continue; // the file's writer holds every row: the first write waits (ServerExchangeTest above)
            c.Execute(QStringLiteral("UPDATE [Things Table] SET Amount = 0, [Count] = 1 WHERE ID IN (?, ?)"),
                      {db::Value(id), db::Value(marked)});
            db::Recordset rs;
            rs.Open(QStringLiteral("SELECT * FROM [Things Table] WHERE ID = ?"), c, db::CursorType::Keyset,
                    db::LockType::Optimistic, {db::Value(id)});
            rs[u"Count"] = db::Value(70);
            if (k.then == Then::RowChanged)
                ASSERT_EQ(other.send(QStringLiteral("exec UPDATE [Things Table] SET [Count] = 5 WHERE ID = %1").arg(id)),
                          QStringLiteral("ok"));
            if (k.then == Then::RowHeld) {
                ASSERT_EQ(other.send(QStringLiteral("begin")), QStringLiteral("ok"));
                ASSERT_EQ(other.send(QStringLiteral("exec UPDATE [Things Table] SET [Count] = 5 WHERE ID = %1").arg(id)),
                          QStringLiteral("ok"));
            }
            std::vector<long long> plansBefore;
            if (!isSqlite())
                for (const char* text : keyed)
                    plansBefore.push_back(genericPlans(text));
            const quint64 trips = roundTrips(), savepoints = db::layerCounters().savepoints;
            quint64 uncounted = 0; // the checks' own exchanges
            c.BeginTransaction();
            try {
                if (begun) {
                    const QString read = QStringLiteral("SELECT COUNT(*) FROM [Things Table] WHERE ID = ?");
                    c.LockInTransaction(QStringLiteral("numbering"), 7);
                    ASSERT_EQ(c.QueryValue(read, {db::Value(id)}).toInt(), 1);
                    if (!isSqlite()) {
                        const quint64 before = roundTrips();
                        EXPECT_EQ(planSetting(c), QStringLiteral("force_custom_plan")) << "after the read in the transaction";
                        if (k.then == Then::Saved) {
                            // compared for equality, the read comes to keep one plan (the server's choice)
                            for (int run = 0; run < 6; ++run)
                                c.QueryValue(read, {db::Value(id)});
                            EXPECT_GT(genericPlans(R"(SELECT COUNT(*) FROM "Things Table" WHERE "ID" = $1)"), 0);
                            EXPECT_EQ(planSetting(c), QStringLiteral("force_custom_plan"));
                        }
                        uncounted = roundTrips() - before;
                    }
                }
                c.ExecuteWithNext(mark, {db::Value(7), db::Value(marked)});
                c.ExecuteWithNext(unmark, {db::Value(marked)});
                if (k.then == Then::WriteFails)
                    c.ExecuteWithNext(tooLong, {db::Value(marked)});
                if (k.then == Then::WriteRefused)
                    c.ExecuteWithNext(unknown, {db::Value(1), db::Value(marked)});
                rs.UpdateAndCommit();
                EXPECT_EQ(k.number, 0) << "not refused";
                if (!isSqlite() && use == 1) {
                    if (begun) {
                        EXPECT_EQ(roundTrips() - trips - uncounted, 2u)
                            << "BEGIN, the lock and the read; the writes, the row and the COMMIT";
                        EXPECT_GT(db::layerCounters().savepoints - savepoints, 0u);
                    } else {
                        EXPECT_EQ(roundTrips() - trips, 1u) << "BEGIN, the writes, the row and the COMMIT";
                        EXPECT_EQ(db::layerCounters().savepoints - savepoints, 0u);
                    }
                    // the keyed writes, the row's checked UPDATE too, were planned once for every value
                    for (size_t t = 0; t < std::size(keyed); ++t)
                        EXPECT_GT(genericPlans(keyed[t]), plansBefore[t]) << keyed[t];
                    EXPECT_GT(genericPlans("SELECT pg_advisory_unlock(%"), -1) << "the claims' unlock prepared";
                }
            } catch (const db::DbError& e) {
                EXPECT_EQ(e.number(), k.number) << qPrintable(e.description());
                ASSERT_TRUE(c.InTransaction()) << "left to the caller";
                EXPECT_EQ(cellOf(c, QStringLiteral("Amount"), marked).toCurrency(), db::Currency::fromUnits(7 * db::Currency::Scale))
                    << "the writes before the failed one are in the transaction";
                if (!isSqlite())
                    EXPECT_EQ(planSetting(c), QStringLiteral("force_custom_plan")) << "what the transaction runs next";
                c.RollbackTransaction();
                rs.CancelUpdate();
            }
            if (k.then == Then::RowHeld)
                ASSERT_EQ(other.send(QStringLiteral("commit")), QStringLiteral("ok"));
            EXPECT_FALSE(c.InTransaction());
            db::Connection reader;
            reader.Open(connectionString());
            const bool kept = k.number == 0;
            const int count = kept ? 70 : k.then == Then::RowChanged || k.then == Then::RowHeld ? 5 : 1;
            EXPECT_EQ(cellOf(reader, QStringLiteral("Amount"), marked).toCurrency(),
                      db::Currency::fromUnits((kept ? 7 : 0) * db::Currency::Scale));
            EXPECT_EQ(cellOf(reader, QStringLiteral("Count"), id).toInt(), count);
            if (!isSqlite())
                EXPECT_EQ(planSetting(c), QStringLiteral("force_custom_plan"));
        }
}

// A checkout while another session of this program holds the database (so
// nobody holds it exclusively) does not wait for its gate: reads sent ahead
// go behind the gate in its exchange, a statement waits for both. Alone, the
// gate is waited for at the open, as before. A gate refused after all (the
// other session ended on the server and someone took the database
// exclusively) fails the first statement as the open would have failed, and
// that session is not used again.
TEST_P(ServerExchangeTest, ACheckoutBesideAnotherSessionSendsItsGateWithWhatFollows)
{
    if (isSqlite())
        GTEST_SKIP() << "a file database has no gate to exchange";
    {
        db::Connection c;
        c.Open(connectionString());
        makeThings(c);
    }
    const QString nameSql = QStringLiteral("SELECT [Last Name] FROM [Things Table] WHERE [Count] = ?");
    const QString appSql = QStringLiteral("SELECT current_setting('application_name')");
    struct Case {
        const char* name;
        bool beside;
        bool readAhead;
        quint64 atOpen;
        quint64 inAll;
    };
    const Case cases[] = {
        {"alone, a read sent ahead", false, true, 1, 2},
        {"alone, a statement", false, false, 1, 2},
        {"beside another session, a read sent ahead", true, true, 0, 1},
        {"beside another session, a statement", true, false, 0, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        db::Connection other;
        if (k.beside)
            other.Open(connectionString());
        const quint64 start = roundTrips();
        db::Connection c;
        c.Open(connectionString());
        EXPECT_EQ(roundTrips() - start, k.atOpen);
        if (k.readAhead)
            c.ReadAhead({{nameSql, {db::Value(1)}}});
        EXPECT_EQ(c.QueryValue(nameSql, {db::Value(1)}).toString(), QStringLiteral("Smith"));
        EXPECT_EQ(roundTrips() - start, k.inAll);
        EXPECT_FALSE(c.QueryValue(appSql).toString().endsWith(QLatin1String("(idle)"))) << "the gate ran: on the roster";
        EXPECT_EQ(count(c), 3);
    }

    // the gate refused after all
    db::Connection mine;
    mine.Open(connectionString());
    const qint64 pid = mine.QueryValue(QStringLiteral("SELECT pg_backend_pid()")).toLong();
    Probe probe(connectionString());
    ASSERT_EQ(probe.send(QStringLiteral("open")), QStringLiteral("ok"));
    ASSERT_EQ(probe.send(QStringLiteral("exec SELECT pg_terminate_backend(%1)").arg(pid)), QStringLiteral("ok"));
    ASSERT_EQ(probe.send(QStringLiteral("close")), QStringLiteral("ok"));
    ASSERT_EQ(probe.send(QStringLiteral("openx")), QStringLiteral("ok"));
    {
        db::Connection c;
        c.Open(connectionString());
        try {
            c.QueryValue(nameSql, {db::Value(1)});
            ADD_FAILURE() << "read while the database is held exclusively elsewhere";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.number(), db::err::InUse) << e.description().toStdString();
        }
    }
    ASSERT_EQ(probe.send(QStringLiteral("close")), QStringLiteral("ok"));
    db::Connection c;
    c.Open(connectionString());
    EXPECT_EQ(count(c), 3) << "the refused session was not pooled: this one works";
}
