// The workstation list and window, their sessions grids and the session
// window.
#include "AdminTest.h"

#include "administration/UserMaint.h"
#include "administration/WorkstationList.h"
#include "administration/WorkstationMaint.h"
#include "administration/frmAccessMaint.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/MsgBox.h"
#include "support/QtPrinters.h"
#include "support/ScriptedBoxes.h"
#include "support/StampsSeen.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace administration;
using namespace admintest;

namespace {

// Checks the workstation window, its list, the session window opened from the grids, and the
// sessions grid of the user window. Tests insert workstations and sessions directly, open a form,
// choose a grid row and send Space or Delete, then compare the widgets with the tables. Session
// windows are found through ui::findForm because a key press opens them and hands back no pointer.
// The rules differ from those for users: here a workstation may go even while it is in use.
class WorkstationWindowTest : public UsersTest {
protected:
    // The column name is put into the SQL text because a name cannot be bound as a parameter; the
    // ID is bound. Pass column names written in the test itself.
    db::Value workstationCell(const char* column, int id)
    {
        return usersValue(
            QStringLiteral("SELECT [%1] FROM [Application Workstation List] WHERE [ID] = ?").arg(QString::fromLatin1(column)),
            {db::Value(id)});
    }
    bool loaded(const char* name) const { return ui::isLoaded(QString::fromLatin1(name)); }
};

TEST_P(WorkstationWindowTest, AddThenCancelLeavesNoRowAndOkWritesWhatWasTyped)
{
    WorkstationMaint* w = open<WorkstationMaint>(-1, true);
    ASSERT_NE(w, nullptr);
    // One workstation is there from the start, so the unsaved new one makes two, and Cancel has to
    // bring the count back to one.
    EXPECT_EQ(usersCount("Application Workstation List"), 2);
    w->CancelButton_Click();
    EXPECT_FALSE(loaded("WorkstationMaint"));
    EXPECT_EQ(usersCount("Application Workstation List"), 1);

    w = open<WorkstationMaint>(-1, true);
    ASSERT_NE(w, nullptr);
    const int id = w->DataID();
    EXPECT_EQ(w->Label4[1]->text(), QString()) << "no stamps yet";
    w->Text2->setText(QStringLiteral("ws1")); // a name already listed (other case) is not refused
    w->Text3->setPlainText(QStringLiteral("front desk"));
    w->Check1->setChecked(true);
    w->Check2->setChecked(true);
    w->OkButton_Click();
    EXPECT_FALSE(loaded("WorkstationMaint"));
    EXPECT_EQ(workstationCell("Workstation Name", id).toString(), QStringLiteral("ws1"));
    EXPECT_EQ(workstationCell("Notes", id).toString(), QStringLiteral("front desk"));
    EXPECT_TRUE(workstationCell("Active", id).toBool());
    EXPECT_EQ(workstationCell("Created By", id).toString(), QStringLiteral("ANN"));
    // As with users, the OK that completes a new row stamps the creator alone; the second OK below
    // fills Updated By.
    EXPECT_TRUE(workstationCell("Updated By", id).isNull());

    w = open<WorkstationMaint>(id);
    ASSERT_NE(w, nullptr);
    w->Text2->setText(QString()); // an empty name is not refused either
    w->OkButton_Click();
    EXPECT_EQ(workstationCell("Workstation Name", id).toString(), QString());
    EXPECT_EQ(workstationCell("Updated By", id).toString(), QStringLiteral("ANN"));
}

TEST_P(WorkstationWindowTest, SessionsNewestFirstAndTheSessionWindow)
{
    const int ann = core::session().CurrentUserID;
    const int ws = addWorkstation("WS2");
    // Inserted oldest first, so the grid has to reverse them. With kNow at 12/13/26 10:30 AM the
    // first session ends two days earlier plus 3600 seconds, at 12/11/26 11:30 AM, and the second
    // one day earlier plus 60 seconds, at 12/12/26 10:31 AM. The third has no end.
    const int first = addSession(ann, ws, kNow.addDays(-2), db::Value(kNow.addDays(-2).addSecs(3600)));
    const int second = addSession(ann, ws, kNow.addDays(-1), db::Value(kNow.addDays(-1).addSecs(60)), true);
    const int open_ = addSession(ann, ws, kNow);

    WorkstationMaint* w = open<WorkstationMaint>(ws);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->grdActivity->model()->rowCount(), 3);
    // Column 0 holds the session's ID, which identifies a row whatever the other columns show.
    EXPECT_EQ(w->grdActivity->text(0, 0).toInt(), open_);
    EXPECT_EQ(w->grdActivity->text(1, 0).toInt(), second);
    EXPECT_EQ(w->grdActivity->text(2, 0).toInt(), first);
    EXPECT_EQ(w->grdActivity->text(0, 1), QStringLiteral("ANN"));
    EXPECT_EQ(w->grdActivity->text(0, 2), QStringLiteral("12/13/26 10:30 AM"));
    // A session without an end shows an empty cell, not a placeholder date.
    EXPECT_EQ(w->grdActivity->text(0, 3), QString());
    EXPECT_EQ(w->grdActivity->text(1, 4), QStringLiteral("Yes"));

    struct Case {
        int session;
        const char* timeOut;
        bool terminated;
    };
    for (const Case& c :
         {Case{open_, "", false}, Case{second, "12/12/26 10:31 AM", true}, Case{first, "12/11/26 11:30 AM", false}}) {
        SCOPED_TRACE(c.session);
        choose(w->grdActivity, c.session);
        key(w->grdActivity, Qt::Key_Space);
        auto* s = ui::findForm<frmAccessMaint>();
        ASSERT_NE(s, nullptr);
        s->Form_Activate();
        EXPECT_EQ(s->windowTitle(), QStringLiteral("Access Detail"));
        // The request carries the record it was opened from: the workstation here, the user when
        // the user window's grid opens it.
        EXPECT_EQ(s->openRequest().parent(core::Parent::WorkstationID), ws);
        EXPECT_EQ(s->DBCombo1->currentText(), QStringLiteral("ANN"));
        EXPECT_EQ(s->DBCombo2->currentText(), QStringLiteral("WS2"));
        EXPECT_EQ(s->Text3->text(), QString::fromLatin1(c.timeOut));
        EXPECT_EQ(s->Check1->isChecked(), c.terminated);
        // The text box is locked, yet the tick can be changed and the window still closes through
        // Cancel.
        EXPECT_FALSE(s->Text2->isEnabled());
        EXPECT_TRUE(s->Check1->isEnabled());
        EXPECT_TRUE(s->CancelButton->isEnabled());

        // a second request brings the open window forward with its session
        choose(w->grdActivity, c.session == first ? second : first);
        key(w->grdActivity, Qt::Key_Space);
        EXPECT_EQ(ui::findForm<frmAccessMaint>(), s);
        EXPECT_EQ(s->Text3->text(), QString::fromLatin1(c.timeOut));

        // a changed tick is never written
        s->Check1->setChecked(!c.terminated);
        s->CancelButton->click();
        EXPECT_FALSE(loaded("frmAccessMaint"));
        EXPECT_EQ(
            usersValue(QStringLiteral("SELECT [Terminated] FROM [Access Log] WHERE [ID] = ?"), {db::Value(c.session)}).toBool(),
            c.terminated);
    }
    w->CancelButton_Click();

    // no sessions
    w = open<WorkstationMaint>(core::session().CurrentWorkstationID);
    ASSERT_NE(w, nullptr);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "There are no records for which to display detail.");
        key(w->grdActivity, Qt::Key_Space);
    }
    w->CancelButton_Click();
}

TEST_P(WorkstationWindowTest, TheUserWindowListsTheUsersSessions)
{
    const int ann = core::session().CurrentUserID;
    const int ws = addWorkstation("WS2");
    // The two sessions are on different workstations, so the grid must select by user. The newer
    // one is expected first, as in the workstation window.
    addSession(ann, ws, kNow.addDays(-1));
    const int latest = addSession(ann, core::session().CurrentWorkstationID, kNow);
    UserMaint* w = open<UserMaint>(ann);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->grdAccessLog->model()->rowCount(), 2);
    EXPECT_EQ(w->grdAccessLog->text(0, 0).toInt(), latest);
    EXPECT_EQ(w->grdAccessLog->text(0, 3), QStringLiteral("No"));
    // The last column checked names the workstation, where the workstation window's grid shows the
    // terminated flag; the two grids do not share a column order.
    EXPECT_EQ(w->grdAccessLog->text(0, 4), QStringLiteral("WS1"));
    key(w->grdAccessLog, Qt::Key_Space);
    auto* s = ui::findForm<frmAccessMaint>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->openRequest().parent(core::Parent::UserID), ann);
    // The session window is closed before the user window it was opened from.
    s->unload();
    w->CancelButton_Click();
}

TEST_P(WorkstationWindowTest, ASessionGoneMeanwhileIsSaid)
{
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "Internal Error: Unable to re-read record #77.");
    // This test adds no session, so the read of ID 77 fails: the message names the number and open
    // returns null instead of a window.
    EXPECT_EQ(open<frmAccessMaint>(77), nullptr);
}

TEST_P(WorkstationWindowTest, TheListDeletesAnyWorkstation)
{
    const int ws2 = addWorkstation("WS2");
    addSession(core::session().CurrentUserID, core::session().CurrentWorkstationID, kNow);
    WorkstationList& list = showList<WorkstationList>();
    ASSERT_EQ(list.WorkstationGrid->model()->rowCount(), 2);
    EXPECT_EQ(list.WorkstationGrid->text(0, 1), QStringLiteral("WS1"));
    // The caption ends in a space, and the comparison includes it.
    EXPECT_EQ(list.WorkstationGrid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Workstation Name "));

    // the workstation in use, with its sessions
    choose(list.WorkstationGrid, core::session().CurrentWorkstationID);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Are you sure you want to delete this record?");
        key(list.WorkstationGrid, Qt::Key_Delete);
    }
    EXPECT_EQ(usersCount("Application Workstation List"), 1);
    EXPECT_EQ(usersCount("Access Log"), 1) << "its sessions stay";
    ASSERT_EQ(list.WorkstationGrid->model()->rowCount(), 1);

    // deleted elsewhere meanwhile: said, the list stays as it was
    execUsers(QStringLiteral("DELETE * FROM [Application Workstation List] WHERE [ID] = ?"), {db::Value(ws2)});
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Are you sure you want to delete this record?");
        boxes.answer(ui::vbOK, "That ID is no longer on file.");
        // No row is chosen again; the key acts on WS2, the one row left in the grid.
        key(list.WorkstationGrid, Qt::Key_Delete);
    }
    // Unlike the user list, which reads its rows again after the same message, this one still
    // shows the missing workstation.
    EXPECT_EQ(list.WorkstationGrid->model()->rowCount(), 1);
}

TEST_P(WorkstationWindowTest, AWorkstationBeingChangedElsewhereIsShownReadOnly)
{
    const int ws = core::session().CurrentWorkstationID;
    auto editing = editElsewhere("Application Workstation List", ws, "Notes", db::Value("busy"));
    WorkstationMaint* w = openChangedElsewhere<WorkstationMaint>(ws);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->OkButton->isVisibleTo(w));
    EXPECT_FALSE(w->Text3->isEnabled());
    // The other edit is still open at this point, so Cancel must close a read-only window without
    // waiting for it.
    w->CancelButton_Click();
    EXPECT_FALSE(loaded("WorkstationMaint"));
}

// OK and Cancel over the stamps: each date beside its caption, its user
// under it.
TEST_P(WorkstationWindowTest, TheStampsStandUnderTheirCaptions)
{
    // The two users and the two years all differ, and the update is dated before the creation, so
    // a date or name beside the wrong caption would change the string read back.
    const int id = insertUsers(QStringLiteral("INSERT INTO [Application Workstation List] ([Workstation Name], [Created By], "
                                              "[Date Created], [Updated By], [Last Updated]) VALUES (?, ?, ?, ?, ?)"),
                               {db::Value("WS2"), db::Value("ANN"), db::Value(QDateTime(QDate(2026, 3, 4), QTime(9, 0))),
                                db::Value("BOB"), db::Value(QDateTime(QDate(2025, 5, 6), QTime(17, 0)))});
    WorkstationMaint* w = open<WorkstationMaint>(id);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(testenv::stampsRead(w), QStringLiteral("2026 ANN / 2025 BOB"));
}

// TEST_P only defines the tests; this line supplies the parameters they run with.
INSTANTIATE_USERS_FILE_TESTS(WorkstationWindowTest);

} // namespace
