#include "LayerFixture.h"
#include "Probe.h"

#include "platform/db/Error.h"

#include <QElapsedTimer>
#include <QThread>

using namespace layertest;

class ClaimTest : public testenv::EngineTest {
protected:
    // Tries to claim a row by writing a field back; the error number, 0 when claimed.
    static int tryClaim(db::Recordset& rs)
    {
        try {
            rs[u"Last Name"] = rs[u"Last Name"].value();
            return 0;
        } catch (const db::DbError& e) {
            return e.number();
        }
    }
    void openRow(db::Connection& c, db::Recordset& rs, int id)
    {
        rs.Open(QStringLiteral("SELECT * FROM [Things Table] WHERE ID = ?"), c, db::CursorType::Keyset, db::LockType::Pessimistic,
                {db::Value(id)});
    }
};
INSTANTIATE_ENGINE_TESTS(ClaimTest);

TEST_P(ClaimTest, BusyElsewhereWhileAnotherProcessEditsThenClaimed)
{
    db::Connection c;
    c.Open(connectionString());
    makeThings(c);
    Probe other(connectionString());
    ASSERT_EQ(other.send(QStringLiteral("open")), QStringLiteral("ok"));
    ASSERT_EQ(other.send(QStringLiteral("claim 1")), QStringLiteral("ok"));

    db::Recordset rs;
    openRow(c, rs, 1);
    EXPECT_EQ(tryClaim(rs), db::err::ClaimedElsewhere);
    EXPECT_EQ(rs.editMode(), db::EditMode::None);
    // another row and the same row's other connection in this process are independent
    db::Recordset row2;
    openRow(c, row2, 2);
    EXPECT_EQ(tryClaim(row2), 0);

    ASSERT_EQ(other.send(QStringLiteral("cancel")), QStringLiteral("ok"));
    EXPECT_EQ(tryClaim(rs), 0);
    // now the probe is the one refused
    EXPECT_TRUE(other.send(QStringLiteral("claim 1")).startsWith(QStringLiteral("err %1").arg(db::err::ClaimedElsewhere)));
    rs.Update();
    EXPECT_EQ(other.send(QStringLiteral("claim 1")), QStringLiteral("ok"));
}

TEST_P(ClaimTest, AClaimEndsWhenItsProcessDies)
{
    db::Connection c;
    c.Open(connectionString());
    makeThings(c);
    Probe other(connectionString());
    ASSERT_EQ(other.send(QStringLiteral("open")), QStringLiteral("ok"));
    ASSERT_EQ(other.send(QStringLiteral("claim 1")), QStringLiteral("ok"));
    db::Recordset rs;
    openRow(c, rs, 1);
    ASSERT_EQ(tryClaim(rs), db::err::ClaimedElsewhere);
    other.kill();
    // the server notices a dead client a moment later
    QElapsedTimer t;
    t.start();
    int answer = -1;
    while ((answer = tryClaim(rs)) != 0 && t.elapsed() < 10000)
        QThread::msleep(50);
    EXPECT_EQ(answer, 0);
}

TEST_P(ClaimTest, DeletingAClaimedRowIsLocked)
{
    db::Connection c;
    c.Open(connectionString());
    makeThings(c);
    Probe other(connectionString());
    ASSERT_EQ(other.send(QStringLiteral("open")), QStringLiteral("ok"));
    ASSERT_EQ(other.send(QStringLiteral("claim 3")), QStringLiteral("ok"));
    db::Recordset rs;
    openRow(c, rs, 3);
    try {
        rs.Delete();
        ADD_FAILURE() << "deleted a row another is editing";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.number(), db::err::Busy);
    }
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Things Table]")).toInt(), 3);
    ASSERT_EQ(other.send(QStringLiteral("close")), QStringLiteral("ok"));
    rs.Delete();
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Things Table]")).toInt(), 2);
}
