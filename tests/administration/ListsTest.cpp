// The current-users list (users database) and the record-lock list (main
// database, both engines).
#include "AdminTest.h"

#include "administration/frmCurrentUsersList.h"
#include "administration/frmLockQueueList.h"
#include "platform/ui/MsgBox.h"
#include "support/QtPrinters.h"
#include "support/ScriptedBoxes.h"

#include <QPushButton>

using namespace administration;
using namespace admintest;

namespace {

// Runs two list windows against real tables: the open sessions in the users database and the lock
// entries in the main database. A test inserts its rows first, shows the window with showList,
// which also reads the list, and compares grid column 0 with the IDs the inserts returned. Keys go
// straight to the grid, and a box that a key raises must have its answer scripted beforehand. The
// session test runs on the file database alone, the lock test on the main database's engines.
class CurrentUsersTest : public UsersTest {};

TEST_P(CurrentUsersTest, OnlyOpenSessionsOfAllowedUsersAtAllowedWorkstations)
{
    const int ann = core::session().CurrentUserID;
    const int ws1 = core::session().CurrentWorkstationID;
    const int bob = addUser("BOB", true, false);
    const int carl = addUser("CARL", false, false);
    const int ws2 = addWorkstation("WS2");
    const int ws3 = addWorkstation("WS3", false);
    struct Row {
        const char* name;
        int user, workstation;
        QDateTime in;
        db::Value out;
        bool terminated;
        bool listed;
    };
    // Each row left out breaks just one condition: a Time Out is set, Terminated is set, the user
    // lacks access, or the workstation lacks access. A filter that forgets one of them therefore
    // shows a fourth row.
    const std::vector<Row> rows = {
        {"open, at the second workstation", ann, ws2, kNow.addSecs(-60), {}, false, true},
        {"open, the same user at another workstation", ann, ws1, kNow.addSecs(-3600), {}, false, true},
        {"open, a user who is no administrator", bob, ws1, kNow, {}, false, true},
        {"logged off", bob, ws2, kNow.addDays(-1), db::Value(kNow.addDays(-1).addSecs(10)), false, false},
        {"terminated by a later logon", bob, ws2, kNow.addDays(-2), {}, true, false},
        {"a user no longer allowed", carl, ws1, kNow, {}, false, false},
        {"a workstation no longer allowed", bob, ws3, kNow, {}, false, false},
    };
    // The IDs are kept in insert order, not time order: listed[0] began a minute ago, listed[1] an
    // hour ago, listed[2] at kNow. Oldest first is thus 1, 0, 2, which neither insert order nor ID
    // order would give.
    std::vector<int> listed;
    for (const Row& r : rows) {
        const int id = addSession(r.user, r.workstation, r.in, r.out, r.terminated);
        if (r.listed)
            listed.push_back(id);
    }
    // The right is taken away before the window loads, so the three rows must also appear for a
    // user who is no administrator.
    core::session().IsAdministrator = false;
    frmCurrentUsersList& w = showList<frmCurrentUsersList>();
    ASSERT_EQ(w.grdCurrentUsers->model()->rowCount(), 3);
    // oldest first
    EXPECT_EQ(w.grdCurrentUsers->text(0, 0).toInt(), listed[1]);
    EXPECT_EQ(w.grdCurrentUsers->text(1, 0).toInt(), listed[0]);
    EXPECT_EQ(w.grdCurrentUsers->text(2, 0).toInt(), listed[2]);
    EXPECT_EQ(w.grdCurrentUsers->text(0, 1), QStringLiteral("ANN"));
    EXPECT_EQ(w.grdCurrentUsers->text(0, 2), QStringLiteral("WS1"));
    // nothing opens, adds or deletes
    for (int k : {int(Qt::Key_Space), int(Qt::Key_Insert), int(Qt::Key_Delete)})
        key(w.grdCurrentUsers, k);

    // a workstation no longer allowed drops out at the next activation
    execUsers(QStringLiteral("UPDATE [Application Workstation List] SET [Allow Access] = FALSE WHERE [ID] = ?"), {db::Value(ws2)});
    // ANN's session at WS2 goes and the two at WS1 stay, so 3 rows become 2. The session row
    // itself was not touched; the workstation's access is looked up again at each read.
    w.RefreshList();
    EXPECT_EQ(w.grdCurrentUsers->model()->rowCount(), 2);
    w.CloseButton->click();
    EXPECT_FALSE(ui::isLoaded(QStringLiteral("frmCurrentUsersList")));
}

INSTANTIATE_USERS_FILE_TESTS(CurrentUsersTest);

// Derived from AdminTest rather than UsersTest because the lock table lives in the main database,
// whose engine varies.
class LockQueueTest : public AdminTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first: it prepares the databases and logs ANN on, which the window
        // needs.
        AdminTest::SetUp();
        makeTables(schema::Database::Main, connectionString(), {"CV_Lock_Queue"});
    }
    // Adds a lock held by BOB at WS2, so never by the logged-on ANN at WS1. The ID is read on the
    // connection that inserted, as the last insert ID belongs to that connection.
    int addLock(const char* table, int id, const QDateTime& when)
    {
        db::Connection c;
        c.Open(connectionString());
        c.Execute(QStringLiteral("INSERT INTO CV_Lock_Queue (Table_Name, Table_ID, User_Name, Workstation_Name, Date_Locked) "
                                 "VALUES (?, ?, 'BOB', 'WS2', ?)"),
                  {db::Value(table), db::Value(id), db::Value(when)});
        return int(c.LastInsertId());
    }
};

TEST_P(LockQueueTest, ListsOldestFirstAndRemovesAnEntryAfterTheQuestion)
{
    // The newer lock is inserted first, so ID order and age disagree. Only ordering by Date_Locked
    // puts `older`, locked 600 seconds earlier, in row 0.
    const int later = addLock("Clients", 7, kNow);
    const int older = addLock("Parameters", 1, kNow.addSecs(-600));
    frmLockQueueList& w = showList<frmLockQueueList>();
    ASSERT_EQ(w.TypesGrid->model()->rowCount(), 2);
    EXPECT_EQ(w.TypesGrid->text(0, 0).toInt(), older);
    EXPECT_EQ(w.TypesGrid->text(0, 1), QStringLiteral("Parameters"));

    {
        // Space and Insert are each met with an explanation only. Delete asks first, and No must
        // leave both entries in the table.
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Entries are maintained automatically by the application.");
        boxes.answer(ui::vbOK, "Entries are added automatically by the application.");
        key(w.TypesGrid, Qt::Key_Space);
        key(w.TypesGrid, Qt::Key_Insert);
        boxes.answer(ui::vbNo, "Are you sure you want to remove this entry?");
        key(w.TypesGrid, Qt::Key_Delete);
    }
    EXPECT_EQ(count(QStringLiteral("CV_Lock_Queue")), 2);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Are you sure you want to remove this entry?");
        // Delete acts on the grid's current row, here the first one, so the older lock goes and
        // `later` moves up to row 0. The grid shows this without a press of Refresh.
        key(w.TypesGrid, Qt::Key_Delete);
    }
    EXPECT_EQ(count(QStringLiteral("CV_Lock_Queue")), 1);
    ASSERT_EQ(w.TypesGrid->model()->rowCount(), 1);
    EXPECT_EQ(w.TypesGrid->text(0, 0).toInt(), later);

    // released by its holder after the list was read
    exec(QStringLiteral("DELETE FROM CV_Lock_Queue"));
    {
        ScriptedBoxes boxes;
        // The grid still shows a row whose entry is gone. Only this message is scripted, not the
        // removal question, so the missing entry has to be noticed before the question is asked.
        boxes.answer(ui::vbOK, "That ID is no longer on file.");
        key(w.TypesGrid, Qt::Key_Delete);
    }
    EXPECT_EQ(w.TypesGrid->model()->rowCount(), 1) << "the list is not read again";
    w.cmdRefresh->click();
    EXPECT_EQ(w.TypesGrid->model()->rowCount(), 0);
    // With an empty grid there is no ID to look up, so the message differs from the one for a
    // vanished entry.
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "There are no records for which to display detail.");
    key(w.TypesGrid, Qt::Key_Delete);
}

INSTANTIATE_ENGINE_TESTS(LockQueueTest);

} // namespace
