// The jurisdiction types: their list, removal of a type in use, and the type
// window with its grid of the type's jurisdictions.
#include "ReferenceTest.h"

#include "reference/frmCourtList.h"
#include "reference/frmCourtMaint.h"
#include "reference/frmJurisdictionMaint.h"
#include "support/QtPrinters.h"
#include "support/ScriptedBoxes.h"

#include "platform/ui/DataCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MsgBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using referencetest::ReferenceTest;
using reference::frmCourtMaint;
using reference::frmJurisdictionMaint;
using reference::frmJurisdictionTypesList;

// Checks the list of jurisdiction types and the window for one type, whose grid shows the
// jurisdictions of that type. Types and jurisdictions are seeded before a window opens, because
// the grids show what was last read. Keys sent to the grids start removals and open the
// jurisdiction window, while ScriptedBoxes supplies the answers. Results are read back from the
// grid, the count label, the tables and the number of locks.
class JurisdictionTypeTest : public ReferenceTest {
protected:
    frmJurisdictionTypesList* list()
    {
        // The window is taken directly by its class here, not through a menu target, so nothing
        // has to be registered first.
        auto& l = ui::form<frmJurisdictionTypesList>();
        l.show();
        l.RefreshList();
        return &l;
    }
    static QStringList gridOffices(frmJurisdictionMaint* w)
    {
        QStringList out;
        for (int r = 0; r < w->grdJurisdictions->gridModel().rowCount(); ++r)
            out << w->grdJurisdictions->text(r, 1);
        return out;
    }
};
INSTANTIATE_ENGINE_TESTS(JurisdictionTypeTest);

TEST_P(JurisdictionTypeTest, ATypeInUseIsRefusedBeforeTheQuestionAFreeOneAskedThenReread)
{
    const int municipal = addType("Municipal Court");
    addType("Mayor's Court");
    // One of the three is inactive, yet the message below counts 3: inactive jurisdictions keep a
    // type in use as well.
    for (bool active : {true, true, false})
        addJurisdiction("Court", municipal, active);
    frmJurisdictionTypesList* l = list();
    EXPECT_EQ(l->windowTitle(), QStringLiteral("Jurisdiction Types List"));
    EXPECT_EQ(l->filterBox(), nullptr);
    // "Mayor's Court" sorts first, so the type in use stands in row 1 although it was added first.
    // The assertion guards the row numbers used below.
    ASSERT_EQ(l->grid()->text(1, 1), QStringLiteral("Municipal Court"));
    l->grid()->setRow(1);
    {
        ScriptedBoxes boxes;
        // No question is scripted, so the refusal has to come before it.
        boxes.answer(ui::vbOK, "This type is in use by 3 juridictions and cannot be removed.");
        key(l->grid(), Qt::Key_Delete);
    }
    l->grid()->setRow(0);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Are you sure you want to remove Jurisdiction Type entry?");
        key(l->grid(), Qt::Key_Delete);
    }
    EXPECT_EQ(count(QStringLiteral("[Jurisdiction Types]")), 1);
    // The grid drops to one row without a RefreshList call: the removal reads the list again.
    EXPECT_EQ(l->grid()->gridModel().rowCount(), 1);
}

TEST_P(JurisdictionTypeTest, ANewTypeSavedEmptyOrCancelledAndItsStamps)
{
    frmJurisdictionMaint* w = open<frmJurisdictionMaint>(0, true);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("New Detail for Type"));
    // Add mode writes the row on opening, so the window has an ID before anything is typed or
    // saved.
    const int id = w->DataID();
    EXPECT_EQ(cell("Description", id, "Jurisdiction Types").toString(), QString());
    EXPECT_EQ(w->lblJurisdictionCount->text(), QStringLiteral("(There are 0 jurisdictions displayed)"));
    w->CancelButton_Click();
    // Cancel in add mode has to delete the row that opening created.
    EXPECT_EQ(count(QStringLiteral("[Jurisdiction Types]")), 0);

    w = open<frmJurisdictionMaint>(0, true);
    ASSERT_NE(w, nullptr);
    const int saved = w->DataID();
    // OK with nothing typed is accepted and keeps the row with an empty description.
    w->OkButton_Click();
    EXPECT_EQ(cell("Description", saved, "Jurisdiction Types").toString(), QString());
    // The user stamp shows that the row was really kept. The empty description above would compare
    // equal for a null value too.
    EXPECT_EQ(cell("Created By", saved, "Jurisdiction Types").toString(), QStringLiteral("ANN"));

    w = open<frmJurisdictionMaint>(saved);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Label4[0]->text(), QStringLiteral("ANN"));
    // Saving a new type fills only the creation stamp. The update stamp stays empty until the edit
    // below is saved.
    EXPECT_EQ(w->Label4[2]->text(), QString());
    type(w->Text1, QStringLiteral("juvenile court"));
    EXPECT_EQ(w->Text1->text(), QStringLiteral("Juvenile Court"));
    w->OkButton_Click();
    EXPECT_EQ(cell("Description", saved, "Jurisdiction Types").toString(), QStringLiteral("Juvenile Court"));
    EXPECT_EQ(cell("Updated By", saved, "Jurisdiction Types").toString(), QStringLiteral("ANN"));
    EXPECT_EQ(locks(), 0);

    // Opened again to see the stored description in the title, which read "New Detail for Type" in
    // add mode.
    w = open<frmJurisdictionMaint>(saved);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Type Detail for 'Juvenile Court'"));
    w->CancelButton_Click();
}

TEST_P(JurisdictionTypeTest, TheGridKeepsTheTypesJurisdictionsAndIsReadOnlyOnOpeningAndOnActiveOnly)
{
    const int county = addType("County Court");
    const int other = addType("Municipal Court");
    const int warren = addJurisdiction("Warren County Court", county);
    addJurisdiction("Clark County Court", county, false);
    addJurisdiction("Springfield Municipal Court", other);
    addCase(warren);
    addCase(warren);
    frmJurisdictionMaint* w = open<frmJurisdictionMaint>(county);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->chkActiveOnly->isChecked());
    EXPECT_EQ(gridOffices(w), QStringList{"Warren County Court"});
    EXPECT_EQ(w->lblJurisdictionCount->text(), QStringLiteral("(There are 1 jurisdictions displayed)"));
    // The click reads the grid again and renews the label: the inactive Clark row joins Warren, so
    // the count goes from 1 to 2.
    w->chkActiveOnly->click();
    EXPECT_EQ(gridOffices(w), (QStringList{"Clark County Court", "Warren County Court"}));
    EXPECT_EQ(w->lblJurisdictionCount->text(), QStringLiteral("(There are 2 jurisdictions displayed)"));

    // a jurisdiction with two cases cannot be removed from here either
    w->grdJurisdictions->setRow(1);
    {
        ScriptedBoxes boxes;
        // Row 1 is Warren, which has both cases. Removal from this grid gives the same refusal as
        // the jurisdiction list.
        boxes.answer(ui::vbOK, "That Jurisdiction is used by 2 case(s) and cannot be removed.");
        key(w->grdJurisdictions, Qt::Key_Delete);
    }
    // a new jurisdiction opened from the grid does not take the type
    key(w->grdJurisdictions, Qt::Key_Insert);
    auto* court = ui::findForm<frmCourtMaint>();
    ASSERT_NE(court, nullptr);
    court->Form_Activate();
    EXPECT_TRUE(court->AddMode());
    // Index -1 means that no type is chosen, although the window was opened from the grid of
    // "County Court".
    EXPECT_EQ(court->DataCombo1->currentIndex(), -1);
    type(court->Text1, QStringLiteral("greene county court"));
    court->DataCombo1->setCurrentIndex(0); // "County Court"
    court->OkButton_Click();
    EXPECT_EQ(gridOffices(w).size(), 2) << "not read again when the jurisdiction window closes";
    // Checking the box again hides Clark and brings in Greene. The number of rows stays 2, so the
    // names have to be compared.
    w->chkActiveOnly->click();
    EXPECT_EQ(gridOffices(w), (QStringList{"Greene County Court", "Warren County Court"}));

    // opened from the grid, and the one window of its class
    w->grdJurisdictions->setRow(0);
    key(w->grdJurisdictions, Qt::Key_Space);
    court = ui::findForm<frmCourtMaint>();
    ASSERT_NE(court, nullptr);
    court->Form_Activate();
    EXPECT_EQ(court->Text1->text(), QStringLiteral("Greene County Court"));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "That window is already open with another record.");
        // Row 0 is the very record the window has open, and the same message still comes. An open
        // jurisdiction window is enough for the refusal.
        key(w->grdJurisdictions, Qt::Key_Space);
    }
    court->CancelButton_Click();

    // a removal from the grid reads it again and counts anew
    ASSERT_EQ(gridOffices(w).size(), 2);
    {
        ScriptedBoxes boxes;
        // Greene has no cases, so the question comes at once and Yes removes it.
        boxes.answer(ui::vbYes, "Are you sure you want to remove Jurisdiction entry?");
        w->grdJurisdictions->setRow(0);
        key(w->grdJurisdictions, Qt::Key_Delete);
    }
    EXPECT_EQ(gridOffices(w), QStringList{"Warren County Court"});
    EXPECT_EQ(w->lblJurisdictionCount->text(), QStringLiteral("(There are 1 jurisdictions displayed)"));
    w->CancelButton_Click();
    EXPECT_EQ(locks(), 0);
}

TEST_P(JurisdictionTypeTest, AnEmptyGridHasNoDetailAndASecondUserSeesTheTypeReadOnly)
{
    // This local hides the fixture's type() helper for the rest of the test, so text cannot be
    // typed here with a plain type(...) call.
    const int type = addType("County Court");
    // The lock has to exist before the window opens, since opening decides between editing and
    // read-only.
    lockAs("BOB", "Jurisdiction Types", type);
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "BOB started updating this record at");
    frmJurisdictionMaint* w = open<frmJurisdictionMaint>(type);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->OkButton->isEnabled());
    EXPECT_FALSE(w->Text1->isEnabled());
    // Queued on the same object, which lives to the end of the test, after the lock message was
    // used up by the opening.
    boxes.answer(ui::vbOK, "There are no records for which to display detail.");
    key(w->grdJurisdictions, Qt::Key_Space);
    // Insert still opens the jurisdiction window, even though the type itself is read-only here.
    key(w->grdJurisdictions, Qt::Key_Insert);
    EXPECT_NE(ui::findForm<frmCourtMaint>(), nullptr) << "Add works on an empty grid";
    ui::findForm<frmCourtMaint>()->unload();
    w->CancelButton_Click();
    // The one lock left is BOB's. Closing a read-only window must not remove a lock that belongs
    // to someone else.
    EXPECT_EQ(locks(), 1);
}

} // namespace
