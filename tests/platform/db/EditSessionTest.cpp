#include "LayerFixture.h"

#include "platform/db/Backend.h"
#include "platform/db/Error.h"

#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <thread>

using namespace layertest;

class EditSessionTest : public testenv::EngineTest {
protected:
    // A trigger that refuses to delete the row with this ID.
    void refuseDeleting(db::Connection& c, qint64 id)
    {
        const QString t = db::quoteIdentifier(u"Things Table", engine());
        const QString test = QStringLiteral("OLD.") + db::quoteIdentifier(u"ID", engine()) + QStringLiteral(" = ") + QString::number(id);
        if (isSqlite()) {
            c.backend().run(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON ") + t + QStringLiteral(" WHEN ") + test
                                + QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'kept'); END"), {}, 0);
            return;
        }
        c.backend().run(QStringLiteral("CREATE FUNCTION keep() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF ") + test
                            + QStringLiteral(" THEN RAISE EXCEPTION 'kept'; END IF; RETURN OLD; END $$"), {}, 0);
        c.backend().run(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON ") + t + QStringLiteral(" FOR EACH ROW EXECUTE FUNCTION keep()"), {}, 0);
    }
    // A row of another table that refers to this ID, checked only at commit.
    void referToAtCommit(db::Connection& c, qint64 id)
    {
        const auto q = [&](QStringView name) { return db::quoteIdentifier(name, engine()); };
        if (isSqlite())
            c.backend().run(QStringLiteral("PRAGMA foreign_keys = ON"), {}, 0);
        c.backend().run(QStringLiteral("CREATE TABLE Kids (") + q(u"ID") + QStringLiteral(" integer PRIMARY KEY, Parent integer REFERENCES ")
                            + q(u"Things Table") + u'(' + q(u"ID") + QStringLiteral(") DEFERRABLE INITIALLY DEFERRED)"), {}, 0);
        c.backend().run(QStringLiteral("INSERT INTO Kids VALUES (1, ") + QString::number(id) + u')', {}, 0);
    }
};
INSTANTIATE_ENGINE_TESTS(EditSessionTest);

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
    const qint64 added = rs[u"ID"].toLong();
    c.Execute(QStringLiteral("DELETE FROM [things TABLE] WHERE ID = 2")); // any spelling of the name
    c.Execute(QStringLiteral("UPDATE [Things Table] SET [Count] = [Count] + 10, Code = 'x' WHERE ID = 3"));
    c.Execute(QStringLiteral("INSERT INTO [Things Table] ([Last Name]) VALUES ('Inserted')"));
    // the writes are visible at once
    EXPECT_EQ(other.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Things Table]")).toInt(), 4);
    // meanwhile a batch changes another column of an edited row
    other.Execute(QStringLiteral("UPDATE [Things Table] SET [Count] = 99 WHERE ID = 1"));
    // and the same column of another, which the rollback must keep
    other.Execute(QStringLiteral("UPDATE [Things Table] SET Code = 'y' WHERE ID = 3"));

    c.RollbackTrans();
    const auto rows = other.Query(QStringLiteral("SELECT ID, [Last Name], [Count], Code FROM [Things Table] ORDER BY ID"));
    ASSERT_EQ(rows.rows.size(), 3u);
    EXPECT_EQ(rows.rows[0][1].toString(), QStringLiteral("Smith"));
    EXPECT_EQ(rows.rows[0][2].toInt(), 99) << "a column the session did not write is kept";
    EXPECT_EQ(rows.rows[1][0].toInt(), 2) << "a deleted row comes back with its ID";
    EXPECT_EQ(rows.rows[1][1].toString(), QStringLiteral("jones"));
    EXPECT_EQ(rows.rows[2][2].toInt(), 3);
    EXPECT_EQ(rows.rows[2][3].toString(), QStringLiteral("y")) << "a column changed by another since is kept";
    EXPECT_TRUE(other.QueryValue(QStringLiteral("SELECT ID FROM [Things Table] WHERE ID = ?"), {db::Value(added)}).isNull());
    EXPECT_FALSE(c.InEditSession());
    // IDs stay unique after the rollback
    c.Execute(QStringLiteral("INSERT INTO [Things Table] ([Last Name]) VALUES ('after')"));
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
    c.RollbackTrans(); // nothing left to undo
    EXPECT_EQ(cellOf(c, QStringLiteral("Last Name"), 1).toString(), QStringLiteral("Kept"));
}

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
    EXPECT_THROW(rs.Delete(), db::DbError);
    EXPECT_THROW(c.Execute(QStringLiteral("DELETE FROM [Things Table] WHERE ID = 2")), db::DbError);
    c.RollbackTrans();
    EXPECT_EQ(cellOf(c, QStringLiteral("Last Name"), 1).toString(), QStringLiteral("Smith"));
    EXPECT_EQ(cellOf(c, QStringLiteral("Last Name"), 2).toString(), QStringLiteral("jones"));
}

TEST_P(EditSessionTest, AWriteWhoseCommitFailsLeavesNothingToPutBack)
{
    db::Connection c;
    c.Open(connectionString());
    makeThings(c);
    referToAtCommit(c, 2);
    c.BeginTrans();
    c.Execute(QStringLiteral("UPDATE [Things Table] SET [Last Name] = 'Edited' WHERE ID = 1"));
    EXPECT_THROW(c.Execute(QStringLiteral("DELETE FROM [Things Table] WHERE ID = 2")), db::DbError);
    EXPECT_EQ(cellOf(c, QStringLiteral("Last Name"), 2).toString(), QStringLiteral("jones"));
    c.RollbackTrans();
    EXPECT_EQ(cellOf(c, QStringLiteral("Last Name"), 1).toString(), QStringLiteral("Smith"));
    EXPECT_EQ(cellOf(c, QStringLiteral("Last Name"), 2).toString(), QStringLiteral("jones"));
}

TEST_P(EditSessionTest, RollbackKeepsARowAnotherAddedMeanwhile)
{
    if (isSqlite())
        GTEST_SKIP() << "writers take turns on the file";
    db::Connection c;
    c.Open(connectionString());
    makeThings(c);
    // another session holds the session's insert in a trigger until it has added its own row
    auto other = db::detail::openPostgres(c.info());
    other->setShared(std::make_shared<db::detail::SharedDatabase>());
    other->run(QStringLiteral("SELECT pg_advisory_lock(4242)"), {}, 0);
    c.backend().run(QStringLiteral("CREATE FUNCTION hold() RETURNS trigger LANGUAGE plpgsql AS "
                                   "$$ BEGIN PERFORM pg_advisory_xact_lock_shared(4242); RETURN NEW; END $$"), {}, 0);
    c.backend().run(QStringLiteral("CREATE TRIGGER hold BEFORE INSERT ON \"Things Table\" FOR EACH ROW EXECUTE FUNCTION hold()"), {}, 0);
    c.BeginTrans();
    std::atomic<bool> inserted = false;
    std::thread session([&] {
        try {
            c.Execute(QStringLiteral("INSERT INTO [Things Table] ([Last Name]) VALUES ('mine')"));
            inserted = true;
        } catch (...) {
        }
    });
    QElapsedTimer t;
    t.start();
    while (other->run(QStringLiteral("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND NOT granted"), {}, 0)
               .rows.at(0).at(0).toInt() == 0
           && t.elapsed() < 10000)
        QThread::msleep(20);
    other->run(QStringLiteral("INSERT INTO \"Things Table\" (\"Last Name\") VALUES ('theirs')"), {}, 0);
    other->run(QStringLiteral("SELECT pg_advisory_unlock(4242)"), {}, 0);
    session.join();
    ASSERT_TRUE(inserted);
    c.RollbackTrans();
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Things Table] WHERE [Last Name] = 'theirs'")).toInt(), 1);
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Things Table] WHERE [Last Name] = 'mine'")).toInt(), 0);
}
