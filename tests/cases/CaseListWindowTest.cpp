// The case list on both engines: the searches as the person types them, the
// count, the file-number option, and opening a case in the case window.
#include "CaseWindowTest.h"

#include "cases/frmCaseList.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MsgBox.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QTableView>

namespace {

using casetest::CaseWindowTest;

// Drives the case list as a person would, on top of the case window fixture. SetUp stores five
// clients with one case each and activates the list; search() then picks a mode, types, loads and
// reads the names back from the grid. The tests cover the grid's smallest size, the three search
// modes with their filters, opening a case from the selected row, and the list with file numbers
// turned off.
class CaseList : public CaseWindowTest {
protected:
    void SetUp() override
    {
        CaseWindowTest::SetUp();
        const int john = addClient("John", "Smith");
        const int joan = addClient("Joan", "Smith");
        const int bob = addClient("Bob", "Smith");
        const int kate = addClient("Kate", "O'Brien");
        const int gone = addClient("Jody", "Smith", true);
        // The values include near misses for the searches: 1199 lies just below 1200, TR-1 falls
        // outside CR-, and Jody, archived by the third argument above, would match by name, docket
        // and file number if she were not left out.
        addFullCase(john, {{"Docket Number", db::Value("CR-100")}, {"File Number", db::Value(1199)}});
        addFullCase(joan, {{"Docket Number", db::Value("CR-200")}, {"File Number", db::Value(1200)}});
        addFullCase(bob, {{"Docket Number", db::Value("TR-1")}, {"File Number", db::Value(1500)}, {"Case Type", db::Value("J")}});
        addFullCase(kate, {{"Docket Number", db::Value("CR-300")}, {"File Number", db::Value(1201)}});
        addFullCase(gone, {{"Docket Number", db::Value("CR-400")}, {"File Number", db::Value(1300)}});
        list = &ui::form<cases::frmCaseList>();
        list->Form_Activate();
    }
    // Runs the search for what is typed in the mode; the names listed.
    QStringList search(int mode, const QString& typed)
    {
        // The mode is chosen before typing, since it decides what the box accepts: in mode 2
        // letters are dropped.
        list->SSOption1[mode]->click();
        type(list->Text1, typed);
        list->LoadCaseList();
        QStringList names;
        // Column 3 holds the first name and column 2 the last, so a row reads as "Joan Smith". The
        // grid's order is kept, which lets the tests check sorting too.
        for (int r = 0; r < list->grdCases->model()->rowCount(); ++r)
            names << list->grdCases->text(r, 3) + u' ' + list->grdCases->text(r, 2);
        return names;
    }

    cases::frmCaseList* list = nullptr;
};
INSTANTIATE_ENGINE_TESTS(CaseList);

// At its smallest the list leaves its grid room for the headings and five rows.
TEST_P(CaseList, AtItsSmallestTheGridShowsFiveRowsUnderItsHeadings)
{
    list->show();
    list->resize(list->minimumSize());
    // The new size reaches the grid through the event loop, so its height is read after the events
    // have run.
    QCoreApplication::processEvents();
    const QHeaderView& headings = *static_cast<const QTableView*>(list->grdCases)->horizontalHeader();
    // Hidden headings would have no height and make the next check easier to pass.
    EXPECT_GT(headings.height(), 0);
    EXPECT_GE(list->grdCases->height(), headings.height() + 5 * list->grdCases->verticalHeader()->defaultSectionSize());
}

TEST_P(CaseList, FindsByNameDocketAndFileNumberAsTyped)
{
    EXPECT_EQ(list->Text1->text(), cases::frmCaseList::kHint);
    EXPECT_EQ(list->grdCases->model()->rowCount(), 0) << "nothing is searched before Refresh";
    EXPECT_FALSE(list->DataCombo1->isEnabled());
    // isVisibleTo asks whether the option would show if the list did, so the list need not be on
    // screen.
    EXPECT_TRUE(list->SSOption1[2]->isVisibleTo(list));

    // The text before the comma is the last name and the text after it the start of the first
    // name, so Bob drops out. Joan comes before John although John was added first.
    EXPECT_EQ(search(0, "Smith, Jo"), (QStringList{"Joan Smith", "John Smith"})) << "archived clients left out";
    EXPECT_EQ(list->lblCaseCount->text(), "(Currently 2 displayed)");
    EXPECT_EQ(search(0, "O'Brien"), QStringList{"Kate O'Brien"});
    list->chkShowArchived->setChecked(true);
    EXPECT_EQ(search(0, "Smith, Jo"), (QStringList{"Joan Smith", "Jody Smith", "John Smith"}));
    list->chkShowArchived->setChecked(false);

    // Dockets match by their beginning without regard to case, in docket order: CR-100, CR-200,
    // CR-300.
    EXPECT_EQ(search(1, "cr-"), (QStringList{"John Smith", "Joan Smith", "Kate O'Brien"}));
    EXPECT_EQ(list->Text1->text(), "CR-") << "capitals as typed";
    // The x is dropped and the search runs for 1200. It lists file numbers from there upwards,
    // here 1200, 1201 and 1500, so 1199 is missing.
    EXPECT_EQ(search(2, "12x00"), (QStringList{"Joan Smith", "Kate O'Brien", "Bob Smith"})) << "letters cannot be typed";
    EXPECT_EQ(list->Text1->text(), "1200");
    // a search of one case type
    list->optTypes[1]->click();
    EXPECT_TRUE(list->DataCombo1->isEnabled());
    choose(list->DataCombo1, db::Value("J"));
    // With no file number typed, the case type alone narrows the list to the one case of type J.
    EXPECT_EQ(search(2, ""), QStringList{"Bob Smith"});
    list->optTypes[0]->click();
    EXPECT_FALSE(list->DataCombo1->isEnabled());
    EXPECT_TRUE(list->DataCombo1->boundText().isNull());
}

TEST_P(CaseList, OpensTheChosenCaseWithItsClient)
{
    ASSERT_EQ(search(0, "O'Brien").size(), 1);
    list->grdCases->setRow(0);
    // The space key is sent straight to the grid and opens the selected row.
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(list->grdCases, &space);
    cases::frmCaseMaint* w = window();
    ASSERT_NE(w, nullptr);
    // Columns 0 and 1 hold the case ID and client ID; the window must receive both.
    EXPECT_EQ(w->DataID(), list->grdCases->text(0, 0).toInt());
    EXPECT_EQ(w->openRequest().parent(core::Parent::ClientID), list->grdCases->text(0, 1).toInt());
    w->Form_Activate();
    EXPECT_EQ(w->controls().lblName[0]->text(), "Kate O'Brien");
    {
        // The same row is still selected and its window is still open, so a second attempt brings
        // a message.
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "That window is already open with another record.");
        list->OpenSelectedCase();
    }
    w->CancelButton_Click();
    EXPECT_EQ(locks(), 0);

    // an empty list opens nothing
    search(0, "Nobody");
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "There are no records for which to display detail.");
    list->OpenSelectedCase();
    // This also shows that Cancel closed the earlier window.
    EXPECT_EQ(window(), nullptr);
}

TEST_P(CaseList, WithoutFileNumbersTheOptionAndColumnAreHidden)
{
    // The list from SetUp came up with file numbers on, so it is unloaded before the setting
    // changes and the pointer is taken anew.
    list->unload();
    setParameter("Use File Number", db::Value(false));
    list = &ui::form<cases::frmCaseList>();
    list->Form_Activate();
    EXPECT_FALSE(list->SSOption1[2]->isVisibleTo(list));
    EXPECT_TRUE(list->grdCases->isColumnHidden(cases::frmCaseList::kFileNumberColumn));
}

} // namespace
