/*
 * Exercises the record update, delete, claim and add functions while a second connection or a
 * probe process holds the same row. The tests put a recordset on a row of Skills, script the
 * answers to the message boxes, call the function and then compare its result with the stored row.
 * The clock's sleep observer links the two sides: it records the waits in a list and can run a
 * callback that releases the competing lock at a chosen wait. Every test builds on the rows and
 * the open connection that SetUp leaves behind.
 */
#include "core/RecordLocks.h"
#include "core/RowWrites.h"

#include "CoreDbTest.h"
#include "support/ScriptedBoxes.h"

#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"

namespace {

using coretest::CoreDbTest;
using coretest::CoreProbe;

// Fixture that starts each test with Painting as skill 1, Roofing as skill 2 and an open
// connection. The tests use these IDs and the count of two as literals.
class RowWritesTest : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        // a held write lock answers busy quickly
        db::layerSettings().busyTimeoutMs = 50;
        db::layerSettings().commandTimeoutSeconds = 1;
        makeTables({"Skills", "CV_Lock_Queue"});
        // The order of these two inserts decides the IDs: Painting gets 1 and Roofing gets 2.
        exec(QStringLiteral("INSERT INTO Skills (Description) VALUES ('Painting')"));
        exec(QStringLiteral("INSERT INTO Skills (Description) VALUES ('Roofing')"));
        // The wait is stored before the callback runs, so onWait gets 1 for the first wait. It
        // stays empty in tests that need no callback, and calling an empty std::function would
        // throw, hence the check.
        platform::clock().setSleepObserver([this](int ms) {
            waits.push_back(ms);
            if (onWait)
                onWait(int(waits.size()));
        });
        conn.Open(connectionString());
    }
    void openSkill(db::Recordset& rs, int id)
    {
        // The recordset must be updatable, because the tests edit and delete through it. The
        // read-only case opens its own.
        rs.Open(QStringLiteral("SELECT * FROM Skills WHERE ID = ?"), conn, db::CursorType::Keyset, db::LockType::Pessimistic, {db::Value(id)});
    }
    // Runs a query of its own, so it answers what is stored and not the pending value in a
    // recordset under test.
    QString description(int id) { return value(QStringLiteral("SELECT Description FROM Skills WHERE ID = ?"), {db::Value(id)}).toString(); }
    int skillCount() { return value(QStringLiteral("SELECT COUNT(*) FROM Skills")).toInt(); }

    // Another connection in the middle of writing skill 1.
    struct Writer {
        db::Connection c;
        // The uncommitted UPDATE keeps the row locked from construction until finish(). It touches
        // Notes, so a changed Description can only come from the call under test.
        explicit Writer(const QString& cs)
        {
            c.Open(cs);
            c.BeginTransaction();
            c.Execute(QStringLiteral("UPDATE Skills SET Notes = 'busy' WHERE ID = 1"));
        }
        // Rolling back leaves the row as it was, so an update tried afterwards meets a free row
        // and not a changed one.
        void finish() { c.RollbackTransaction(); }
    };

    db::Connection conn;
    std::vector<int> waits;
    // Called with the number of waits so far, counted from the last waits.clear().
    std::function<void(int)> onWait;
};
INSTANTIATE_ENGINE_TESTS(RowWritesTest);

// Without the quiet argument a busy row leads to boxes at once: the error first, then the choice
// between trying again and giving up. No wait is recorded.
TEST_P(RowWritesTest, PromptedBusyUpdateCancelledLeavesTheRowUnchanged)
{
    db::Recordset rs;
    openSkill(rs, 1);
    // The edit is begun before the other writer starts, so the lock is first met in UpdateRecord.
    rs[u"Description"] = db::Value("Plumbing");
    Writer other(connectionString());
    ScriptedBoxes boxes;
    // Answers are used in order, and the text beside each is a piece of the prompt it belongs to,
    // not the whole prompt.
    boxes.answer(ui::vbOK, "Error: -2147").answer(ui::vbCancel, "Then click OK to continue or click Cancel to quit.");
    EXPECT_FALSE(core::UpdateRecord(rs));
    EXPECT_EQ(rs.editMode(), db::EditMode::InProgress) << "the edit stays pending";
    other.finish();
    EXPECT_EQ(description(1), "Painting");
    EXPECT_TRUE(waits.empty());

    // Description is not set again: the refused call left the edit pending, and this call writes
    // that same edit.
    EXPECT_TRUE(core::UpdateRecord(rs));
    EXPECT_EQ(description(1), "Plumbing");
}

TEST_P(RowWritesTest, QuietBusyUpdateIsTriedSixTimesThenReportedAsFailed)
{
    db::Recordset rs;
    openSkill(rs, 1);
    rs[u"Description"] = db::Value("Plumbing");
    Writer other(connectionString());
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "** Update Failed **");
    EXPECT_FALSE(core::UpdateRecord(rs, true));
    // Waits lie between attempts, so six attempts give five waits of 250 ms, 1250 ms in all, with
    // none after the last attempt.
    EXPECT_EQ(waits, std::vector<int>(5, 250));
    const QString shown = boxes.shown().at(0).prompt;
    // Start, middle and end are checked apart, which leaves the engine's own error text between
    // them free to differ.
    EXPECT_TRUE(shown.startsWith(QLatin1String("Error -2147"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QLatin1String(" during record update.")));
    EXPECT_TRUE(shown.endsWith(QLatin1String("\n\n** Update Failed **\nContact your System Administrator if this continues.")));
    EXPECT_EQ(boxes.shown().at(0).style, ui::vbCritical);
    other.finish();
    EXPECT_EQ(description(1), "Painting");
}

TEST_P(RowWritesTest, QuietBusyUpdateGoesThroughOnceTheOtherWriterFinishes)
{
    db::Recordset rs;
    openSkill(rs, 1);
    rs[u"Description"] = db::Value("Plumbing");
    auto other = std::make_unique<Writer>(connectionString());
    // The lock goes during the third wait, so the fourth attempt succeeds. That is within the six
    // attempts, and no box is scripted because none should appear.
    onWait = [&](int n) {
        if (n == 3)
            other->finish();
    };
    EXPECT_TRUE(core::UpdateRecord(rs, true));
    EXPECT_EQ(waits.size(), 3u);
    EXPECT_EQ(description(1), "Plumbing");
}

TEST_P(RowWritesTest, AnUpdateOverAnotherUsersChangeIsReportedOnce)
{
    db::Recordset rs;
    openSkill(rs, 2);
    // The recordset has already read 'Roofing', so the stored row no longer matches what it holds
    // when the update is sent.
    exec(QStringLiteral("UPDATE Skills SET Description = 'Fencing' WHERE ID = 2"));
    rs[u"Description"] = db::Value("Plumbing");
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "Error -2147217864 during record update.");
    // A conflict is not treated like a busy row: trying again could not help, so there is one box,
    // no wait, and the other user's 'Fencing' stays.
    EXPECT_FALSE(core::UpdateRecord(rs));
    EXPECT_EQ(description(2), "Fencing");
    EXPECT_TRUE(waits.empty());
}

TEST_P(RowWritesTest, DeletingARowAnotherProcessEditsWaitsRemindsAndCanBeGivenUp)
{
    CoreProbe other(connectionString(), QStringLiteral("BOB"), QStringLiteral("WS2"));
    // The reply is asserted so that the claim is known to be held before the delete is tried.
    ASSERT_EQ(other.send(QStringLiteral("claim Skills 1 Description")), "ok 0");
    db::Recordset rs;
    openSkill(rs, 1);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbCancel, "Check other Corvane workstations to make sure they exit their update.");
        EXPECT_FALSE(core::DeleteRecord(rs));
        // Eleven waits of 1000 ms pass before Cancel ends the call, so a user sees nothing for
        // about 11 seconds.
        EXPECT_EQ(waits, std::vector<int>(11, 1000)) << "the reminder comes with the 11th attempt";
        EXPECT_EQ(skillCount(), 2);
    }
    // OK at the reminder goes on waiting until the other person is done
    waits.clear();
    // The count starts again from 1 after the clear. Releasing at 14 lies beyond the reminder at
    // 11, so the test passes only if OK leads on to waits 12, 13 and 14.
    onWait = [&](int n) {
        if (n == 14)
            other.send(QStringLiteral("cancel"));
    };
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "Check other");
    EXPECT_TRUE(core::DeleteRecord(rs));
    EXPECT_EQ(waits.size(), 14u);
    EXPECT_EQ(skillCount(), 1);
}

TEST_P(RowWritesTest, ARowWhoseRecordLockAnotherHoldsIsLockedToDelete)
{
    // The lock is just a row in the queue table here; no process has the skill open, so the
    // refusal must come from reading this table.
    exec(QStringLiteral("INSERT INTO CV_Lock_Queue (Table_Name, Table_ID, User_Name, Workstation_Name) VALUES ('Skills', 1, 'BOB', 'WS2')"));
    db::Recordset rs;
    openSkill(rs, 1);
    {
        ScriptedBoxes boxes;
        // The prompt takes its names from User_Name and Workstation_Name of the queue row.
        boxes.answer(ui::vbCancel, "BOB is updating this record on workstation WS2.");
        EXPECT_FALSE(core::DeleteRecord(rs));
        EXPECT_EQ(waits.size(), 11u);
        EXPECT_EQ(skillCount(), 2);
    }
    // the lock this program took itself does not keep it from deleting
    waits.clear();
    // With BOB's entry gone, the lock taken next is the one left in the queue. The recordset is
    // still on row 1 after the delete that was given up.
    exec(QStringLiteral("DELETE FROM CV_Lock_Queue"));
    ASSERT_TRUE(core::LockRecord(QStringLiteral("Skills"), 1));
    EXPECT_TRUE(core::DeleteRecord(rs));
    EXPECT_EQ(skillCount(), 1);
    EXPECT_TRUE(waits.empty());
}

TEST_P(RowWritesTest, ALockedDeleteInsideARealTransactionFailsAtOnce)
{
    exec(QStringLiteral("INSERT INTO CV_Lock_Queue (Table_Name, Table_ID, User_Name, Workstation_Name) VALUES ('Skills', 1, 'BOB', 'WS2')"));
    db::Recordset rs;
    openSkill(rs, 1);
    // The transaction is opened on the recordset's own connection. There a locked row must not
    // start the waiting loop, which would keep the transaction open for seconds.
    conn.BeginTransaction();
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "** Delete Failed **");
    EXPECT_FALSE(core::DeleteRecord(rs));
    // The transaction ends before the rows are counted, so the count does not run against its
    // locks.
    conn.RollbackTransaction();
    EXPECT_TRUE(waits.empty());
    EXPECT_TRUE(boxes.shown().at(0).prompt.startsWith(QLatin1String("Unknown error #-2147467259 during record delete.")));
    EXPECT_EQ(skillCount(), 2);
}

TEST_P(RowWritesTest, CanEditRecordAnswersClaimedBusyElsewhereOrFailed)
{
    CoreProbe other(connectionString(), QStringLiteral("BOB"), QStringLiteral("WS2"));
    ASSERT_EQ(other.send(QStringLiteral("claim Skills 1 Description")), "ok 0");
    db::Connection second; // a second connection of this computer
    // With conn this makes two open connections from one computer, yet the roster below must name
    // each computer once.
    second.Open(connectionString());
    db::Recordset rs;
    openSkill(rs, 1);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "This record is apparently being updated elsewhere. You will not be able to change any information at this time.");
        // The roster box follows on SQLite alone, so it is scripted and read as the second box
        // just for that engine.
        if (isSqlite())
            boxes.answer(ui::vbOK, "Current Computers In Use:");
        EXPECT_EQ(core::CanEditRecord(rs[u"Description"], true, &conn), core::ClaimBusyElsewhere);
        if (isSqlite()) {
            const QString roster = boxes.shown().at(1).prompt;
            EXPECT_TRUE(roster.startsWith(QLatin1String("Current Computers In Use:\n")));
            EXPECT_EQ(roster.count(QLatin1String("\nHOST-A\n")), 1) << roster.toStdString();
            EXPECT_EQ(roster.count(QLatin1String("HOST-B\n")), 1) << roster.toStdString();
        }
    }
    // The answer is the same with the message switched off, and then no connection is needed for
    // the roster.
    EXPECT_EQ(core::CanEditRecord(rs[u"Description"], false, nullptr), core::ClaimBusyElsewhere) << "no message asked for";
    EXPECT_EQ(rs.editMode(), db::EditMode::None);

    ASSERT_EQ(other.send(QStringLiteral("cancel")), "ok 1");
    EXPECT_EQ(core::CanEditRecord(rs[u"Description"], true, &conn), core::ClaimGranted);
    // The sides are now reversed: the granted claim holds the row, and the probe gets the busy
    // message.
    EXPECT_TRUE(other.send(QStringLiteral("claim Skills 1 Description")).startsWith(QLatin1String("ok 1 | This record is apparently")));

    db::Recordset readOnly;
    readOnly.Open(QStringLiteral("SELECT * FROM Skills WHERE ID = 2"), conn, db::CursorType::Keyset, db::LockType::ReadOnly);
    ScriptedBoxes boxes;
    // A recordset that cannot be edited counts as failed, not busy. The second box has no expected
    // text because a lone "0" would match too much; it is compared in full below.
    boxes.answer(ui::vbOK, "Error -2146825037\n\n").answer(ui::vbOK);
    EXPECT_EQ(core::CanEditRecord(readOnly[u"Description"], true, &conn), core::ClaimFailed);
    EXPECT_EQ(boxes.shown().at(0).style, ui::vbOKOnly);
    EXPECT_EQ(boxes.shown().at(1).prompt, "0") << "the native error of the connection";
}

TEST_P(RowWritesTest, AddNewRecordWithIdKeepsTheIdOrLetsTheDatabaseChoose)
{
    db::Recordset rs;
    // No row has ID -1, so the recordset starts empty but knows the columns of Skills.
    rs.Open(QStringLiteral("SELECT * FROM Skills WHERE ID = -1"), conn, db::CursorType::Dynamic, db::LockType::Pessimistic);
    ASSERT_TRUE(core::AddNewRecordWithID(QStringLiteral("SQL Server"), conn, rs, QStringLiteral("Skills"), 7));
    // The recordset stands on the new row after the call, ready for its fields to be set and saved
    // with UpdateRecord.
    EXPECT_EQ(rs[u"ID"].toInt(), 7);
    rs[u"Description"] = db::Value("Carpentry");
    ASSERT_TRUE(core::UpdateRecord(rs));
    EXPECT_EQ(description(7), "Carpentry");
    // an ID that exists already shows that row
    ASSERT_TRUE(core::AddNewRecordWithID(QStringLiteral("Access"), conn, rs, QStringLiteral("[Skills]"), 7));
    EXPECT_EQ(rs[u"Description"].toString(), "Carpentry");
    // ID 0: a new row whose ID the database gives, after the highest
    ASSERT_TRUE(core::AddNewRecordWithID(QStringLiteral("Access"), conn, rs, QStringLiteral("Skills"), 0));
    // For ID 0 the row is still a pending add, so it gets its ID when it is saved: 8, one after
    // the 7 added above.
    EXPECT_EQ(rs.editMode(), db::EditMode::Add);
    rs[u"Description"] = db::Value("Masonry");
    ASSERT_TRUE(core::UpdateRecord(rs));
    EXPECT_EQ(description(8), "Masonry");
    // a table the schema does not know is refused without a message
    EXPECT_FALSE(core::AddNewRecordWithID(QStringLiteral("Access"), conn, rs, QStringLiteral("Skills] (ID) VALUES (9); --"), 9));
    // Two rows from SetUp plus IDs 7 and 8 make four; the refused call added nothing.
    EXPECT_EQ(skillCount(), 4);
}

TEST_P(RowWritesTest, CancelAndAddNewReportTheirFailures)
{
    db::Recordset rs;
    openSkill(rs, 1);
    rs[u"Description"] = db::Value("Plumbing");
    EXPECT_TRUE(core::CancelRecordUpdate(rs));
    // Cancelling puts back the value that was read, so the field no longer shows "Plumbing".
    EXPECT_EQ(rs[u"Description"].toString(), "Painting");

    db::Recordset joined;
    // A row of two joined tables cannot be added to, which makes the add fail. The alias keeps the
    // two ID columns apart.
    joined.Open(QStringLiteral("SELECT Skills.ID, Skills.Description, CV_Lock_Queue.ID AS LockID FROM Skills, CV_Lock_Queue"), conn,
                db::CursorType::Keyset, db::LockType::Pessimistic);
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "Error #-2146825037\n\n");
    EXPECT_FALSE(core::AdoAutoAddRS(joined));
    EXPECT_TRUE(boxes.shown().at(0).prompt.endsWith(QLatin1String("\n\nAdd failed in AdoAutoAddRS.")));
    // Closing the recordset makes the cancel fail. The same script goes on, so its new answer
    // follows the one already used.
    rs.Close();
    boxes.answer(ui::vbOK, "Unknown error #-2146824584 during CancelUpdate.\n");
    EXPECT_FALSE(core::CancelRecordUpdate(rs));
}

} // namespace
