// The notice-date dialog on both engines, opened from the case window's
// Dates tab: the case saved first, a blank date refused at OK, the code in
// capitals, Cancel of a new entry, a missing entry and a locked one.
#include "CaseWindowTest.h"

#include "cases/CaseTabGrids.h"
#include "cases/frmCaseCodesMaint.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MsgBox.h"

#include <QPlainTextEdit>

namespace {

using casetest::CaseWindowTest;
using casetest::kNow;

// Extends the case window's set-up with what a notice date needs: a client to own the case and one
// notice type, which is the first of its table and is chosen below as 1.
class NoticeDates : public CaseWindowTest {
protected:
    void SetUp() override
    {
        CaseWindowTest::SetUp();
        client = addClient("Pat", "Doe");
        insert(QStringLiteral("Notice Types"), {{"Prompt", db::Value("Court Date")}});
    }
    // Returns null when no such dialog is open, which is how the tests tell that it was closed or
    // never appeared.
    static cases::frmCaseCodesMaint* dialog() { return ui::findForm<cases::frmCaseCodesMaint>(); }
    qint64 notices() { return count(QStringLiteral("[Case Notice Dates]")); }
    int client = 0;
};
INSTANTIATE_ENGINE_TESTS(NoticeDates);

TEST_P(NoticeDates, AddSavesTheNewCaseFirstAndABlankDateIsRefusedAtOk)
{
    cases::frmCaseMaint* w = open(-1, client, true);
    ASSERT_NE(w, nullptr);
    // The ID is read while the case is still new and stays the same once it is saved, so the
    // queries below can use it.
    const int caseId = w->DataID();
    {
        // an invalid case opens nothing
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "You must specify a case type.");
        w->controls().cmdNotices[0]->click();
    }
    EXPECT_EQ(dialog(), nullptr);
    // The failed check leaves the case unsaved and the window in add mode, so the same button can
    // be tried again once a type is chosen.
    EXPECT_TRUE(w->AddMode());
    choose(w->controls().DataCombo4, db::Value("A"));
    w->controls().txtDocketNumber->setText("CR-7");
    w->controls().cmdNotices[0]->click();
    EXPECT_FALSE(w->AddMode());
    EXPECT_EQ(caseValue(caseId, "Docket Number").toString(), "CR-7");
    EXPECT_EQ(caseValue(caseId, "Created By").toString(), "ANN");
    EXPECT_EQ(locks(), 0) << "the case is saved and unlocked";

    cases::frmCaseCodesMaint* d = dialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->openRequest().parent(core::Parent::CaseID), caseId);
    d->Form_Activate();
    // Because the row is there before OK, Cancel of a new entry has to delete it again, as tested
    // further down.
    EXPECT_EQ(notices(), 1) << "the entry's row exists at once";
    EXPECT_EQ(d->windowTitle(), "New Detail for Case Notice");
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "A date is required for this field.");
        d->OkButton_Click();
    }
    // The refused OK keeps the same dialog open, so the entry can be completed in place.
    ASSERT_EQ(dialog(), d);
    choose(d->DataCombo1, db::Value(1));
    d->Text7->setText("1/15/2027");
    type(d->Text1, "b");
    EXPECT_EQ(d->Text1->text(), "B");
    d->Text2->setPlainText("Bring the file.");
    // Must be read before OK, which closes the dialog; d is not used after that.
    const int entry = d->DataID();
    d->OkButton_Click();
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(value(QStringLiteral("SELECT [Date] FROM [Case Notice Dates] WHERE ID = ?"), {db::Value(entry)}).toDate(),
              QDate(2027, 1, 15));
    EXPECT_EQ(value(QStringLiteral("SELECT Code FROM [Case Notice Dates] WHERE ID = ?"), {db::Value(entry)}).toString(), "B");
    EXPECT_EQ(value(QStringLiteral("SELECT [Case ID] FROM [Case Notice Dates] WHERE ID = ?"), {db::Value(entry)}).toInt(), caseId);
    EXPECT_EQ(value(QStringLiteral("SELECT [Created By] FROM [Case Notice Dates] WHERE ID = ?"), {db::Value(entry)}).toString(), "ANN");

    // back in the case window: loaded, locked and listing the entry
    w->Form_Activate();
    EXPECT_TRUE(w->editing());
    // The case was unlocked when the dialog opened, so returning to the window has to take the
    // lock again.
    EXPECT_EQ(locks(), 1);
    EXPECT_EQ(w->controls().grdNotices->model()->rowCount(), 1);
    EXPECT_EQ(w->controls().grdNotices->text(0, 1), "Court Date");
    EXPECT_TRUE(w->controls().cmdNotices[1]->isEnabled());

    // a new entry cancelled leaves no row; an existing one opens through Update
    w->controls().cmdNotices[0]->click();
    ASSERT_NE(dialog(), nullptr);
    dialog()->Form_Activate();
    // The saved entry and the new one's row make 2; Cancel must remove only the new one and bring
    // the count back to 1.
    EXPECT_EQ(notices(), 2);
    dialog()->CancelButton_Click();
    EXPECT_EQ(notices(), 1);
    w->Form_Activate();
    w->controls().cmdNotices[1]->click();
    ASSERT_NE(dialog(), nullptr);
    // Update opens the entry that is left in the list, not a new row.
    EXPECT_EQ(dialog()->DataID(), entry);
    dialog()->Form_Activate();
    EXPECT_EQ(dialog()->windowTitle(), "Notice Detail for Case");
    EXPECT_EQ(dialog()->Text7->text(), "1/15/2027");
    dialog()->CancelButton_Click();
    w->Form_Activate();
    w->CancelButton_Click();
    EXPECT_EQ(cases(), 1) << "a saved case stays at Cancel";
    // Cancel gives back the lock taken on return to the window, though the case itself was already
    // saved by the first Add.
    EXPECT_EQ(locks(), 0);
}

TEST_P(NoticeDates, AMissingEntryIsSaidAndALockedOneIsReadOnly)
{
    const int caseId = addFullCase(client);
    const int entry = insert(QStringLiteral("Case Notice Dates"), {{"Case ID", db::Value(caseId)}, {"Date", db::Value(kNow)}});
    auto& d = ui::form<cases::frmCaseCodesMaint>();
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Internal Error. Unable to re-read #77's record.");
        // Only one notice date exists and its ID is not 77, so the dialog says so, closes itself
        // and leaves no lock behind.
        d.setOpenRequest(core::OpenRequest::record(77).with(core::Parent::CaseID, caseId));
        d.Form_Activate();
    }
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(locks(), 0);

    // A lock is a row in CV_Lock_Queue that names the table, the row, the user and the
    // workstation, so inserting one stands in for BOB having the entry open.
    insert(QStringLiteral("CV_Lock_Queue"), {{"Table_Name", db::Value("Case Notice Dates")}, {"Table_ID", db::Value(entry)},
                                             {"User_Name", db::Value("BOB")}, {"Workstation_Name", db::Value("WS2")},
                                             {"Date_Locked", db::Value(kNow)}});
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "BOB started updating this record at");
    // The form is fetched again because the earlier one closed itself after the message.
    auto& locked = ui::form<cases::frmCaseCodesMaint>();
    locked.setOpenRequest(core::OpenRequest::record(entry).with(core::Parent::CaseID, caseId));
    locked.Form_Activate();
    ASSERT_NE(dialog(), nullptr);
    // isVisibleTo asks whether the button would show if its window did, so the check also holds
    // when the form itself is not on screen.
    EXPECT_FALSE(locked.OkButton->isVisibleTo(&locked));
    EXPECT_FALSE(locked.Text7->isEnabled());
    locked.CancelButton_Click();
    // The read-only dialog took no lock of its own, so closing it must not remove the one it met.
    EXPECT_EQ(locks(), 1) << "BOB's lock stays";
}

} // namespace
