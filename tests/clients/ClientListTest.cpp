// The client list window on both engines: searching through its controls,
// opening and starting clients, removing one, and a long result read only
// as far as the grid shows it.
#include "ClientWindowTest.h"

#include "clients/ClientWindows.h"
#include "clients/frmClientList.h"
#include "core/MenuTargets.h"
#include "platform/ui/DataGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using clients::frmClientList;
using clients::frmClientMaint;
using db::Value;

// Drives the client list window through its controls and key presses, then checks the grid, the
// database and the windows that open. A test adds its clients first and then searches, because the
// grid holds nothing until a search runs. Message boxes are scripted with ScriptedBoxes before the
// key that raises them, and window() gives the client window a key has opened. Handlers such as
// optType_Click are called by hand after a control is set from code.
class ClientList : public clienttest::ClientWindowTest {
protected:
    void SetUp() override
    {
        ClientWindowTest::SetUp();
        list = &ui::form<frmClientList>();
        // SetUp does not show the list, so its activation handler is called directly.
        list->Form_Activate();
    }
    // Joins column 4, the last name, and column 2, the first name, in row order. Comparing the
    // result therefore checks the sorting as well as the matches.
    QStringList shownNames()
    {
        QStringList names;
        for (int r = 0; r < list->ClientGrid->model()->rowCount(); ++r)
            names << list->ClientGrid->text(r, 4) + QStringLiteral(", ") + list->ClientGrid->text(r, 2);
        return names;
    }
    void search(const QString& text)
    {
        list->Text1->setText(text);
        list->LoadClientList();
    }

    // Points at the form that ui::form hands out; the fixture does not own it. Once the list has
    // closed, by Esc or unload(), ask ui::findForm instead of using this pointer.
    frmClientList* list = nullptr;
};

TEST_P(ClientList, FindsByNameTypeAndArchivedStateThroughItsControls)
{
    addClient("John", "Smith");
    addClient("Jo", "Smith", "J");
    addClient("Mary", "O'Brien");
    // Being archived keeps Bob out of the results until chkArchived is ticked further down.
    addClient("Bob", "Smith", "A", {{"Archived", Value(true)}});
    EXPECT_EQ(list->Text1->text(), QString::fromLatin1(frmClientList::kHint));
    EXPECT_EQ(list->listControl().RecordCount(), 0) << "nothing is read until a search";
    EXPECT_TRUE(list->ClientGrid->isColumnHidden(14)) << "Social Security Numbers are not in use";
    EXPECT_FALSE(list->DataCombo1->isEnabled());

    list->LoadClientList(); // Enter with the hint still there
    EXPECT_TRUE(shownNames().isEmpty());
    // The first name matches as a prefix too, so "Jo" finds both Jo and John, while Mary O'Brien
    // falls out on the last name.
    search(QStringLiteral("Smith, Jo"));
    EXPECT_EQ(shownNames(), (QStringList{"Smith, Jo", "Smith, John"}));
    // Enter in the search box runs the search
    list->Text1->setText(QStringLiteral("O'Brien"));
    key(list->Text1, Qt::Key_Return);
    EXPECT_EQ(shownNames(), (QStringList{"O'Brien, Mary"}));

    list->optType[1]->setChecked(true);
    list->optType_Click(1);
    EXPECT_TRUE(list->DataCombo1->isEnabled());
    // Jo is the one Smith of type J, so the next search drops John.
    list->DataCombo1->setBoundText(Value("J"));
    search(QStringLiteral("Smith"));
    EXPECT_EQ(shownNames(), (QStringList{"Smith, Jo"}));
    list->optType[0]->setChecked(true);
    list->optType_Click(0); // All: the type is dropped and the search runs again
    EXPECT_EQ(shownNames(), (QStringList{"Smith, Jo", "Smith, John"}));

    list->chkArchived->setChecked(true);
    list->LoadClientList();
    EXPECT_EQ(shownNames(), (QStringList{"Smith, Bob", "Smith, Jo", "Smith, John"}));

    list->chkBlank->setChecked(true);
    list->chkBlank_Click();
    EXPECT_FALSE(list->Text1->isEnabled());
    EXPECT_TRUE(list->Text1->text().isEmpty());

    // Esc closes the list
    key(list->ClientGrid, Qt::Key_Escape);
    EXPECT_EQ(ui::findForm<frmClientList>(), nullptr);
}

TEST_P(ClientList, StartsInTheSearchBoxAndOnlyTheHeadingsOfTheFocusedGridTurnBold)
{
    addClient("John", "Smith");
    list->show();
    list->activateWindow();
    // Activation and focus changes arrive as events, so they must be processed before
    // focusWidget() is read.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), list->Text1);
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(list->Text1, &tab);
    EXPECT_EQ(QApplication::focusWidget(), list->cmdRefresh);

    search(QStringLiteral("Smith"));
    QApplication::processEvents();
    // The search itself has moved the focus from the box to the grid. The checks on the bold
    // headings depend on that, so the test stops here if it has not happened.
    ASSERT_EQ(QApplication::focusWidget(), list->ClientGrid);
    EXPECT_TRUE(list->ClientGrid->horizontalHeader()->font().bold());
    EXPECT_FALSE(list->ClientGrid->font().bold()) << "the rows keep their weight";
    list->Text1->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(list->ClientGrid->horizontalHeader()->font().bold());
    list->unload();
}

TEST_P(ClientList, OpensTheChosenClientOnceAndStartsNewClients)
{
    const int john = addClient("John", "Smith");
    search(QStringLiteral("Smith"));
    list->ClientGrid->setRow(0);
    key(list->ClientGrid, Qt::Key_Space);
    frmClientMaint* w = window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->DataID(), john);
    EXPECT_FALSE(w->AddMode());
    {
        // John's window is still open, so Insert brings this message instead of a second window.
        // The inner block ends the script before the steps that expect no box.
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "That window is already open with another record.");
        key(list->ClientGrid, Qt::Key_Insert);
    }
    // The open window has to be closed before Insert can start a new client.
    w->Form_Activate();
    w->CancelButton_Click();

    key(list->ClientGrid, Qt::Key_Insert);
    w = window();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->AddMode());
    // A new client has no ID until the window is activated. The waiting list test below reads a
    // real one after Form_Activate().
    EXPECT_EQ(w->DataID(), -1);
    w->unload();

    // without client types there is no new client
    exec(QStringLiteral("DELETE FROM [Client Types]"));
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "You must first set up your client types.");
    key(list->ClientGrid, Qt::Key_Insert);
    EXPECT_FALSE(isOpen());
}

TEST_P(ClientList, DeleteRemovesAClientWithoutCasesOnly)
{
    const int busy = addClient("Ann", "Smith");
    insert(QStringLiteral("Cases"), {{"People ID", Value(busy)}});
    addClient("Bob", "Smith");
    search(QStringLiteral("Smith"));
    // Rows are sorted by last name, then first name: Ann is row 0 and Bob row 1. Ann has the case,
    // so her removal is refused.
    list->ClientGrid->setRow(0);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "This client has 1 case(s). Cannot delete.");
        key(list->ClientGrid, Qt::Key_Delete);
    }
    // The refusal left Ann in row 0, so Bob is still row 1.
    list->ClientGrid->setRow(1);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Are you sure you want to remove Client entry?");
        key(list->ClientGrid, Qt::Key_Delete);
    }
    // No search() comes between the removal and this check, so the list has to refresh itself.
    EXPECT_EQ(shownNames(), (QStringList{"Smith, Ann"}));
    EXPECT_EQ(count(QStringLiteral("Clients")), 1);
}

TEST_P(ClientList, ALongResultIsReadOnlyAsFarAsTheGridShowsIt)
{
    std::vector<db::Params> rows;
    // The number is padded to four digits so that text order equals number order: First0002 sorts
    // before First0010, and row 2999 is First2999. Without the padding, the checks by row number
    // would fail.
    for (int i = 0; i < 3000; ++i)
        rows.push_back({Value(QStringLiteral("First%1").arg(i, 4, 10, QChar(u'0'))), Value("Smith"), Value("A"), Value(false),
                        Value(false)});
    {
        db::Connection c;
        c.Open(connectionString());
        c.ExecuteBatch(QStringLiteral("INSERT INTO Clients ([First Name], [Last Name], Type, Archived, Deceased) "
                                      "VALUES (?, ?, ?, ?, ?)"),
                       rows);
    }
    search(QStringLiteral("Smith"));
    const ui::DataSource& source = list->listControl();
    // The full count is known although few rows have been read, so it cannot come from fetching
    // them all.
    EXPECT_EQ(source.RecordCount(), 3000);
    EXPECT_EQ(list->ClientGrid->text(0, 2), QStringLiteral("First0000"));
    EXPECT_LE(source.rowsRead(), 200) << "only the pages the grid shows";
    list->ClientGrid->setRow(2999);
    EXPECT_EQ(list->ClientGrid->text(2999, 2), QStringLiteral("First2999"));
    // Reading down through the rows to the last one would bring this near 3000. The bound of 400
    // means the jump to row 2999 skips those in between.
    EXPECT_LE(source.rowsRead(), 400);
}

TEST_P(ClientList, TheMainWindowOpensTheListAndTheWaitingListOpensTheClientWindow)
{
    // SetUp already opened a list. Unloading it first means the one found below was made by the
    // menu target.
    list->unload();
    // Registration comes before the menu target and the client window opener are asked for through
    // core.
    clients::RegisterClientWindows();
    ASSERT_TRUE(core::openMenuTarget(QStringLiteral("frmClientList")));
    EXPECT_NE(ui::findForm<frmClientList>(), nullptr);

    // a waiting visitor who is no client yet
    core::ClientWindowRequest visitor;
    visitor.addMode = true;
    visitor.lastName = QStringLiteral("Ng");
    visitor.firstName = QStringLiteral("Al");
    core::menuTargets().clientWindowOpener()(visitor);
    frmClientMaint* w = window();
    ASSERT_NE(w, nullptr);
    w->Form_Activate();
    // After activation the new client is already a row with an ID, so cell() can read the
    // visitor's names back before OK is pressed.
    const int id = w->DataID();
    EXPECT_EQ(cell("Last Name", id).toString(), QStringLiteral("Ng"));
    EXPECT_EQ(cell("First Name", id).toString(), QStringLiteral("Al"));
    // The request gave no middle name, and that is stored as Null rather than as empty text.
    EXPECT_TRUE(cell("Middle_Name", id).isNull());
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "That window is already open with another record.");
        core::menuTargets().clientWindowOpener()(visitor);
    }
    // The request carried no client type, so one is chosen before OK.
    w->controls().DataCombo1->setBoundText(Value("A"));
    w->OkButton_Click();

    // a known client
    core::ClientWindowRequest known;
    // An ID is enough for a known client. The names in the title below come from the row saved a
    // moment ago.
    known.dataId = id;
    core::menuTargets().clientWindowOpener()(known);
    w = window();
    ASSERT_NE(w, nullptr);
    w->Form_Activate();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Client Detail for Al Ng"));
    w->CancelButton_Click();
}

INSTANTIATE_ENGINE_TESTS(ClientList);

} // namespace
