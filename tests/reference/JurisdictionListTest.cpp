// The jurisdiction list: "Active Only", the sort order, the grid's keys, and
// the removal with its in-use count, its question and the rows that another
// workstation holds or that come into use meanwhile.
#include "ReferenceTest.h"

#include "core/MenuTargets.h"
#include "reference/Jurisdictions.h"
#include "reference/ReferenceWindows.h"
#include "reference/frmCourtList.h"
#include "reference/frmCourtMaint.h"
#include "support/QtPrinters.h"
#include "support/ScriptedBoxes.h"

#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/MsgBox.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

using referencetest::ReferenceProbe;
using referencetest::ReferenceTest;
using reference::frmCourtList;
using reference::frmCourtMaint;

// Drives the jurisdiction list through the keys of its grid and checks what follows in the grid,
// the tables and the record locks. Tests that use the window seed rows first, because list() opens
// it and reads the table at once. Rows changed by SQL after that stay stale in the grid until the
// next read, and several tests rely on it. Answers to message boxes are queued before the call
// that raises them. The two tests of a record held elsewhere call reference::RemoveJurisdiction
// directly, with a ReferenceProbe acting as the other workstation.
class JurisdictionListTest : public ReferenceTest {
protected:
    frmCourtList* list()
    {
        // Registration comes first because the menu opens the window by name alone.
        reference::RegisterReferenceWindows();
        core::openMenuTarget(QStringLiteral("frmCourtList"));
        // The pointer is null when no such window is open. Callers assert on it, so a failed
        // opening ends the test before anything is dereferenced.
        auto* l = ui::findForm<frmCourtList>();
        if (l)
            l->RefreshList(); // as its activation does
        return l;
    }
    // The offices the grid shows, in order.
    static QStringList offices(frmCourtList* l)
    {
        QStringList out;
        // Column 1 holds the office name. Rows are taken from top to bottom, so one comparison
        // checks both the filter and the sort order.
        for (int r = 0; r < l->grid()->gridModel().rowCount(); ++r)
            out << l->grid()->text(r, 1);
        return out;
    }
    // The grid's row of an office.
    static int rowOf(frmCourtList* l, const char* office) { return int(offices(l).indexOf(QString::fromUtf8(office))); }
    void removeRow(frmCourtList* l, const char* office)
    {
        // The name must be in the grid: rowOf gives -1 for an absent one, and that goes to setRow
        // unchecked. After a direct insert, call RefreshList before this.
        l->grid()->setRow(rowOf(l, office));
        key(l->grid(), Qt::Key_Delete);
    }
};
// GoogleTest runs TEST_P bodies only for an instantiated suite, so the fixture needs this line.
INSTANTIATE_ENGINE_TESTS(JurisdictionListTest);

TEST_P(JurisdictionListTest, ActiveOnlyHidesInactiveOnesAndBothListsKeepTheSortNameOrder)
{
    const int county = addType("County Court");
    addJurisdiction("Warren County Court", county);
    addJurisdiction("Fairview Mayor's Court", 0, false);
    const int sorted = addJurisdiction("Zanesville Court");
    // The sort name contradicts the office name on purpose. With 'AAA' the Zanesville row must
    // come first; sorted by office name it would come last.
    exec(QStringLiteral("UPDATE Jurisdictions SET [Sort Name] = 'AAA' WHERE ID = ?"), {sorted});
    frmCourtList* l = list();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->windowTitle(), QStringLiteral("Jurisdictions"));
    ASSERT_TRUE(l->filterBox()->isChecked());
    EXPECT_EQ(offices(l), (QStringList{"Zanesville Court", "Warren County Court"}));
    // Unchecking the box reads the grid again without a RefreshList call: Fairview, the inactive
    // row, appears between the other two.
    l->filterBox()->click();
    EXPECT_EQ(offices(l), (QStringList{"Zanesville Court", "Fairview Mayor's Court", "Warren County Court"}));
    const int warren = rowOf(l, "Warren County Court");
    EXPECT_EQ(l->grid()->text(warren, 7), QStringLiteral("County Court")) << "the type's description under Type";
    EXPECT_EQ(l->grid()->text(warren, 10), QStringLiteral("Yes"));
    EXPECT_EQ(l->grid()->text(rowOf(l, "Fairview Mayor's Court"), 10), QStringLiteral("No"));
    EXPECT_EQ(l->grid()->gridModel().headerData(7, Qt::Horizontal).toString(), QStringLiteral("Type"));
    l->filterBox()->click();
    EXPECT_EQ(offices(l).size(), 2);
}

TEST_P(JurisdictionListTest, InsertAddsSpaceOpensAndANewRowShowsAtItsSortPlace)
{
    addJurisdiction("Clark County Common Pleas");
    frmCourtList* l = list();
    ASSERT_NE(l, nullptr);
    key(l->grid(), Qt::Key_Insert);
    auto* w = ui::findForm<frmCourtMaint>();
    ASSERT_NE(w, nullptr);
    // The tests call Form_Activate themselves, since the detail window reads its record there and
    // not when the key is pressed.
    w->Form_Activate();
    type(w->Text1, QStringLiteral("allen county court"));
    leave(w->Text1);
    {
        ScriptedBoxes boxes;
        // Only one detail window can be open. The new record still occupies it, so Space on the
        // Clark row is refused and the add window stays as it is.
        boxes.answer(ui::vbOK, "That window is already open with another record.");
        key(l->grid(), Qt::Key_Space);
    }
    w->OkButton_Click();
    l->RefreshList();
    // Allen was added last but sorts before Clark. The name was typed in small letters and is
    // listed in proper case.
    EXPECT_EQ(offices(l), (QStringList{"Allen County Court", "Clark County Common Pleas"}));
    EXPECT_EQ(l->grid()->row(), 0) << "from the first row";

    l->grid()->setRow(1);
    key(l->grid(), Qt::Key_Space);
    w = ui::findForm<frmCourtMaint>();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->AddMode());
    // Clark was the first record inserted, so its ID is 1. That it also stands in grid row 1,
    // counted from 0, is a coincidence.
    EXPECT_EQ(w->DataID(), 1);
    w->Form_Activate();
    w->CancelButton_Click();
    EXPECT_EQ(locks(), 0);
}

TEST_P(JurisdictionListTest, AnEmptyListHasNoDetailButAddsAndAMissingRowOpensNoWindow)
{
    frmCourtList* l = list();
    ASSERT_NE(l, nullptr);
    {
        ScriptedBoxes boxes;
        // One answer for each key: Space and Delete both stop at the same message when the grid
        // has no row.
        boxes.answer(ui::vbOK, "There are no records for which to display detail.");
        boxes.answer(ui::vbOK, "There are no records for which to display detail.");
        key(l->grid(), Qt::Key_Space);
        key(l->grid(), Qt::Key_Delete);
    }
    EXPECT_EQ(ui::findForm<frmCourtMaint>(), nullptr);
    key(l->grid(), Qt::Key_Insert);
    ASSERT_NE(ui::findForm<frmCourtMaint>(), nullptr);
    ui::findForm<frmCourtMaint>()->unload();

    // a row deleted elsewhere after the list was read
    const int id = addJurisdiction("Gone Court");
    l->RefreshList();
    // The grid still shows the deleted row, so Space opens a window for an ID that no longer
    // exists.
    exec(QStringLiteral("DELETE FROM Jurisdictions WHERE ID = ?"), {id});
    key(l->grid(), Qt::Key_Space);
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, QStringLiteral("Internal Error: Unable to re-read record #%1.").arg(id).toUtf8().constData());
    // The failed read shows up only here, which is why the answer may be queued after the key
    // press. The window then closes itself and leaves no lock.
    ui::findForm<frmCourtMaint>()->Form_Activate();
    EXPECT_EQ(ui::findForm<frmCourtMaint>(), nullptr);
    EXPECT_EQ(locks(), 0);
}

TEST_P(JurisdictionListTest, RemovalCountsTheCasesAsksAndRereads)
{
    const int used = addJurisdiction("Springfield Municipal Court");
    addCase(used);
    addCase(used);
    const int free = addJurisdiction("Riverside Municipal Court");
    frmCourtList* l = list();
    ASSERT_NE(l, nullptr);
    {
        ScriptedBoxes boxes;
        // Only this box is scripted: a jurisdiction in use is refused before the question is
        // asked.
        boxes.answer(ui::vbOK, "That Jurisdiction is used by 2 case(s) and cannot be removed.");
        removeRow(l, "Springfield Municipal Court");
        // The mask 0x70 keeps bits 4 to 6 of the style, the icon, so the button bits below them do
        // not affect the comparison.
        EXPECT_EQ(boxes.shown().at(0).style & 0x70, ui::vbInformation);
    }
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbNo, "Are you sure you want to remove Jurisdiction entry?");
        removeRow(l, "Riverside Municipal Court");
    }
    EXPECT_EQ(count(QStringLiteral("Jurisdictions")), 2);
    // removed elsewhere after the list was read
    exec(QStringLiteral("DELETE FROM Jurisdictions WHERE ID = ?"), {free});
    {
        ScriptedBoxes boxes;
        // The question still comes for a stale row. Only after Yes does the removal find that the
        // record is gone.
        boxes.answer(ui::vbYes, "Are you sure you want to remove Jurisdiction entry?");
        boxes.answer(ui::vbOK, "That ID is no longer on file.");
        removeRow(l, "Riverside Municipal Court");
    }
    const int other = addJurisdiction("Lebanon Court");
    // Lebanon was inserted behind the list's back, so the grid needs this read before removeRow
    // can find it.
    l->RefreshList();
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Are you sure you want to remove Jurisdiction entry?");
        removeRow(l, "Lebanon Court");
    }
    // A stored row has an ID, so a null here means that the row itself is gone.
    EXPECT_TRUE(cell("ID", other).isNull());
    EXPECT_EQ(offices(l), QStringList{"Springfield Municipal Court"}) << "the list read again";
}

TEST_P(JurisdictionListTest, AJurisdictionThatGainsACaseBeforeItsDeleteStays)
{
    const int id = addJurisdiction("Xenia Court");
    // open in a detail window on another workstation: the delete waits
    ReferenceProbe other(connectionString(), QStringLiteral("BOB"), QStringLiteral("WS2"));
    ASSERT_EQ(other.send(QStringLiteral("open %1").arg(id)), "ok editable");
    onWait = [&](int n) {
        // The first wait passes with nothing changed. During the second the case is added and
        // BOB's window closes, so the delete gets the record only after it has come into use.
        if (n != 2)
            return;
        addCase(id); // nothing holds the database while the delete waits
        other.send(QStringLiteral("cancel"));
    };
    ScriptedBoxes boxes;
    boxes.answer(ui::vbYes, "Are you sure you want to remove Jurisdiction entry?");
    // The cases are counted twice: none before the question, which is why it is asked, and one
    // after the wait, which stops the delete.
    boxes.answer(ui::vbOK, "That Jurisdiction is used by 1 case(s) and cannot be removed.");
    EXPECT_FALSE(reference::RemoveJurisdiction(id));
    EXPECT_EQ(cell("Office Name", id).toString(), QStringLiteral("Xenia Court"));
    EXPECT_EQ(waits, 2);
    EXPECT_EQ(locks(), 0);
}

TEST_P(JurisdictionListTest, AJurisdictionOpenOnAnotherWorkstationStaysWhenTheWaitIsGivenUp)
{
    const int id = addJurisdiction("Xenia Court");
    ReferenceProbe other(connectionString(), QStringLiteral("BOB"), QStringLiteral("WS2"));
    ASSERT_EQ(other.send(QStringLiteral("open %1").arg(id)), "ok editable");
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Are you sure you want to remove Jurisdiction entry?");
        // Cancel gives up the wait. The removal then reports the lock, returns false and leaves
        // the row.
        boxes.answer(ui::vbCancel, "Check other");
        boxes.answer(ui::vbOK, "That record is apparently locked elsewhere. Try again later.");
        EXPECT_FALSE(reference::RemoveJurisdiction(id));
    }
    EXPECT_EQ(cell("Office Name", id).toString(), QStringLiteral("Xenia Court"));
    EXPECT_EQ(locks(), 1) << "BOB's window still has it";
    EXPECT_EQ(other.send(QStringLiteral("cancel")), "ok closed");
    EXPECT_EQ(locks(), 0);
    ScriptedBoxes boxes;
    boxes.answer(ui::vbYes, "Are you sure you want to remove Jurisdiction entry?");
    // With BOB's window closed the same call needs only the question. No wait or lock message is
    // scripted this time.
    EXPECT_TRUE(reference::RemoveJurisdiction(id));
}

TEST_P(JurisdictionListTest, TheMenuItemsAndTheClientWindowsOpenerAreRegistered)
{
    reference::RegisterReferenceWindows();
    EXPECT_TRUE(core::hasMenuTarget(QStringLiteral("frmCourtList")));
    EXPECT_TRUE(core::hasMenuTarget(QStringLiteral("frmJurisdictionTypesList")));
    // A registered name alone does not show what it opens, so the target is opened and the window
    // looked up by its class.
    EXPECT_TRUE(core::openMenuTarget(QStringLiteral("frmJurisdictionTypesList")));
    EXPECT_NE(ui::findForm<reference::frmJurisdictionTypesList>(), nullptr);
}

} // namespace
