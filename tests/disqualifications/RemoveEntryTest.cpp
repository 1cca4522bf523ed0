// The remove command of the disqualification grids, on both engines.
#include "disqualifications/RemoveEntry.h"

#include "DisqualificationsTest.h"
#include "Workstation.h"

#include "core/Session.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "schema/Schema.h"
#include "support/DbTest.h"
#include "support/ScriptedBoxes.h"
#include "platform/ui/MsgBox.h"

namespace {

using db::Value;

// Runs RemoveDisqualificationEntry against a table of three entries for one client and checks
// which rows are left, which boxes come up and whether the grid's source is read again. The
// fixture creates the tables, inserts the entries and binds a grid to a source ordered by agency,
// so grid row n shows ids[n]. A test picks a row with setRow, scripts the boxes it expects in
// order, calls the command and counts the rows over a separate connection. The lock tests let a
// second workstation hold the entry first.
class RemoveEntryTest : public testenv::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        core::Session& s = core::session();
        s.MainConnectionString = connectionString();
        s.setDialect(isSqlite());
        s.CurrentUserName = QStringLiteral("ANN");
        platform::clock().setSpeedFactor(0);
        QList<db::TableDef> tables;
        // CV_Lock_Queue is needed beside the entries because the record locks are rows of it; one
        // test below inserts such a row itself.
        for (const char* t : {"Blacklist", "CV_Lock_Queue"})
            tables << schema::tableAt(*schema::findTable(schema::Database::Main, QString::fromLatin1(t)), schema::Current);
        testenv::createTables(connectionString(), tables);
        db::Connection c;
        c.Open(connectionString());
        // Gives grid rows 0 and 2 manual entries and row 1 an automatic one; the tests depend on
        // this layout. Only the first pair spells out its type, the others take it over.
        for (auto [agency, manual] : {std::pair{1, true}, {2, false}, {3, true}}) {
            c.Execute(QStringLiteral("INSERT INTO Blacklist (Client_ID, Agency_ID, Manually_Entered) VALUES (5, ?, ?)"),
                      {Value(agency), Value(manual)});
            ids.push_back(int(c.LastInsertId()));
        }
        source.setConnectionString(connectionString());
        source.setRecordSource(QStringLiteral("SELECT * FROM Blacklist WHERE Client_ID = 5 ORDER BY Agency_ID"));
        source.Refresh();
        grid.setDataSource(&source);
    }

    // Counts over a fresh connection, so the result is what the table holds and not what the
    // source read earlier.
    qint64 rows()
    {
        db::Connection c;
        c.Open(connectionString());
        return c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM Blacklist")).toLong();
    }

    ui::DataSource source;
    ui::DataGrid grid;
    std::vector<int> ids;
    // Starts at -1, which is no grid row, so a later value of 1 or 2 shows that the command filled
    // it in.
    int row = -1;
};

TEST_P(RemoveEntryTest, RemovesOnlyManualEntriesAfterTheQuestion)
{
    grid.setRow(1); // the automatic entry
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "You cannot remove an automatic disqualification entry.");
        EXPECT_FALSE(disqualifications::RemoveDisqualificationEntry(grid, source, row));
        EXPECT_EQ(row, 1);
        EXPECT_EQ(rows(), 3);
    }
    // Row 2 is the manual entry of agency 3. No must leave it, and the Yes further down acts on
    // the same row.
    grid.setRow(2);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbNo, "Are you sure you want to remove this disqualification entry?");
        EXPECT_FALSE(disqualifications::RemoveDisqualificationEntry(grid, source, row));
        EXPECT_EQ(rows(), 3);
    }
    ScriptedBoxes boxes;
    boxes.answer(ui::vbYes, "Are you sure you want to remove this disqualification entry?");
    EXPECT_TRUE(disqualifications::RemoveDisqualificationEntry(grid, source, row));
    EXPECT_EQ(row, 2);
    EXPECT_EQ(rows(), 2);
    // The test itself does not refresh the source, so the count drops from 3 to 2 only if the
    // command does.
    EXPECT_EQ(source.RecordCount(), 2) << "the grid is read again";
}

TEST_P(RemoveEntryTest, AnEntryGoneMeanwhileOrAnEmptyGrid)
{
    db::Connection c;
    c.Open(connectionString());
    // The source was read in SetUp, so row 0 still shows this entry after the delete; the command
    // has to find out from the table.
    c.Execute(QStringLiteral("DELETE FROM Blacklist WHERE ID = ?"), {Value(ids[0])});
    grid.setRow(0);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "That ID is no longer on file.");
        EXPECT_FALSE(disqualifications::RemoveDisqualificationEntry(grid, source, row));
    }
    source.setRecordSource(QStringLiteral("SELECT * FROM Blacklist WHERE ID = -1"));
    source.Refresh();
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "There are no records for which to display detail.");
    EXPECT_FALSE(disqualifications::RemoveDisqualificationEntry(grid, source, row));
}

TEST_P(RemoveEntryTest, AManualEntryOpenElsewhereStays)
{
    // the entry window of another workstation holds the entry's record lock
    db::Connection other;
    other.Open(connectionString());
    other.Execute(QStringLiteral("INSERT INTO CV_Lock_Queue (Table_Name, Table_ID, User_Name, Workstation_Name) "
                                 "VALUES ('Blacklist', ?, 'BOB', 'WS2')"),
                  {Value(ids[2])});
    grid.setRow(2);
    ScriptedBoxes boxes;
    // The question comes before the lock is tried. Cancel then ends the wait for BOB's lock, and
    // the last box tells the user why nothing was removed.
    boxes.answer(ui::vbYes, "Are you sure you want to remove this disqualification entry?")
        .answer(ui::vbCancel, "Check other Corvane workstations to make sure they exit their update.")
        .answer(ui::vbOK, "That entry may be in use elsewhere. Try again later.");
    EXPECT_FALSE(disqualifications::RemoveDisqualificationEntry(grid, source, row));
    EXPECT_EQ(rows(), 3) << "the entry stays";
    EXPECT_EQ(source.RecordCount(), 3);
}

TEST_P(RemoveEntryTest, AnEntryTheRebuildMadeAutomaticWhileTheRemovalWaitsStays)
{
    // another workstation has the manual entry open; while the removal waits
    // for it, the entry is let go and the rebuild finds the rule now holds
    // (the entry turns automatic)
    testenv::Workstation other(connectionString());
    ASSERT_EQ(other.send(QStringLiteral("hold Blacklist %1").arg(ids[2])), "ok held");
    int waits = 0;
    // Acts on the first wait only: a further release would have nothing to let go. The entry
    // becomes automatic after the user has said Yes but before the removal gets its lock.
    platform::clock().setSleepObserver([&](int) {
        if (++waits != 1)
            return;
        EXPECT_EQ(other.send(QStringLiteral("release")), "ok released");
        db::Connection c;
        c.Open(connectionString());
        c.Execute(QStringLiteral("UPDATE Blacklist SET Manually_Entered = ? WHERE ID = ?"), {Value(false), Value(ids[2])});
    });
    grid.setRow(2);
    ScriptedBoxes boxes;
    // The question still sees a manual entry and the refusal an automatic one, so the command must
    // check Manually_Entered again after the wait.
    boxes.answer(ui::vbYes, "Are you sure you want to remove this disqualification entry?")
        .answer(ui::vbOK, "You cannot remove an automatic disqualification entry.");
    EXPECT_FALSE(disqualifications::RemoveDisqualificationEntry(grid, source, row));
    // The observer refers to locals of this test and has to be taken off before they go.
    platform::clock().setSleepObserver({});
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(rows(), 3) << "the entry stays";
}

INSTANTIATE_ENGINE_TESTS(RemoveEntryTest);

} // namespace
