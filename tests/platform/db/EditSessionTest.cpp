/*
 * Exercises the edit session that BeginTrans opens on a connection and CommitTrans or
 * RollbackTrans ends. Its writes reach the database at once and other connections see them, so a
 * rollback has to write old values back instead of cancelling one long database transaction. The
 * tests therefore let a second connection change, lock or claim rows in mid-session, then check
 * which values survive and who may claim a row. Two tests need writers that truly overlap; they
 * run on PostgreSQL only and use advisory locks to fix the order of events.
 */
#include "LayerFixture.h"

#include "platform/db/Backend.h"
#include "platform/db/Error.h"
#include "platform/db/LayerSettings.h"

#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <functional>
#include <thread>

using namespace layertest;

// Adds obstacles that make a delete fail, either in the statement itself or only at its commit.
// They are created straight on the backend in the engine's own SQL, so names are quoted for that
// engine here.
class EditSessionTest : public testenv::EngineTest {
protected:
    // A trigger that refuses to delete the row with this ID.
    void refuseDeleting(db::Connection& c, qint64 id)
    {
        const QString t = db::quoteIdentifier(u"Things Table", engine());
        // For ID 2 this reads OLD."ID" = 2 or its equivalent in the engine's quoting.
        const QString test = QStringLiteral("OLD.") + db::quoteIdentifier(u"ID", engine()) + QStringLiteral(" = ") + QString::number(id);
        // SQLite takes the condition in the trigger's WHEN clause and raises the error in its
        // body; PostgreSQL needs a separate function, so the condition moves in there.
        if (isSqlite()) {
            c.backend().run(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON ") + t + QStringLiteral(" WHEN ") + test
                                + QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'kept'); END"), {}, 0);
            return;
        }
        // RETURN OLD lets the deletes of other rows go through. A BEFORE trigger that returned
        // null would skip them silently.
        c.backend().run(QStringLiteral("CREATE FUNCTION keep() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF ") + test
                            + QStringLiteral(" THEN RAISE EXCEPTION 'kept'; END IF; RETURN OLD; END $$"), {}, 0);
        c.backend().run(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON ") + t + QStringLiteral(" FOR EACH ROW EXECUTE FUNCTION keep()"), {}, 0);
    }
    // A row of another table that refers to this ID, checked only at commit.
    void referToAtCommit(db::Connection& c, qint64 id)
    {
        const auto q = [&](QStringView name) { return db::quoteIdentifier(name, engine()); };
        // SQLite enforces foreign keys per connection, so the connection that later deletes has to
        // be the one passed in.
        if (isSqlite())
            c.backend().run(QStringLiteral("PRAGMA foreign_keys = ON"), {}, 0);
        // Being deferred, the constraint lets the DELETE statement succeed and fails the commit
        // that follows.
        c.backend().run(QStringLiteral("CREATE TABLE Kids (") + q(u"ID") + QStringLiteral(" integer PRIMARY KEY, Parent integer REFERENCES ")
                            + q(u"Things Table") + u'(' + q(u"ID") + QStringLiteral(") DEFERRABLE INITIALLY DEFERRED)"), {}, 0);
        c.backend().run(QStringLiteral("INSERT INTO Kids VALUES (1, ") + QString::number(id) + u')', {}, 0);
    }
};
INSTANTIATE_ENGINE_TESTS(EditSessionTest);

// Mixes recordset edits with plain SQL, so that updates, inserts and deletes made either way are
// covered by one rollback.
TEST_P(EditSessionTest, RollbackPutsBackEveryRowItWrote)
{
    db::Connection c, other;
    c.Open(connectionString());
    makeThings(c);
    other.Open(connectionString());

    c.BeginTrans();
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [Things Table] WHERE ID = 1"), c, db::CursorType::Keyset, db::LockType::Optimistic);
    rs[u"Last Name"] = QStringLiteral("Edited");
    rs.Update();
    rs.AddNew();
    rs[u"Last Name"] = QStringLiteral("Added");
    rs.Update();
    // After Update the recordset stands on the new row. Its ID is noted now because the rollback
    // takes the row away.
    const qint64 added = rs[u"ID"].toLong();
    c.Execute(QStringLiteral("DELETE FROM [things TABLE] WHERE ID = 2")); // any spelling of the name
    c.Execute(QStringLiteral("UPDATE [Things Table] SET [Count] = [Count] + 10, Code = 'x' WHERE ID = 3"));
    // Three rows, plus the one added, minus the one deleted, plus this one: the four that the
    // other connection counts.
    c.Execute(QStringLiteral("INSERT INTO [Things Table] ([Last Name]) VALUES ('Inserted')"));
    // the writes are visible at once
    EXPECT_EQ(other.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Things Table]")).toInt(), 4);
    // meanwhile a batch changes another column of an edited row
    other.Execute(QStringLiteral("UPDATE [Things Table] SET [Count] = 99 WHERE ID = 1"));
    // and the same column of another, which the rollback must keep
    other.Execute(QStringLiteral("UPDATE [Things Table] SET Code = 'y' WHERE ID = 3"));

    // Restoring goes column by column, and only where the value is still the one the session
    // wrote. In row 3 the count is still 13 and returns to 3, but Code now holds 'y' instead of
    // the session's 'x' and is left alone.
    c.RollbackTrans();
    const auto rows = other.Query(QStringLiteral("SELECT ID, [Last Name], [Count], Code FROM [Things Table] ORDER BY ID"));
    ASSERT_EQ(rows.rows.size(), 3u);
    EXPECT_EQ(rows.rows[0][1].toString(), QStringLiteral("Smith"));
    EXPECT_EQ(rows.rows[0][2].toInt(), 99) << "a column the session did not write is kept";
    EXPECT_EQ(rows.rows[1][0].toInt(), 2) << "a deleted row comes back with its ID";
    EXPECT_EQ(rows.rows[1][1].toString(), QStringLiteral("jones"));
    EXPECT_EQ(rows.rows[2][2].toInt(), 3);
    EXPECT_EQ(rows.rows[2][3].toString(), QStringLiteral("y")) << "a column changed by another since is kept";
    // With no matching row QueryValue gives a null value, which shows that the added row is gone.
    EXPECT_TRUE(other.QueryValue(QStringLiteral("SELECT ID FROM [Things Table] WHERE ID = ?"), {db::Value(added)}).isNull());
    EXPECT_FALSE(c.InEditSession());
    // IDs stay unique after the rollback
    c.Execute(QStringLiteral("INSERT INTO [Things Table] ([Last Name]) VALUES ('after')"));
    // The rollback removes rows but does not wind the ID counter back.
    EXPECT_GT(c.QueryValue(QStringLiteral("SELECT ID FROM [Things Table] WHERE [Last Name] = 'after'")).toLong(), added);
}

TEST_P(EditSessionTest, CommitKeepsTheWrites)
{
    db::Connection c;
    c.Open(connectionString());
    makeThings(c);
    c.BeginTrans();
    c.Execute(QStringLiteral("UPDATE [Things Table] SET [Last Name] = 'Kept' WHERE ID = 1"));
    c.CommitTrans();
    // The commit has dropped the old values, so this call must change nothing and must not throw.
    c.RollbackTrans(); // nothing left to undo
    EXPECT_EQ(cellOf(c, QStringLiteral("Last Name"), 1).toString(), QStringLiteral("Kept"));
}

// A delete that the engine refuses must not be remembered as done. Otherwise the rollback would
// try to bring back row 2, which never left the table.
TEST_P(EditSessionTest, AFailedDeleteLeavesNothingToPutBack)
{
    db::Connection c;
    c.Open(connectionString());
    makeThings(c);
    refuseDeleting(c, 2);
    c.BeginTrans();
    c.Execute(QStringLiteral("UPDATE [Things Table] SET [Last Name] = 'Edited' WHERE ID = 1"));
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [Things Table] WHERE ID = 2"), c, db::CursorType::Keyset, db::LockType::Optimistic);
    // The same refusal is met twice, through the recordset and through SQL.
    EXPECT_THROW(rs.Delete(), db::DbError);
    EXPECT_THROW(c.Execute(QStringLiteral("DELETE FROM [Things Table] WHERE ID = 2")), db::DbError);
    c.RollbackTrans();
    // The earlier, successful edit must still be undone despite the failures after it.
    EXPECT_EQ(cellOf(c, QStringLiteral("Last Name"), 1).toString(), QStringLiteral("Smith"));
    EXPECT_EQ(cellOf(c, QStringLiteral("Last Name"), 2).toString(), QStringLiteral("jones"));
}

// Here the delete statement succeeds and its commit is what fails, so noting the deleted row once
// the statement has run would be too early.
TEST_P(EditSessionTest, AWriteWhoseCommitFailsLeavesNothingToPutBack)
{
    db::Connection c;
    c.Open(connectionString());
    makeThings(c);
    referToAtCommit(c, 2);
    c.BeginTrans();
    c.Execute(QStringLiteral("UPDATE [Things Table] SET [Last Name] = 'Edited' WHERE ID = 1"));
    EXPECT_THROW(c.Execute(QStringLiteral("DELETE FROM [Things Table] WHERE ID = 2")), db::DbError);
    // Checked before the rollback: the failed commit alone must have left the row in place.
    EXPECT_EQ(cellOf(c, QStringLiteral("Last Name"), 2).toString(), QStringLiteral("jones"));
    c.RollbackTrans();
    EXPECT_EQ(cellOf(c, QStringLiteral("Last Name"), 1).toString(), QStringLiteral("Smith"));
    EXPECT_EQ(cellOf(c, QStringLiteral("Last Name"), 2).toString(), QStringLiteral("jones"));
}

// Two inserts overlap in time. If the session took every row that appeared during its own insert
// for its own, the rollback would delete the other's row as well.
TEST_P(EditSessionTest, RollbackKeepsARowAnotherAddedMeanwhile)
{
    if (isSqlite())
        GTEST_SKIP() << "writers take turns on the file";
    db::Connection c;
    c.Open(connectionString());
    makeThings(c);
    // another session holds the session's insert in a trigger until it has added its own row
    auto other = db::detail::openPostgres(c.info());
    // This backend is opened below the Connection layer, so it is given a shared state of its own.
    other->setShared(std::make_shared<db::detail::SharedDatabase>());
    // A session-level lock: it outlives this statement and lasts until the explicit unlock below.
    other->run(QStringLiteral("SELECT pg_advisory_lock(4242)"), {}, 0);
    // The shared request waits as long as another session holds the exclusive lock, and it is
    // released with the inserting transaction.
    c.backend().run(QStringLiteral("CREATE FUNCTION hold() RETURNS trigger LANGUAGE plpgsql AS "
                                   "$$ BEGIN PERFORM pg_advisory_xact_lock_shared(4242); RETURN NEW; END $$"), {}, 0);
    c.backend().run(QStringLiteral("CREATE TRIGGER hold BEFORE INSERT ON \"Things Table\" FOR EACH ROW EXECUTE FUNCTION hold()"), {}, 0);
    c.BeginTrans();
    std::atomic<bool> inserted = false;
    // The insert blocks in the trigger, so it needs its own thread. An exception leaving the
    // thread would end the whole program; it is swallowed, and the flag stays false for the check
    // after the join.
    std::thread session([&] {
        try {
            c.Execute(QStringLiteral("INSERT INTO [Things Table] ([Last Name]) VALUES ('mine')"));
            inserted = true;
        } catch (...) {
        }
    });
    QElapsedTimer t;
    // Waits until some advisory lock request is queued, which shows that the session's insert is
    // under way. After ten seconds it goes on regardless, so the test cannot hang here.
    t.start();
    while (other->run(QStringLiteral("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND NOT granted"), {}, 0)
               .rows.at(0).at(0).toInt() == 0
           && t.elapsed() < 10000)
        QThread::msleep(20);
    // Fires the same trigger but does not wait, because PostgreSQL grants an advisory lock again
    // to the session that already holds it.
    other->run(QStringLiteral("INSERT INTO \"Things Table\" (\"Last Name\") VALUES ('theirs')"), {}, 0);
    other->run(QStringLiteral("SELECT pg_advisory_unlock(4242)"), {}, 0);
    // The thread uses c, so it must have finished before c is used here again.
    session.join();
    ASSERT_TRUE(inserted);
    c.RollbackTrans();
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Things Table] WHERE [Last Name] = 'theirs'")).toInt(), 1);
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Things Table] WHERE [Last Name] = 'mine'")).toInt(), 0);
}

TEST_P(EditSessionTest, ARollbackThatMeetsABusyDatabaseKeepsWhatItMustPutBack)
{
    // a held lock answers busy quickly
    db::layerSettings().busyTimeoutMs = 50;
    db::layerSettings().commandTimeoutSeconds = 1;
    db::Connection c, other;
    c.Open(connectionString());
    makeThings(c);
    c.BeginTrans();
    c.Execute(QStringLiteral("UPDATE [Things Table] SET [Last Name] = 'Cancelled' WHERE ID = 1"));
    // another is in the middle of writing the same row (the file, on SQLite)
    other.Open(connectionString());
    // A real database transaction, unlike BeginTrans: its write stays uncommitted and keeps its
    // lock until RollbackTransaction.
    other.BeginTransaction();
    // Writes a column the session never touched. The lock alone is what stands in the way, not a
    // conflict of values.
    other.Execute(QStringLiteral("UPDATE [Things Table] SET Notes = 'held' WHERE ID = 1"));
    try {
        c.RollbackTrans();
        ADD_FAILURE() << "restored through another's lock";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.isBusy()) << e.description().toStdString();
    }
    // A failed rollback must leave the session open with its old values and claims. Were it closed
    // here, row 1 would keep 'Cancelled' for good.
    EXPECT_TRUE(c.InEditSession());
    EXPECT_FALSE(other.TryClaim(QStringLiteral("Things Table"), 1)) << "the row stays claimed";
    // Takes back the uncommitted note and frees the lock, which the second attempt needs.
    other.RollbackTransaction();
    // tried again once the database is free, it puts the row back
    c.RollbackTrans();
    EXPECT_FALSE(c.InEditSession());
    EXPECT_EQ(cellOf(other, QStringLiteral("Last Name"), 1).toString(), QStringLiteral("Smith"));
    EXPECT_TRUE(other.TryClaim(QStringLiteral("Things Table"), 1));
}

TEST_P(EditSessionTest, RowsItWroteStayClaimedUntilTheSessionEnds)
{
    db::Connection c, other;
    c.Open(connectionString());
    makeThings(c);
    other.Open(connectionString());
    // Gives a successful claim back at once, so that the probe itself does not keep the row from
    // the session in the next round.
    const auto claimable = [&](qint64 id) {
        const bool free = other.TryClaim(QStringLiteral("Things Table"), id);
        if (free)
            other.ReleaseClaim(QStringLiteral("Things Table"), id);
        return free;
    };
    // Rollback comes first so that the commit round starts from the original values; 'Mine' at the
    // end can then come only from the commit.
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "commit" : "rollback");
        c.BeginTrans();
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM [Things Table] WHERE ID = 1"), c, db::CursorType::Keyset, db::LockType::Optimistic);
        rs[u"Last Name"] = QStringLiteral("Mine");
        rs.Update();
        c.Execute(QStringLiteral("UPDATE [Things Table] SET Code = 'x' WHERE ID = 2"));
        c.Execute(QStringLiteral("INSERT INTO [Things Table] ([Last Name]) VALUES ('added')"));
        // Nobody else inserts here, so the highest ID is that of the row just added.
        const qint64 added = c.QueryValue(QStringLiteral("SELECT max(ID) FROM [Things Table]")).toLong();
        // nobody else can change them meanwhile, through a recordset or a claim
        db::Recordset theirs;
        theirs.Open(QStringLiteral("SELECT * FROM [Things Table] WHERE ID = 1"), other, db::CursorType::Keyset, db::LockType::Optimistic);
        try {
            // The claim is taken when a field is first assigned, so the refusal comes here and not
            // at an Update.
            theirs[u"Last Name"] = QStringLiteral("Theirs");
            ADD_FAILURE() << "another claimed a row written but not committed";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.number(), db::err::ClaimedElsewhere);
        }
        theirs.Close();
        for (const qint64 id : {qint64(1), qint64(2), added})
            EXPECT_FALSE(claimable(id)) << id;
        // Row 3 was not written, so it must stay free: claims are held per row, not on the whole
        // table.
        EXPECT_TRUE(claimable(3));
        if (commit)
            c.CommitTrans();
        else
            c.RollbackTrans();
        // After the rollback the added row no longer exists, yet its ID must be claimable. A claim
        // left behind would show up here.
        for (const qint64 id : {qint64(1), qint64(2), added})
            EXPECT_TRUE(claimable(id)) << id;
        rs.Close();
    }
    EXPECT_EQ(cellOf(other, QStringLiteral("Last Name"), 1).toString(), QStringLiteral("Mine"));
}

// Two sessions wrote the same row; their rollbacks run at once. Each row is
// put back whole: never one session's counter with another's note.
TEST_P(EditSessionTest, ConcurrentRollbacksRestoreARowWhole)
{
    if (isSqlite())
        GTEST_SKIP() << "writers take turns on the file";
    db::Connection c, a, b;
    c.Open(connectionString());
    makeThings(c);
    a.Open(connectionString());
    b.Open(connectionString());
    a.BeginTrans();
    // Row 1 starts as 1 with a null note. Both columns are written so that a half-restored row can
    // be recognised.
    a.Execute(QStringLiteral("UPDATE [Things Table] SET [Count] = 10, Notes = 'a' WHERE ID = 1"));
    b.BeginTrans();
    // Plain SQL is not stopped by a's claim on the row. The row now holds 20/b, while what b found
    // and may put back is 10/a.
    b.Execute(QStringLiteral("UPDATE [Things Table] SET [Count] = 20, Notes = 'b' WHERE ID = 1"));

    // a's rollback stops after its first statement until the test lets it go on
    auto holder = db::detail::openPostgres(c.info());
    holder->setShared(std::make_shared<db::detail::SharedDatabase>());
    holder->run(QStringLiteral("SELECT pg_advisory_lock(4243)"), {}, 0);
    // The process IDs are fetched before the rollbacks start, since both connections are then busy
    // in their threads. They let the trigger pick out a, and let the test see who is waiting.
    const qint64 pidA = a.QueryValue(QStringLiteral("SELECT pg_backend_pid()")).toLong();
    const qint64 pidB = b.QueryValue(QStringLiteral("SELECT pg_backend_pid()")).toLong();
    // Only a's process stops, and the wait ends when the holder unlocks. The result of an AFTER
    // trigger is ignored, so it returns null.
    c.backend().run(QStringLiteral("CREATE FUNCTION pause_a() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF pg_backend_pid() = %1 "
                                   "THEN PERFORM pg_advisory_xact_lock_shared(4243); END IF; RETURN NULL; END $$")
                        .arg(pidA),
                    {}, 0);
    // Created after both sessions have written, so only the rollbacks meet it. A statement trigger
    // fires even when an update matches no row, so a stops whether or not its values still stand.
    c.backend().run(QStringLiteral("CREATE TRIGGER pause_a AFTER UPDATE ON \"Things Table\" FOR EACH STATEMENT EXECUTE FUNCTION pause_a()"),
                    {}, 0);
    // The type "Lock" covers advisory locks and row locks alike, so the same test serves for a in
    // the trigger and for b behind a's row.
    const auto waiting = [&](qint64 pid, const char* type) {
        return holder->run(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = $1 AND wait_event_type = $2"),
                           {db::Value(pid), db::Value(QString::fromUtf8(type))}, 2)
                   .rows.at(0).at(0).toInt() > 0;
    };
    // Polls for at most a minute and then returns anyway, leaving the checks at the end to decide.
    const auto until = [](const std::function<bool()>& done) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < 60000)
            QThread::msleep(10);
    };
    std::atomic<bool> aDone = false, bDone = false;
    std::thread rollA([&] {
        try {
            a.RollbackTrans();
        } catch (...) {
        }
        // Set after a failure too, or the wait below would run its full minute.
        aDone = true;
    });
    // Only once a is stopped, or has already finished, may b start; otherwise the two rollbacks
    // might not overlap.
    until([&] { return aDone || waiting(pidA, "Lock"); });
    // b's rollback runs while a's is half-way (or waits for a's row)
    std::thread rollB([&] {
        try {
            b.RollbackTrans();
        } catch (...) {
        }
        bDone = true;
    });
    until([&] { return bDone || waiting(pidB, "Lock"); });
    // Comes after b has finished or is blocked, so b has had its chance to slip in between a's
    // statements.
    holder->run(QStringLiteral("SELECT pg_advisory_unlock(4243)"), {}, 0);
    rollA.join();
    rollB.join();
    // Exceptions were swallowed in the threads; a rollback that failed would show here as a
    // session still open.
    EXPECT_FALSE(a.InEditSession());
    EXPECT_FALSE(b.InEditSession());
    const auto row = c.Query(QStringLiteral("SELECT [Count], Notes FROM [Things Table] WHERE ID = 1"));
    const qint64 count = row.rows.at(0).at(0).toLong();
    // A null note gets a visible text, so that it differs from an empty one in the comparison.
    const QString note = row.rows.at(0).at(1).isNull() ? QStringLiteral("(null)") : row.rows.at(0).at(1).toString();
    const QString pair = QString::number(count) + u'/' + note;
    // Each order of the rollbacks may end differently, so any pair that once stood in the row is
    // accepted: the original, a's or b's. A mix such as 1/b or 10/(null) means that the columns
    // were restored separately.
    EXPECT_TRUE(pair == QLatin1String("1/(null)") || pair == QLatin1String("10/a") || pair == QLatin1String("20/b")) << pair.toStdString();
}
