// Probation officers: the list with its "Active Only" / "Show All" options
// and the removal of an officer without cases, and the window with its
// Inactive rule, cases grid, case opening after a save, and focus memory.
#include "ReferenceTest.h"

#include "clients/ClientHooks.h"
#include "core/MenuTargets.h"
#include "reference/ReferenceLists.h"
#include "reference/ReferenceWindows.h"
#include "reference/frmProbationOfficerMaint.h"
#include "support/QtPrinters.h"
#include "support/ScriptedBoxes.h"

#include "platform/ui/DataCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MsgBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using reference::frmProbationOfficerMaint;
using reference::frmProbationOfficersList;
using referencetest::CaseWindowStandIn;
using referencetest::ReferenceTest;

// Exercises the probation officers list and the officer window on a real test database, with
// officers, clients and cases inserted directly and the windows worked by keys, clicks and focus
// events. Whether an officer has cases, and whether these are open, decides what may be removed or
// changed, so most tests begin with addOfficer() and onCase(). The officer window locks its record
// while editing; the tests follow that lock through save, cancel, opening a case and coming back.
class ProbationOfficerTest : public ReferenceTest {
protected:
    // Clients is needed as well, because onCase() writes a client for each case.
    ProbationOfficerTest() { alsoMakeMainTables({"Probation_Officers", "Clients"}); }
    int addOfficer(const char* last, const char* first, bool inactive = false)
    {
        return insert(QStringLiteral("Probation_Officers"), {{"Last_Name", db::Value(last)},
                                                             {"First_Name", db::Value(first)},
                                                             {"Inactive", db::Value(inactive)},
                                                             {"Country_ID", db::Value(1)}});
    }
    // Adds a client and a case that ties the client to the officer, and returns the ID of the
    // case. A completion code of 0 leaves the case open; the tests use 4 and 5 for closed ones.
    int onCase(int officer, int completion = 0, const char* client = "Doe")
    {
        const int c = insert(QStringLiteral("Clients"), {{"Last Name", db::Value(client)}, {"First Name", db::Value("Jo")}});
        return insert(QStringLiteral("Cases"), {{"People ID", db::Value(c)},
                                                {"Probation_Officer_ID", db::Value(officer)},
                                                {"Completion Code", db::Value(completion)}});
    }
    db::Value column(const char* name, int id) { return cell(name, id, "Probation_Officers"); }
    // Reads the last names from top to bottom, so comparisons check the sort order too.
    static QStringList lastNames(frmProbationOfficersList* l)
    {
        QStringList out;
        for (int r = 0; r < l->grid()->gridModel().rowCount(); ++r)
            out << l->grid()->text(r, 3);
        return out;
    }
};
INSTANTIATE_ENGINE_TESTS(ProbationOfficerTest);

TEST_P(ProbationOfficerTest, TheListShowsActiveOfficersUntilShowAllAndKeepsOfficersWithCases)
{
    const int smith = addOfficer("Smith", "Ann");
    addOfficer("Adams", "Bo", true);
    const int brown = addOfficer("Brown", "Cy");
    // The same name as the first Smith, but without cases. Only the ID tells the two apart.
    const int smith2 = addOfficer("Smith", "Ann");
    onCase(smith, 4); // a closed case keeps the officer too
    reference::RegisterReferenceWindows();
    core::openMenuTarget(QStringLiteral("frmProbationOfficersList"));
    auto* l = ui::findForm<frmProbationOfficersList>();
    ASSERT_NE(l, nullptr);
    l->RefreshList();
    EXPECT_EQ(l->windowTitle(), QStringLiteral("Probation Officers"));
    EXPECT_EQ(l->CloseButton, nullptr) << "closed through its title bar";
    ASSERT_NE(l->optActive, nullptr);
    EXPECT_TRUE(l->optActive->isChecked());
    // Adams is inactive and left out until Show All is chosen.
    EXPECT_EQ(lastNames(l), (QStringList{"Brown", "Smith", "Smith"}));
    // The two Smiths tie on both names, so the lower ID comes first: row 1 has the case and row 2
    // is free. The removals below select by these row numbers.
    EXPECT_EQ(l->grid()->text(1, 0).toInt(), smith) << "by last name, first name, ID";
    EXPECT_EQ(l->grid()->text(0, 1), QStringLiteral("No"));
    l->optAll->click();
    EXPECT_EQ(lastNames(l), (QStringList{"Adams", "Brown", "Smith", "Smith"}));
    l->optActive->click();
    EXPECT_EQ(lastNames(l).size(), 3);

    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "This probation officer has cases and cannot be removed.");
        // The Smith with the closed case: refused outright, with no question asked.
        l->grid()->setRow(1);
        key(l->grid(), Qt::Key_Delete);
    }
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Are you sure you want to remove the Probation Officer?");
        // The Smith without cases: asked about, and removed on Yes.
        l->grid()->setRow(2);
        key(l->grid(), Qt::Key_Delete);
    }
    EXPECT_TRUE(column("ID", smith2).isNull());
    EXPECT_FALSE(column("ID", brown).isNull());
    // The grid no longer shows the removed officer, without a RefreshList() call from the test.
    EXPECT_EQ(lastNames(l), (QStringList{"Brown", "Smith"}));
}

TEST_P(ProbationOfficerTest, ANewOfficerIsWrittenAtOnceAndSavedWithEmptyNames)
{
    frmProbationOfficerMaint* w = open<frmProbationOfficerMaint>(0, true);
    ASSERT_NE(w, nullptr);
    // The row already exists while the window is open, so its stamps and country can be read
    // before OK.
    const int id = w->DataID();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("New Probation Officer Detail"));
    EXPECT_EQ(column("Country_ID", id).toInt(), 1);
    EXPECT_EQ(column("Created_By", id).toString(), QStringLiteral("ANN"));
    EXPECT_EQ(column("Date_Created", id).toDateTime(), referencetest::kNow);
    EXPECT_FALSE(w->Check1->isEnabled()) << "no Inactive for a new officer";
    EXPECT_EQ(w->focusWidget(), w->Text8) << "a fresh load starts at Title";
    w->CancelButton_Click();
    // Cancel takes the new row out again, and this test had added no other officer.
    EXPECT_EQ(count(QStringLiteral("Probation_Officers")), 0);

    w = open<frmProbationOfficerMaint>(0, true);
    ASSERT_NE(w, nullptr);
    const int saved = w->DataID();
    type(w->Text9, QStringLiteral("jr."));
    EXPECT_EQ(w->Text9->text(), QStringLiteral("Jr."));
    w->OkButton_Click();
    EXPECT_EQ(ui::findForm<frmProbationOfficerMaint>(), nullptr);
    // Names left blank are saved as empty texts, not as nulls, so both checks are needed:
    // toString() alone would give an empty text for a null too.
    for (const char* name : {"First_Name", "Last_Name", "Organization"}) {
        EXPECT_FALSE(column(name, saved).isNull()) << name;
        EXPECT_EQ(column(name, saved).toString(), QString()) << name;
    }
    // Saving a new officer sets no updated stamps; only the created ones are filled.
    EXPECT_EQ(column("Updated_By", saved).toString(), QString());
    EXPECT_TRUE(column("Last_Updated", saved).isNull());
    EXPECT_EQ(locks(), 0);
}

TEST_P(ProbationOfficerTest, InactiveMayChangeOnlyWithoutOpenCases)
{
    const int closedOnly = addOfficer("Closed", "Only");
    onCase(closedOnly, 5);
    // Inactive and yet with an open case, a state written directly to the table because the window
    // keeps the box disabled for such an officer.
    const int busy = addOfficer("Busy", "Bee", true);
    onCase(busy);
    onCase(busy, 5, "Zed");
    struct Case {
        int officer;
        bool enabled;
        // For the busy officer one case is open and one closed, so the count reads 1 at first and
        // 2 once Active Only is off. The other officer has only a closed case: 0, then 1.
        int shown; // cases with Active Only
        int all;
    } cases[] = {{closedOnly, true, 0, 1}, {busy, false, 1, 2}};
    for (const Case& c : cases) {
        frmProbationOfficerMaint* w = open<frmProbationOfficerMaint>(c.officer);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Probation Officer Detail"));
        EXPECT_EQ(w->Check1->isEnabled(), c.enabled) << c.officer;
        EXPECT_EQ(w->lblCaseCount->text(), QStringLiteral("(There are %1 displayed)").arg(c.shown));
        // Active Only starts checked, so this click turns it off and brings in the closed cases.
        w->chkActive->click();
        EXPECT_EQ(w->lblCaseCount->text(), QStringLiteral("(There are %1 displayed)").arg(c.all));
        w->OkButton_Click();
    }
    EXPECT_TRUE(column("Inactive", busy).toBool()) << "kept, with the box disabled";
    EXPECT_EQ(locks(), 0);
}

TEST_P(ProbationOfficerTest, OpeningACaseSavesTheOfficerFirstAndTheNextActivationLoadsIt)
{
    const int officer = addOfficer("Smith", "Ann");
    const int caseId = onCase(officer);
    clients::clientWindowHooks().caseWindow = core::windowRef<CaseWindowStandIn>();
    frmProbationOfficerMaint* w = open<frmProbationOfficerMaint>(officer);
    ASSERT_NE(w, nullptr);
    w->Text5->setText(QStringLiteral("County Probation"));
    // Space on the grid opens the selected case. The edit to Text5 has not been saved at this
    // point, so finding it in the table shows that opening the case saved it.
    key(w->grdCases, Qt::Key_Space);
    EXPECT_EQ(column("Organization", officer).toString(), QStringLiteral("County Probation")) << "saved first";
    EXPECT_EQ(locks(), 0) << "and let go";
    auto* caseWindow = ui::findForm<CaseWindowStandIn>();
    ASSERT_NE(caseWindow, nullptr);
    EXPECT_EQ(caseWindow->request.dataId, caseId);

    // the case window open: the officer is saved anyway, and taken up again at once
    w->Form_Activate();
    // Activation locked the record again, so the window can be edited and one lock is held.
    EXPECT_TRUE(w->editable());
    EXPECT_EQ(locks(), 1);
    w->Text5->setText(QStringLiteral("State Probation"));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "That window is already open with another record.");
        key(w->grdCases, Qt::Key_Space);
    }
    // The case window refused, but the save had already happened. The officer is then locked again
    // without another activation, as the next two checks show.
    EXPECT_EQ(column("Organization", officer).toString(), QStringLiteral("State Probation"));
    EXPECT_TRUE(w->editable());
    EXPECT_EQ(locks(), 1);
    caseWindow->unload();
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "you cannot add or delete cases except through Clients.");
        // Insert on the cases grid only brings up this message.
        key(w->grdCases, Qt::Key_Insert);
    }
    w->CancelButton_Click();
    EXPECT_EQ(locks(), 0);
}

// The postal look-up puts a city into its box whole when the column holds
// it (the box's own limit is for typing); one longer than the column is
// told and cut to it.
TEST_P(ProbationOfficerTest, ThePostalLookUpFillsTheCityWholeAndTellsWhatDoesNotFit)
{
    {
        // Adds two places to the system database. The connection lives only in this block and is
        // gone before the window does its look-up.
        db::Connection c;
        c.Open(core::session().SystemConnectionString);
        c.ExecuteBatch(QStringLiteral("INSERT INTO [Postal Codes] ([Country ID], [Postal Code], City, [State/Province]) "
                                      "VALUES (?, ?, ?, ?)"),
                       {{1, "20772", "Upper Marlboro", "MD"}, {1, "20773", "Upper Marlboro Heights East", "MD"}});
    }
    const int officer = addOfficer("Smith", "Ann");
    frmProbationOfficerMaint* w = open<frmProbationOfficerMaint>(officer);
    ASSERT_NE(w, nullptr);
    w->Text10->setText(QStringLiteral("20772"));
    leave(w->Text10);
    // Upper Marlboro has 14 characters and fits the column's 20.
    EXPECT_EQ(w->Text11->text(), QStringLiteral("Upper Marlboro"));
    w->OkButton_Click();
    ASSERT_EQ(ui::findForm<frmProbationOfficerMaint>(), nullptr);
    EXPECT_EQ(column("City", officer).toString(), QStringLiteral("Upper Marlboro"));

    w = open<frmProbationOfficerMaint>(officer);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Text11->text(), QStringLiteral("Upper Marlboro"));
    // The look-up needs an empty city, so the one saved before is cleared first.
    w->Text11->clear();
    w->Text10->setText(QStringLiteral("20773"));
    {
        ScriptedBoxes boxes;
        // The full name has 27 characters. The first 20 are "Upper Marlboro" (14), a space and
        // "Heigh" (5).
        boxes.answer(ui::vbOK, "The city \"Upper Marlboro Heights East\" is longer than the 20 characters it can hold. "
                               "\"Upper Marlboro Heigh\" was entered");
        leave(w->Text10);
    }
    EXPECT_EQ(w->Text11->text(), QStringLiteral("Upper Marlboro Heigh"));
    w->OkButton_Click();
    ASSERT_EQ(ui::findForm<frmProbationOfficerMaint>(), nullptr);
    EXPECT_EQ(column("City", officer).toString(), QStringLiteral("Upper Marlboro Heigh"));
}

TEST_P(ProbationOfficerTest, ComingBackReturnsTheFocusToTheControlLastUsed)
{
    const int officer = addOfficer("Smith", "Ann");
    frmProbationOfficerMaint* w = open<frmProbationOfficerMaint>(officer);
    ASSERT_NE(w, nullptr);
    // For an existing officer without open cases the Inactive box is enabled and takes the focus.
    // A new officer has it disabled and starts at Title instead.
    EXPECT_EQ(w->focusWidget(), w->Check1) << "a fresh load starts at Inactive";
    enter(w->Text16);
    // The remembered position is a number of its own and need not match the control's name: Text16
    // gives 16, but Text1 gives 3.
    EXPECT_EQ(w->focusPosition(), 16);
    enter(w->Text1);
    EXPECT_EQ(w->focusPosition(), 3);
    enter(w->Text5);
    w->Text8->setFocus(); // as another window took it and gave it back
    // Text5 was the last box sent a focus event through enter(), so activation goes back there and
    // not to Text8.
    w->Form_Activate();
    EXPECT_EQ(w->focusWidget(), w->Text5);

    // leaving an empty postal code with the city empty: state emptied, on to the phone
    w->Text12->setText(QStringLiteral("OH"));
    // In this window Text11 is the city, Text12 the state and Text13 the phone, which differs from
    // the office location window.
    leave(w->Text10);
    EXPECT_EQ(w->Text12->text(), QString());
    EXPECT_EQ(w->focusWidget(), w->Text13);
    w->CancelButton_Click();

    // Placed after Cancel has released the test's own lock, so the next open finds the record held
    // by BOB.
    lockAs("BOB", "Probation_Officers", officer);
    ScriptedBoxes boxes;
    // Scripted before the window opens, as the message comes up while it is opening.
    boxes.answer(ui::vbOK, "BOB started updating this record at");
    w = open<frmProbationOfficerMaint>(officer);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->Check1->isEnabled());
    EXPECT_EQ(w->focusWidget(), w->CancelButton) << "the read-only view starts at Cancel";
    w->CancelButton_Click();
    // The lock that remains is BOB's. Cancelling a read-only view must not remove it.
    EXPECT_EQ(locks(), 1);
}

} // namespace
