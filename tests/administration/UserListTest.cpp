// The user list: the rows, opening and adding, and the deletion with its
// last-administrator guard and the wait on a user being changed elsewhere.
#include "AdminTest.h"

#include "administration/UserList.h"
#include "administration/UserMaint.h"
#include "platform/ui/MsgBox.h"
#include "support/QtPrinters.h"
#include "support/ScriptedBoxes.h"

using administration::UserList;
using administration::UserMaint;
using namespace admintest;

namespace {

// Drives the user list form and checks both the message boxes it raises and the rows left in the
// tables. Tests arrange rows through the inherited helpers, show the list, choose a row, then send
// a key or call DeleteApplicationUser directly, with a ScriptedBoxes in scope holding the expected
// answers. The helpers here write and count activity rows, which a deletion must remove along with
// their user. The inherited waits counter and onWait hook show how long a deletion waited for
// another edit and let a test end that edit midway.
class UserListTest : public UsersTest {
protected:
    void addActivity(int user)
    {
        execUsers(QStringLiteral("INSERT INTO [Activity Log] ([User ID], [Time], [Notes]) VALUES (?, ?, 'x')"),
                  {db::Value(user), db::Value(kNow)});
    }
    qint64 activity(int user) { return usersCount("Activity Log", QStringLiteral("WHERE [User ID] = ?"), {db::Value(user)}); }
};

TEST_P(UserListTest, ListsUsersByNameWithTheirFlags)
{
    // ZED goes in before BOB, so finding BOB in row 1 and ZED in row 2 proves sorting by name and
    // not by order of insertion. ANN, the user logged on, is there before the test starts.
    addUser("ZED", false, false);
    // Written with a name alone, so a row whose flags were never given must be listed too.
    execUsers(QStringLiteral("INSERT INTO [Application User List] ([User Name]) VALUES ('BOB')"));
    UserList& list = showList<UserList>();
    ASSERT_EQ(list.UserGrid->model()->rowCount(), 3);
    EXPECT_EQ(list.UserGrid->text(0, 1), QStringLiteral("ANN"));
    EXPECT_EQ(list.UserGrid->text(1, 1), QStringLiteral("BOB"));
    EXPECT_EQ(list.UserGrid->text(2, 1), QStringLiteral("ZED"));
    EXPECT_EQ(list.UserGrid->text(0, 3), QStringLiteral("Yes"));
    EXPECT_EQ(list.UserGrid->text(2, 2), QStringLiteral("No"));
    for (int c = 0; c < list.UserGrid->model()->columnCount(); ++c)
        EXPECT_NE(list.UserGrid->model()->headerData(c, Qt::Horizontal).toString(), QStringLiteral("Password"));
}

TEST_P(UserListTest, DeletesAUserWithTheActivityRowsAndKeepsTheSessions)
{
    const int bob = addUser("BOB", true, false);
    // One activity row for each of the two users: the deletion has to filter by user, leaving 0
    // rows for BOB and 1 for ANN.
    addActivity(bob);
    addActivity(core::session().CurrentUserID);
    addSession(bob, 1, kNow);
    UserList& list = showList<UserList>();
    choose(list.UserGrid, bob);
    {
        ScriptedBoxes boxes;
        // Answering No must leave the table as it was, which the count of 2 below confirms before
        // the same deletion is tried with Yes.
        boxes.answer(ui::vbNo, "Are you sure you want to delete this record?");
        key(list.UserGrid, Qt::Key_Delete);
    }
    EXPECT_EQ(usersCount("Application User List"), 2);
    choose(list.UserGrid, bob);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Are you sure you want to delete this record?");
        key(list.UserGrid, Qt::Key_Delete);
    }
    EXPECT_TRUE(userCell("ID", bob).isNull());
    EXPECT_EQ(activity(bob), 0);
    EXPECT_EQ(activity(core::session().CurrentUserID), 1);
    EXPECT_EQ(usersCount("Access Log"), 1) << "the sessions stay";
    EXPECT_EQ(list.UserGrid->model()->rowCount(), 1);
}

TEST_P(UserListTest, TheLastAdministratorWithAccessIsNeverDeleted)
{
    const int ann = core::session().CurrentUserID;
    struct Case {
        const char* name;
        std::function<int()> arrange; // answers the row to delete
        bool deleted;
    };
    const std::vector<Case> cases = {
        {"the only administrator", [&] { return ann; }, false},
        {"an ordinary user while only that administrator has access", [&] { return addUser("BOB", true, false); }, true},
        {"the only administrator beside one without access",
         [&] {
             addUser("BOB", false, true);
             return ann;
         },
         false},
        {"one of two administrators, the one logged on",
         [&] {
             addUser("BOB", true, true);
             return ann;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases may delete ANN or add a BOB, so each one starts from an emptied table. ANN returns
        // under the same ID because the session still refers to it.
        execUsers(QStringLiteral("DELETE * FROM [Application User List]"));
        execUsers(QStringLiteral("INSERT INTO [Application User List] ([ID], [User Name], [Allow Access], [Administrator]) "
                                 "VALUES (?, 'ANN', TRUE, TRUE)"),
                  {db::Value(ann)});
        const int target = c.arrange();
        // Shown after arrange has run, so that a user added by the case is among the rows to
        // choose from.
        UserList& list = showList<UserList>();
        choose(list.UserGrid, target);
        ScriptedBoxes boxes;
        // The refusal comes in place of the question, not after it, so exactly one box is scripted
        // either way. An administrator without access does not count: with BOB lacking it ANN is
        // the last one and stays, while a BOB with both flags lets even the logged-on ANN go.
        if (c.deleted)
            boxes.answer(ui::vbYes, "Are you sure you want to delete this record?");
        else
            boxes.answer(ui::vbOK, "Cannot delete last active administrator.");
        list.DeleteApplicationUser();
        // A stored row has an ID, so a null here means that the row is gone.
        EXPECT_EQ(userCell("ID", target).isNull(), c.deleted);
    }
}

TEST_P(UserListTest, EmptyListsAndRowsGoneMeanwhile)
{
    execUsers(QStringLiteral("DELETE * FROM [Application User List]"));
    UserList& list = showList<UserList>();
    {
        // The answers follow the order of the keys: Space meets the first box, Delete the second.
        // On an empty list Delete ends in the administrator message and asks nothing.
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "There are no records for which to display detail.");
        boxes.answer(ui::vbOK, "Cannot delete last active administrator.");
        key(list.UserGrid, Qt::Key_Space);
        key(list.UserGrid, Qt::Key_Delete);
    }
    // Insert works on an empty list
    key(list.UserGrid, Qt::Key_Insert);
    auto* w = ui::findForm<UserMaint>();
    ASSERT_NE(w, nullptr);
    {
        // another opening while it is open, for any user
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "That window is already open with another record.");
        key(list.UserGrid, Qt::Key_Insert);
    }
    w->Form_Activate();
    w->CancelButton_Click();

    // ANN must be a second administrator with access. Without her the guard would stop the
    // deletion of BOB before it could find his row missing.
    addUser("ANN", true, true);
    const int bob = addUser("BOB", true, true);
    list.RefreshList();
    choose(list.UserGrid, bob);
    // Removed behind the list's back after the row was chosen, so the grid still offers BOB.
    execUsers(QStringLiteral("DELETE * FROM [Application User List] WHERE [ID] = ?"), {db::Value(bob)});
    ScriptedBoxes boxes;
    boxes.answer(ui::vbYes, "Are you sure you want to delete this record?");
    boxes.answer(ui::vbOK, "That ID is no longer on file.");
    list.DeleteApplicationUser();
    EXPECT_EQ(list.UserGrid->model()->rowCount(), 1) << "the list is read again";
}

TEST_P(UserListTest, DeletingAUserBeingChangedElsewhereWaitsAndCanBeGivenUp)
{
    const int bob = addUser("BOB", true, false);
    addActivity(bob);
    // The handle keeps the other edit open until end() is called on it. What matters is the open
    // edit, not the value, which is the name BOB already has.
    auto editing = editElsewhere("Application User List", bob, "User Name", db::Value("BOB"));

    UserList& list = showList<UserList>();
    choose(list.UserGrid, bob);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Are you sure you want to delete this record?");
        boxes.answer(ui::vbCancel, "workstations to make sure they exit their update.");
        list.DeleteApplicationUser();
    }
    EXPECT_GE(waits, 10) << "it waited before reminding";
    EXPECT_FALSE(userCell("ID", bob).isNull());
    EXPECT_EQ(activity(bob), 1) << "given up: the activity rows are put back";

    // the other edit ends during the wait: deleted
    waits = 0;
    // Ends the other edit at the third wait, well before the ten waits that precede the reminder,
    // so the second attempt scripts no box but the question. Testing for equality makes end() run
    // once.
    onWait = [&](int n) {
        if (n == 3)
            editing->end();
    };
    choose(list.UserGrid, bob);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Are you sure you want to delete this record?");
        list.DeleteApplicationUser();
    }
    EXPECT_TRUE(userCell("ID", bob).isNull());
    EXPECT_EQ(activity(bob), 0);
}

TEST_P(UserListTest, TheUserOpenInThisWorkstationsWindowIsNotWaitedFor)
{
    const int bob = addUser("BOB", true, false);
    UserList& list = showList<UserList>();
    UserMaint* w = open<UserMaint>(bob);
    ASSERT_NE(w, nullptr);
    choose(list.UserGrid, bob);
    {
        ScriptedBoxes boxes;
        // This check comes before the question and before any waiting: no Yes is scripted and
        // waits stays 0. Waiting would be pointless, as the edit belongs to a window of this same
        // program.
        boxes.answer(ui::vbOK, "That user is open in the user window.");
        list.DeleteApplicationUser();
    }
    EXPECT_EQ(waits, 0);
    EXPECT_FALSE(userCell("ID", bob).isNull());
    w->CancelButton_Click();
}

INSTANTIATE_USERS_FILE_TESTS(UserListTest);

} // namespace
