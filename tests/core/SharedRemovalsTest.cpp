// The shared removals on both engines: skill entries, and clearing the
// notices of one type and date.
#include "core/SharedRemovals.h"

#include "CoreDbTest.h"
#include "support/QtPrinters.h"
#include "support/ScriptedBoxes.h"

#include "core/DataControls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/MsgBox.h"

#include <QApplication>

using namespace coretest;

// Creates the four tables the removals work on and leaves them empty; the tests add their own
// rows.
class SharedRemovalsTest : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        // A fatal failure inside a helper function ends just that helper, so the macro is needed
        // to stop SetUp as well.
        ASSERT_NO_FATAL_FAILURE(makeTables(
            {"Clients/Skills Cross Reference", "Agency/Skills Cross Reference", "Notice Types", "Mail Merge Notices"}));
    }
};
INSTANTIATE_ENGINE_TESTS(SharedRemovalsTest);

TEST_P(SharedRemovalsTest, SkillEntriesOfClientsAndAgencies)
{
    // Both removals follow the same steps and differ in table, question and function, so one loop
    // runs them from this list.
    struct Kind {
        const char* table;
        const char* question;
        bool (*remove)(int);
    };
    const Kind kinds[] = {
        {"Clients/Skills Cross Reference", "Are you sure you want to remove Client/Skill entry?", core::RemoveClientSkill},
        {"Agency/Skills Cross Reference", "Are you sure you want to remove Agency/Skill entry?", core::RemoveAgencySkill},
    };
    for (const Kind& k : kinds) {
        const QString table = QString::fromUtf8(k.table);
        exec(QStringLiteral("INSERT INTO [%1] ([Skill ID]) VALUES (5)").arg(table));
        exec(QStringLiteral("INSERT INTO [%1] ([Skill ID]) VALUES (6)").arg(table));
        // The lowest ID is the row with skill 5. The one with skill 6 came right after it and is
        // addressed below as first + 1.
        const int first = value(QStringLiteral("SELECT MIN(ID) FROM [%1]").arg(table)).toInt();
        const auto rows = [&] { return value(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(table)).toInt(); };
        {
            ScriptedBoxes boxes;
            boxes.answer(ui::vbNo, k.question);
            // The answer No must come back as false with both rows still there.
            EXPECT_FALSE(k.remove(first));
            EXPECT_EQ(rows(), 2);
        }
        {
            ScriptedBoxes boxes;
            boxes.answer(ui::vbYes, k.question);
            EXPECT_TRUE(k.remove(first));
            EXPECT_EQ(rows(), 1);
        }
        {
            ScriptedBoxes boxes;
            // The row is already gone, yet the question still comes first; the missing ID is
            // noticed after Yes.
            boxes.answer(ui::vbYes).answer(ui::vbOK, "That ID is no longer on file.");
            EXPECT_FALSE(k.remove(first));
        }
        // held by another process, given up at the reminder
        CoreProbe other(connectionString(), QStringLiteral("BOB"), QStringLiteral("WS2"));
        // Spaces separate the words of a probe command, so those inside names are sent as plus
        // signs: "Clients/Skills Cross Reference" becomes "Clients/Skills+Cross+Reference".
        ASSERT_EQ(other.send(QStringLiteral("claim %1 %2 Skill+ID").arg(QString(table).replace(u' ', u'+')).arg(first + 1)),
                  QStringLiteral("ok 0"));
        ScriptedBoxes boxes;
        // Three boxes in order: the question, the reminder after the waiting, and the closing
        // message once Cancel has given the delete up.
        boxes.answer(ui::vbYes).answer(ui::vbCancel, "Check other").answer(ui::vbOK, "That skill may be in use elsewhere. Try again later.");
        EXPECT_FALSE(k.remove(first + 1));
        EXPECT_EQ(rows(), 1) << k.table;
    }
}

TEST_P(SharedRemovalsTest, PendingNoticesOfOneTypeOnOrBeforeADate)
{
    // The flag decides how dates are compared, so there is one type with it off and one with it
    // on. Type 3 gets notices but no row here.
    exec(QStringLiteral("INSERT INTO [Notice Types] (ID, Name, [Use Completion Date]) VALUES (1, 'On the day', ?)"), {false});
    exec(QStringLiteral("INSERT INTO [Notice Types] (ID, Name, [Use Completion Date]) VALUES (2, 'Completion', ?)"), {true});
    const QDate day(2026, 12, 13);
    const auto notice = [&](int type, const QDate& date) {
        exec(QStringLiteral("INSERT INTO [Mail Merge Notices] ([Notice Type ID], [Notice Date]) VALUES (?, ?)"), {type, date});
    };
    // Each type gets the same four notices: one on 12 December, two on the 13th and one on the
    // 14th.
    for (int type : {1, 2, 3}) {
        notice(type, day.addDays(-1));
        notice(type, day);
        notice(type, day);
        notice(type, day.addDays(1));
    }
    // Reads on a new connection and sorts by date, so the result can be compared as a list. The
    // two equal dates both appear in it.
    const auto left = [&](int type) {
        QList<QDate> dates;
        db::Connection c;
        c.Open(connectionString());
        for (const auto& row :
             c.Query(QStringLiteral("SELECT [Notice Date] FROM [Mail Merge Notices] WHERE [Notice Type ID] = ? ORDER BY [Notice Date]"), {type}).rows)
            dates << row[0].toDate();
        return dates;
    };

    core::ClearPendingNotices(1, day);
    // With the flag off just the day itself is cleared: both notices of the 13th go, the 12th and
    // the 14th stay.
    EXPECT_EQ(left(1), (QList<QDate>{day.addDays(-1), day.addDays(1)}));
    core::ClearPendingNotices(2, day);
    // With the flag on the earlier notices go and those of the day stay: the 12th is removed, both
    // of the 13th and the 14th are left.
    EXPECT_EQ(left(2), (QList<QDate>{day, day, day.addDays(1)}));
    core::ClearPendingNotices(3, day); // no such type: nothing
    EXPECT_EQ(left(3).size(), 4);
    // Clearing types 2 and 3 must not touch type 1, which still has the two notices left above.
    EXPECT_EQ(left(1).size(), 2);
}

// The removals of the row chosen in a list window's grid.
class GridRemovalsTest : public SharedRemovalsTest {
protected:
    void SetUp() override
    {
        SharedRemovalsTest::SetUp();
        grid.setDataSource(&list);
        grid.resize(300, 10 * 20 + 8);
        grid.show();
        // Lets the grid handle its show and resize events before a test picks a row in it.
        QApplication::processEvents();
    }
    void showList(const QString& sql)
    {
        // The control is set up with connection and query first; the refresh then loads the rows
        // the grid shows.
        core::SetupDataControl(list, connectionString(), sql, 3, 25);
        core::RefreshDataControl(list, sql);
    }

    // Declared before the grid, so it is destroyed after it and the grid never outlives its
    // source.
    ui::DataSource list{QStringLiteral("adoList")};
    ui::DataGrid grid;
};
INSTANTIATE_ENGINE_TESTS(GridRemovalsTest);

TEST_P(GridRemovalsTest, TheChosenRowGoesAndTheGridStaysNearIt)
{
    for (int skill = 1; skill <= 5; ++skill)
        exec(QStringLiteral("INSERT INTO [Clients/Skills Cross Reference] ([Client ID], [Skill ID]) VALUES (1, ?)"), {skill});
    ASSERT_NO_FATAL_FAILURE(showList(QStringLiteral("SELECT ID, [Skill ID] FROM [Clients/Skills Cross Reference] ORDER BY ID")));
    grid.setRow(2);
    // Column 0 is the ID, the first column of the query. It is read before the removal because row
    // 2 shows another record afterwards.
    const int chosen = grid.columnText(0).toInt();
    // Starts at a value that is no row, so the 2 found below must have been written by the call.
    int savedRow = -1;
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Are you sure you want to remove Client/Skill entry?");
        core::RemoveClientSkillEntry(grid, list, true, savedRow);
    }
    EXPECT_EQ(savedRow, 2);
    // Five rows less the chosen one leave four, which shows that the list was refreshed as well as
    // the table.
    EXPECT_EQ(list.RecordCount(), 4);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM [Clients/Skills Cross Reference] WHERE ID = ?"), {chosen}).toInt(), 0);
    EXPECT_EQ(grid.row(), 2); // the row that took its place
}

TEST_P(GridRemovalsTest, AnEmptyListAsksNothing)
{
    ASSERT_NO_FATAL_FAILURE(showList(QStringLiteral("SELECT ID, [Skill ID] FROM [Agency/Skills Cross Reference]")));
    int savedRow = 7;
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "There are no records for which to display detail.");
    core::RemoveAgencySkillEntry(grid, list, false, savedRow);
    // One box in all means that the removal question was not asked after the message about the
    // empty list.
    EXPECT_EQ(boxes.texts().size(), 1u);
}
