/*
 * Checks how a claim on a row keeps other connections off it, between two processes and between
 * connections of one process. Each test has its own connection make the table, then a second
 * process, driven by text commands through the probe, open the same database and claim a row. The
 * test then edits, deletes or lists claimed rows from its own side and has the probe let go in
 * some way. Commands and answers alternate, so each step on one side is finished before the other
 * side acts.
 */
#include "LayerFixture.h"
#include "Probe.h"

#include "platform/db/Error.h"

#include <QElapsedTimer>
#include <QThread>

#include <optional>

using namespace layertest;

class ClaimTest : public testenv::EngineTest {
protected:
    // Tries to claim a row by writing a field back; the error number, 0 when claimed.
    static int tryClaim(db::Recordset& rs)
    {
        try {
            // With the pessimistic lock of openRow the assignment itself takes the claim, before
            // any Update. The value stays the same, and on success the edit is left open, so the
            // claim lasts beyond this call.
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
    // Makes the things table on c and lets the second process claim row id.
    ::testing::AssertionResult claimedElsewhere(db::Connection& c, int id)
    {
        c.Open(connectionString());
        makeThings(c);
        other_.emplace(connectionString());
        // The probe must open before it can claim; the first answer other than ok stops the loop
        // and becomes the failure text.
        for (const QString& command : {QStringLiteral("open"), QStringLiteral("claim %1").arg(id)}) {
            const QString answer = other_->send(command);
            if (answer != u"ok")
                return ::testing::AssertionFailure() << qPrintable(command) << ": " << qPrintable(answer);
        }
        return ::testing::AssertionSuccess();
    }
    void TearDown() override
    {
        // Left to the fixture's destructor, the probe would outlive the base class's teardown.
        other_.reset();
        testenv::EngineTest::TearDown();
    }

    // Empty until claimedElsewhere fills it, so tests dereference it only after that call has
    // succeeded.
    std::optional<Probe> other_;
};
INSTANTIATE_ENGINE_TESTS(ClaimTest);

TEST_P(ClaimTest, BusyElsewhereWhileAnotherProcessEditsThenClaimed)
{
    db::Connection c;
    ASSERT_TRUE(claimedElsewhere(c, 1));
    Probe& other = *other_;

    db::Recordset rs;
    openRow(c, rs, 1);
    EXPECT_EQ(tryClaim(rs), db::err::ClaimedElsewhere);
    // A refused claim leaves no edit begun, which lets the same recordset try again below.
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
    ASSERT_TRUE(claimedElsewhere(c, 1));
    Probe& other = *other_;
    db::Recordset rs;
    openRow(c, rs, 1);
    ASSERT_EQ(tryClaim(rs), db::err::ClaimedElsewhere);
    other.kill();
    // the server notices a dead client a moment later
    QElapsedTimer t;
    t.start();
    int answer = -1;
    // Any error number counts as not yet; after about ten seconds the last one stays in answer and
    // fails the check below.
    while ((answer = tryClaim(rs)) != 0 && t.elapsed() < 10000)
        QThread::msleep(50);
    EXPECT_EQ(answer, 0);
}

TEST_P(ClaimTest, DeletingAClaimedRowIsLocked)
{
    db::Connection c;
    ASSERT_TRUE(claimedElsewhere(c, 3));
    Probe& other = *other_;
    db::Recordset rs;
    openRow(c, rs, 3);
    try {
        rs.Delete();
        ADD_FAILURE() << "deleted a row another is editing";
    } catch (const db::DbError& e) {
        // A delete is refused as Busy, where an edit of the same row gives ClaimedElsewhere.
        EXPECT_EQ(e.number(), db::err::Busy);
    }
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Things Table]")).toInt(), 3);
    ASSERT_EQ(other.send(QStringLiteral("close")), QStringLiteral("ok"));
    rs.Delete();
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Things Table]")).toInt(), 2);
}

TEST_P(ClaimTest, ClaimedElsewhereNamesTheRowsOtherConnectionsHoldAndNotOurOwn)
{
    db::Connection c;
    ASSERT_TRUE(claimedElsewhere(c, 1)); // another process edits row 1
    db::Connection sameProcess;
    sameProcess.Open(connectionString());
    ASSERT_TRUE(sameProcess.TryClaim(QStringLiteral("Things Table"), 3));
    ASSERT_TRUE(c.TryClaim(QStringLiteral("Things Table"), 2)); // our own
    ASSERT_TRUE(c.TryClaim(QStringLiteral("Other Table"), 4)); // another table's key

    const std::vector<qint64> ids{1, 2, 3, 4, 5};
    // Of the five ids, 2 is c's own, 4 is claimed only under another table and 5 by nobody, which
    // leaves 1 and 3.
    EXPECT_EQ(c.ClaimedElsewhere(QStringLiteral("[things table]"), ids), (std::vector<qint64>{1, 3}))
        << "the table's name folded as a claim folds it";
    EXPECT_EQ(sameProcess.ClaimedElsewhere(QStringLiteral("Things Table"), ids), (std::vector<qint64>{1, 2}));
    EXPECT_TRUE(c.ClaimedElsewhere(QStringLiteral("Things Table"), {}).empty());

    ASSERT_EQ(other_->send(QStringLiteral("cancel")), QStringLiteral("ok"));
    sameProcess.ReleaseClaim(QStringLiteral("Things Table"), 3);
    // c still holds row 2 here, and its own claim stays out of the list.
    EXPECT_TRUE(c.ClaimedElsewhere(QStringLiteral("Things Table"), ids).empty());
    // a key claimed by the probe's own call
    ASSERT_EQ(other_->send(QStringLiteral("claimkey Receipts 7")), QStringLiteral("ok"));
    EXPECT_EQ(c.ClaimedElsewhere(QStringLiteral("Receipts"), {6, 7}), (std::vector<qint64>{7}));
}
