// The client window's tabs and helpers on both engines: entries added and
// removed through the sub-record grids, the disqualification filter, the DWI
// warning, the county lists and the postal-code look-up, the duplicate
// checks with their combine, the waiting list and the entry rules of the
// boxes.
#include "ClientWindowTest.h"

#include "clients/frmBlacklistMaint.h"
#include "clients/frmClientCriminalMaint.h"
#include "clients/frmClientSkillMaint.h"
#include "core/GeneralDate.h"
#include "core/LazyPage.h"
#include "core/Pictures.h"
#include "core/Session.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/frmWaitingListMaint.h"
#include "platform/ui/DataGrid.h"

#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <vector>

namespace {

using clients::frmClientMaint;
using db::Value;

// Drives a real client window over a seeded database: each test opens the fixture's client, types
// into boxes or calls the handlers behind buttons and keys, then compares the window with the
// stored cells and the count of locks. Entry windows do not block; a test fetches one with
// ui::findForm, activates it, fills it, presses its OK or Cancel, and then calls the client
// window's Form_Activate by hand, which loads and locks the client again. Message boxes are
// answered through ScriptedBoxes, set up before the call that shows them. The ids kept by SetUp
// tie the seeded rows to those steps.
class ClientTabs : public clienttest::ClientWindowTest {
protected:
    // The rows exist before a test opens a window, because the window reads its lists and decides
    // which pages to show as it loads. The one Skills row, for instance, is what makes the Skills
    // page visible.
    void SetUp() override
    {
        ClientWindowTest::SetUp();
        // Type A appears as "Adult" in DataCombo1. The social security test depends on it
        // differing from the J of its second client.
        client = addClient("John", "Smith", "A");
        // Alcohol_Related makes a case or history entry with this charge count towards the DWI
        // warning, so tests can raise the count by one with either kind of row.
        dwi = insert(QStringLiteral("Court Charges"), {{"Description", Value("DWI")}, {"Alcohol_Related", Value(true)}});
        carpentry = insert(QStringLiteral("Skills"), {{"Description", Value("Carpentry")}});
        // "Parks" sorts after "Food Bank", which the disqualification test adds; its row numbers
        // depend on that order.
        parks = insert(QStringLiteral("Agencies"), {{"Name", Value("Parks")}, {"City", Value("Dayton")}, {"State", Value("OH")},
                                                    {"Inactive", Value(false)}});
    }

    // The United States with Ohio (Montgomery, Greene) and Indiana (Wayne),
    // and one postal code in Dayton.
    void addGeography()
    {
        // Call it once in a test, before another country is added: the rows below name country 1
        // outright instead of using the id that the first insert returns. It must also run before
        // the window is opened, as the load reads the county lists.
        const QString& sys = systemDatabase();
        // The verify length of 5 goes with the five digits of the postal code stored below:
        // "45402-1234" typed in the window has to find the row "45402".
        insert(QStringLiteral("Countries"), {{"Name", Value("United States")}, {"Independent Sovereignty", Value(true)},
                                             {"Postal Code Verify Length", Value(5)}}, sys);
        // Each region has both an abbreviation and a name because a state may be held either way:
        // the tests store 'OH' and type "Ohio", and both must lead to the same two counties.
        const int ohio = insert(QStringLiteral("National Administrative Regions"),
                                {{"Country ID", Value(1)}, {"Abbreviation", Value("OH")}, {"Name", Value("Ohio")}}, sys);
        const int indiana = insert(QStringLiteral("National Administrative Regions"),
                                   {{"Country ID", Value(1)}, {"Abbreviation", Value("IN")}, {"Name", Value("Indiana")}}, sys);
        // The first element is spelled std::pair so that the list's type can be deduced; the bare
        // braces after it convert to that type. Montgomery goes in ahead of Greene on purpose of
        // order: the tests find Greene at index 0, so the list is sorted and not in order of
        // insertion.
        for (auto [region, name] : {std::pair{ohio, "Montgomery"}, {ohio, "Greene"}, {indiana, "Wayne"}})
            insert(QStringLiteral("Local Administrative Regions"),
                   {{"Country ID", Value(1)}, {"Region ID", Value(region)}, {"Name", Value(name)}}, sys);
        insert(QStringLiteral("Postal Codes"), {{"Country ID", Value(1)}, {"Postal Code", Value("45402")}, {"City", Value("Dayton")},
                                                {"State/Province", Value("OH")}}, sys);
    }

    // Row ids, 0 until SetUp has stored them; the tests bind them to combo boxes and to query
    // parameters.
    int client = 0, dwi = 0, carpentry = 0, parks = 0;
};

// Follows one entry through its whole round: the client window saves and gives up its record, the
// entry window writes the row, and the client window loads again to show it. The two Form_Activate
// calls stand for the activations a person would cause by moving between the windows.
TEST_P(ClientTabs, ACriminalHistoryEntryIsAddedThroughTheWindowAndRemovedFromItsGrid)
{
    frmClientMaint* w = open(client);
    ASSERT_NE(w, nullptr);
    w->showPage(clients::ClientTabControls::CriminalHistory);
    // Button 1 needs a row to act on, so it is disabled while the client has no history; button 2
    // is checked the same way after the row comes and goes.
    EXPECT_FALSE(w->controls().cmdHistory[1]->isEnabled());
    // Left unsaved here, so that finding "Johnny" in the database below shows that AddHistoryEntry
    // itself wrote the client.
    w->controls().Text20->setText(QStringLiteral("Johnny"));
    // the client is saved and unlocked before the entry window opens
    w->tabs().AddHistoryEntry();
    EXPECT_EQ(cell("Nickname", client).toString(), QStringLiteral("Johnny"));
    EXPECT_FALSE(w->editable());
    auto* entry = ui::findForm<clients::frmClientCriminalMaint>();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->parentId(core::Parent::ClientID), client);
    // Activation comes before the charge is set, the order each of these tests keeps for an entry
    // window: the window has to be loaded before a choice in it can stand.
    entry->Form_Activate();
    entry->DataCombo1->setBoundText(Value(dwi));
    entry->OkButton_Click();
    // back in the client window: reloaded, locked again, the grid shows the entry
    w->Form_Activate();
    EXPECT_TRUE(w->editable());
    EXPECT_EQ(w->controls().adoHistory.RecordCount(), 1);
    // Column 1 holds the description looked up from the charge, not the id that the entry stores.
    EXPECT_EQ(w->controls().grdHistory->text(0, 1), QStringLiteral("DWI"));
    EXPECT_TRUE(w->controls().cmdHistory[2]->isEnabled());

    // Remove acts on the grid's current row, so one is chosen first.
    w->controls().grdHistory->setRow(0);
    {
        // The script must be in place before the command, which asks its question and waits for
        // the answer inside the call. The scope ends the script with the command it belongs to.
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Are you sure you want to remove History entry?");
        w->tabs().RemoveHistoryEntry();
    }
    // The table's name contains spaces, so it is passed to count with its brackets, whereas insert
    // takes the bare name.
    EXPECT_EQ(count(QStringLiteral("[Client Criminal History]")), 0);
    EXPECT_FALSE(w->controls().cmdHistory[2]->isEnabled());
    w->CancelButton_Click();
}

// Covers two rules: a client holds a skill at most once, and the Skills page is there only while
// the Skills table has rows.
TEST_P(ClientTabs, ASkillIsAddedOnceAndTheSkillsPageFollowsTheSkillsTable)
{
    frmClientMaint* w = open(client);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->pageVisible(clients::ClientTabControls::Skills));
    w->tabs().AddSkillEntry();
    auto* entry = ui::findForm<clients::frmClientSkillMaint>();
    ASSERT_NE(entry, nullptr);
    entry->Form_Activate();
    entry->DataCombo1->setBoundText(Value(carpentry));
    entry->OkButton_Click();
    w->Form_Activate();
    w->showPage(clients::ClientTabControls::Skills);
    EXPECT_EQ(w->controls().adoSkills.RecordCount(), 1);

    // the same skill again is refused
    w->tabs().AddSkillEntry();
    // The entry window is looked up afresh, as the pointer from the first entry belongs to a
    // window that has finished its work.
    entry = ui::findForm<clients::frmClientSkillMaint>();
    ASSERT_NE(entry, nullptr);
    entry->Form_Activate();
    entry->DataCombo1->setBoundText(Value(carpentry));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "That skill has already been selected for this client.");
        entry->OkButton_Click();
    }
    // The refused OK leaves the entry window open, so it has to be cancelled before the client
    // window can take its record back.
    entry->CancelButton_Click();
    w->Form_Activate();
    // One row, not two: the refused OK wrote nothing.
    EXPECT_EQ(count(QStringLiteral("[Clients/Skills Cross Reference]")), 1);

    // without any skill the page goes away
    exec(QStringLiteral("DELETE FROM [Clients/Skills Cross Reference]"));
    // Goes after the cross references, so that none is left pointing at a missing skill. The page
    // does not notice the empty table by itself; RefreshSkills has to look again.
    exec(QStringLiteral("DELETE FROM Skills"));
    w->tabs().RefreshSkills();
    EXPECT_FALSE(w->pageVisible(clients::ClientTabControls::Skills));
    w->CancelButton_Click();
}

// Sets an automatic entry (Manually_Entered false) beside one made by hand, and checks that the
// filter and the removal tell them apart by that flag.
TEST_P(ClientTabs, ManualDisqualificationsAreAddedInTheEditAndOnlyTheyAreRemoved)
{
    // Named to sort before "Parks", so the automatic entry becomes row 0 and the manual one row 1,
    // the numbers used for the removals below.
    const int food = insert(QStringLiteral("Agencies"), {{"Name", Value("Food Bank")}, {"Inactive", Value(false)}});
    insert(QStringLiteral("Blacklist"), {{"Client_ID", Value(client)}, {"Agency_ID", Value(food)}, {"Manually_Entered", Value(false)}});
    frmClientMaint* w = open(client);
    ASSERT_NE(w, nullptr);
    w->showPage(clients::ClientTabControls::Disqualifications);
    EXPECT_EQ(w->controls().adoBlacklist.RecordCount(), 1);

    // the entry dialog opens beside the window, which keeps its record
    w->tabs().NewDisqualificationEntry();
    // Unlike the history and skill entries, this one does not make the window save the client and
    // give up its lock.
    EXPECT_TRUE(w->editable());
    auto* entry = ui::findForm<clients::frmBlacklistMaint>();
    ASSERT_NE(entry, nullptr);
    entry->Form_Activate();
    entry->dcAgency->setBoundText(Value(parks));
    entry->OkButton_Click();
    w->Form_Activate();
    EXPECT_EQ(w->controls().adoBlacklist.RecordCount(), 2);
    // Food Bank also was stored first, so the later removals by row number are what confirm that
    // Parks stands second.
    EXPECT_EQ(w->controls().dgBlacklist->text(0, 2), QStringLiteral("Food Bank")) << "ordered by agency name";

    // The filter takes effect at the refresh, not at the tick: two entries become one, the manual
    // one. It is then unticked and refreshed again because the removals below need both rows in
    // the grid.
    w->controls().chkManual->setChecked(true);
    w->tabs().RefreshDisqualifications();
    EXPECT_EQ(w->controls().adoBlacklist.RecordCount(), 1);
    w->controls().chkManual->setChecked(false);
    w->tabs().RefreshDisqualifications();

    // Row 0 is Food Bank, entered automatically. The refusal comes as a plain message, with no
    // question to confirm first.
    w->controls().dgBlacklist->setRow(0); // automatic
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "You cannot remove an automatic disqualification entry.");
        w->tabs().RemoveDisqualification();
    }
    w->controls().dgBlacklist->setRow(1); // manual
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Are you sure you want to remove this disqualification entry?");
        w->tabs().RemoveDisqualification();
    }
    // Starting from two rows, the refusal removed none and the confirmed removal one, so table and
    // grid must both hold just the automatic entry.
    EXPECT_EQ(count(QStringLiteral("Blacklist")), 1);
    EXPECT_EQ(w->controls().adoBlacklist.RecordCount(), 1);
    w->OkButton_Click();
    EXPECT_FALSE(isOpen());
}

// Chains the two kinds of entry. The disqualification leaves work waiting for the client's save,
// and the history entry then forces that save while handing the record over; the client must still
// come back editable, with its values and exactly one lock.
TEST_P(ClientTabs, AfterADisqualificationEntryAnEntryWindowStillGivesTheClientBack)
{
    frmClientMaint* w = open(client);
    ASSERT_NE(w, nullptr);
    // a disqualification entry made beside the window: its rebuild waits for the save
    w->tabs().NewDisqualificationEntry();
    auto* disqualification = ui::findForm<clients::frmBlacklistMaint>();
    ASSERT_NE(disqualification, nullptr);
    disqualification->Form_Activate();
    disqualification->dcAgency->setBoundText(Value(parks));
    disqualification->OkButton_Click();
    w->Form_Activate();
    // The disqualification must leave the client locked and editable, otherwise the nickname typed
    // next could not be saved.
    ASSERT_TRUE(w->editable());

    // a history entry: the client is saved (and rebuilt) before the entry window opens
    w->controls().Text20->setText(QStringLiteral("Johnny"));
    w->tabs().AddHistoryEntry();
    EXPECT_EQ(cell("Nickname", client).toString(), QStringLiteral("Johnny"));
    auto* entry = ui::findForm<clients::frmClientCriminalMaint>();
    ASSERT_NE(entry, nullptr);
    entry->Form_Activate();
    // The client's lock has been released by now. A count of 2 would mean that the client window
    // kept its record while the entry window was working.
    EXPECT_EQ(locks(), 1) << "only the entry's lock";
    entry->DataCombo1->setBoundText(Value(dwi));
    entry->OkButton_Click();

    // back in the client window: loaded, locked and claimed again
    w->Form_Activate();
    EXPECT_TRUE(w->editable());
    // The entry's lock has gone with its window and the client's has been taken again, so the
    // count is 1 once more, but for another record.
    EXPECT_EQ(locks(), 1);
    EXPECT_EQ(w->controls().Text1->text(), QStringLiteral("John"));
    EXPECT_EQ(w->controls().Text20->text(), QStringLiteral("Johnny"));
    // The type is shown through its list, so the text "Adult" checks that the reload filled the
    // combo box as well as the plain boxes.
    EXPECT_EQ(w->controls().DataCombo1->currentText(), QStringLiteral("Adult"));
    // A further edit, saved with OK, shows that the reloaded record can really be written and does
    // not merely look editable.
    w->controls().Text9->setText(QStringLiteral("Quincy"));
    w->OkButton_Click();
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(cell("Middle_Name", client).toString(), QStringLiteral("Quincy"));
    EXPECT_EQ(locks(), 0);
}

// While a window of the client's entries is open, the client window (its
// record saved and given up for that window) still shows the client.
TEST_P(ClientTabs, TheClientStaysShownWhileAnEntryWindowHasItsRecord)
{
    frmClientMaint* w = open(client);
    ASSERT_NE(w, nullptr);
    // The window is shown here because the test is about what a person sees in it while it does
    // not hold the record.
    w->show();
    w->tabs().AddHistoryEntry();
    auto* entry = ui::findForm<clients::frmClientCriminalMaint>();
    ASSERT_NE(entry, nullptr);
    entry->Form_Activate();
    ASSERT_FALSE(w->editable());
    EXPECT_EQ(w->controls().Text1->text(), QStringLiteral("John"));
    EXPECT_EQ(w->controls().DataCombo1->currentText(), QStringLiteral("Adult"));
    // Cancel in the entry window must hand the client back just as OK does.
    entry->CancelButton_Click();
    w->Form_Activate();
    EXPECT_TRUE(w->editable());
    EXPECT_EQ(w->controls().Text1->text(), QStringLiteral("John"));
    w->CancelButton_Click();
    EXPECT_EQ(locks(), 0);
}

// Between giving up its record and being activated again, the window has nothing it could save. OK
// in that state has to load the client and stay open, and a later OK then saves and closes as
// usual.
TEST_P(ClientTabs, OkWhileTheClientWaitsForAnEntryWindowLoadsItAndKeepsTheWindowOpen)
{
    frmClientMaint* w = open(client);
    ASSERT_NE(w, nullptr);
    w->tabs().AddHistoryEntry();
    auto* entry = ui::findForm<clients::frmClientCriminalMaint>();
    ASSERT_NE(entry, nullptr);
    entry->Form_Activate();
    ASSERT_FALSE(w->editable());
    // OK on the saved client, which waits to be loaded again: never a silent close
    w->OkButton_Click();
    ASSERT_TRUE(isOpen());
    EXPECT_TRUE(w->editable());
    EXPECT_EQ(w->controls().Text1->text(), QStringLiteral("John"));
    // The client was already loaded by the OK above, so this activation comes on top of a live
    // record; the edit made after it must still reach the database.
    entry->CancelButton_Click();
    w->Form_Activate();
    w->controls().Text1->setText(QStringLiteral("Jon"));
    w->OkButton_Click();
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(cell("First Name", client).toString(), QStringLiteral("Jon"));
    EXPECT_EQ(locks(), 0);
}

// The key has to obey the same rule as the Add button. It is tried on an editable client without a
// case window, then on one that another user has locked.
TEST_P(ClientTabs, InsertInTheCasesGridDoesNothingWhileAddIsDisabled)
{
    // no case window here, and a read-only client: Add is disabled either way
    frmClientMaint* w = open(client);
    ASSERT_NE(w, nullptr);
    ASSERT_FALSE(w->controls().cmdCases[0]->isEnabled());
    key(w->controls().grdCases, Qt::Key_Insert); // no case-types message, nothing saved
    EXPECT_TRUE(w->editable());
    // Updated By is still null from addClient, so it serves as a mark: a save started by the key
    // would show here.
    EXPECT_TRUE(cell("Updated By", client).isNull());
    w->CancelButton_Click();

    // Puts another user's lock on the client first, so that the next opening finds it taken and
    // gives a read-only window.
    lockAs("BOB", "Clients", client);
    {
        // The message comes up while the window is opening, so the script has to surround open
        // itself.
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "BOB started updating this record at");
        w = open(client);
    }
    ASSERT_NE(w, nullptr);
    ASSERT_FALSE(w->controls().cmdCases[0]->isEnabled());
    key(w->controls().grdCases, Qt::Key_Insert);
    EXPECT_TRUE(isOpen());
    w->CancelButton_Click();
}

// The cases grid, loaded and told whether the file number shows before the
// window is shown, draws the client's case once its page shows, the file
// number's column as the setting says.
TEST_P(ClientTabs, TheCasesGridShownAfterItsLoadDrawsItsRowsAndTheFileNumberAsSet)
{
    // The charge and the file number give the single row something to draw; 1717 is looked for in
    // column 2 below.
    insert(QStringLiteral("Cases"), {{"People ID", Value(client)}, {"Court Charge", Value(dwi)},
                                     {"File Number", Value(1717)}});
    // Runs with the setting off and then on, so the second opening must bring back a column that
    // the first one hid.
    for (const bool useFileNumber : {false, true}) {
        SCOPED_TRACE(useFileNumber ? "file numbers in use" : "no file numbers");
        setParameter("Use File Number", Value(useFileNumber));
        frmClientMaint* w = open(client);
        ASSERT_NE(w, nullptr);
        // Starting on the Notes page keeps the cases grid hidden while the window is first shown.
        // The grid is loaded by then and gets its first chance to draw when its page is chosen
        // below.
        w->controls().SSIndexTab1->setCurrentIndex(clients::ClientTabControls::Notes);
        w->show();
        w->controls().SSIndexTab1->setCurrentIndex(clients::ClientTabControls::CasesPage);
        // Lets the pending layout and show events run, so the checks see the grid as it is on the
        // screen.
        QCoreApplication::processEvents();
        const QTableView& view = *w->controls().grdCases;
        ASSERT_TRUE(view.isVisible());
        ASSERT_EQ(view.model()->rowCount(), 1);
        EXPECT_TRUE(view.selectionModel()->isRowSelected(0, {}));
        // Asked twice, through the QTableView and through the grid's own type. isColumnHidden is
        // not virtual in Qt, so the two calls may reach different functions, and they have to
        // agree.
        EXPECT_EQ(view.isColumnHidden(2), !useFileNumber);
        EXPECT_EQ(w->controls().grdCases->isColumnHidden(2), !useFileNumber);
        if (useFileNumber)
            EXPECT_EQ(view.model()->index(0, 2).data().toString(), "1717");
        w->CancelButton_Click();
        ASSERT_FALSE(isOpen());
    }
}

// One offence gives no warning and two do. The records check date reaches the label by way of the
// client's own column, which is filled when the client is saved.
TEST_P(ClientTabs, DwiWarningAndRecordsCheckLabel)
{
    // A single case with an alcohol-related charge counts as 1, below the point where the warning
    // appears. Its records check date is not yet in the client's record, so that label is empty
    // too.
    insert(QStringLiteral("Cases"), {{"People ID", Value(client)}, {"Court Charge", Value(dwi)},
                                     {"Records_Check_Date", Value(at(2026, 3, 5))}});
    frmClientMaint* w = open(client);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->controls().lblDWIWarning->text(), QString());
    EXPECT_EQ(w->controls().lblLastRecordCheck->text(), QString());
    w->OkButton_Click(); // the save rolls the case's records check up
    EXPECT_EQ(cell("Last_Records_Check_Date", client).toDate(), QDate(2026, 3, 5));
    // Adds the second offence from the other source: one case and one history entry make the 2 in
    // the warning.
    insert(QStringLiteral("Client Criminal History"), {{"Client ID", Value(client)}, {"Court Charge ID", Value(dwi)}});
    w = open(client);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->controls().lblDWIWarning->text(), QStringLiteral("This client currently has 2 alcohol related offenses."));
    // The expected date is built with the same function as the application's date texts, so the
    // check does not depend on the machine's date format.
    EXPECT_EQ(w->controls().lblLastRecordCheck->text(),
              QStringLiteral("Last records check done on ") + core::ShortDateText(QDate(2026, 3, 5)));
    w->CancelButton_Click();
}

// Follows the county boxes from the load through typed states to the save, and the postal code's
// filling of the address, all on one window, so each part starts from what the previous one left.
TEST_P(ClientTabs, CountyListsAndThePostalCodeLookUp)
{
    addGeography();
    // 'Gone' is in no list, and the two states differ, so a box that took the wrong state's list
    // would show Greene or Montgomery where Wayne is expected.
    exec(QStringLiteral("UPDATE Clients SET State = 'OH', [Country ID] = 1, County = 'Greene', Alt_State_1 = 'IN', "
                        "Alt_County_1 = 'Gone' WHERE ID = ?"),
         {Value(client)});
    frmClientMaint* w = open(client);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->controls().DataCombo2->currentText(), QStringLiteral("United States"));
    EXPECT_EQ(w->controls().dcCounty, nullptr) << "made with its page";
    w->showPage(clients::ClientTabControls::Availability);
    ASSERT_NE(w->controls().dcCounty, nullptr);
    ASSERT_EQ(w->controls().dcCounty->count(), 2);
    EXPECT_EQ(w->controls().dcCounty->itemText(0), QStringLiteral("Greene"));
    EXPECT_EQ(w->controls().dcCounty->currentText(), QStringLiteral("Greene"));
    // Indiana has one county, Wayne; the second item is the stored 'Gone', added so that it can
    // stay selected.
    ASSERT_EQ(w->controls().dcAltCounty[0]->count(), 2);
    EXPECT_EQ(w->controls().dcAltCounty[0]->itemText(0), QStringLiteral("Wayne"));
    EXPECT_EQ(w->controls().dcAltCounty[0]->currentText(), QStringLiteral("Gone")) << "a stored county stays shown";
    // The second alternate state is empty, so its box has no list to offer.
    EXPECT_EQ(w->controls().dcAltCounty[1]->count(), 0);

    // an alternate state typed and left fills its list
    w->controls().txtAltState[1]->setText(QStringLiteral("Ohio"));
    // The list is filled when the box is left, not while the state is being typed. "Ohio" then
    // brings the same two counties as the 'OH' stored in the record.
    leave(w->controls().txtAltState[1]);
    EXPECT_EQ(w->controls().dcAltCounty[1]->count(), 2);
    // and emptied again leaves no counties
    w->controls().txtAltState[1]->clear();
    leave(w->controls().txtAltState[1]);
    EXPECT_EQ(w->controls().dcAltCounty[1]->count(), 0);
    // The state is put back without a county being chosen, so the save at the end can be checked
    // for a null Alt_County_2: a filled list must not choose for the person.
    w->controls().txtAltState[1]->setText(QStringLiteral("Ohio"));
    leave(w->controls().txtAltState[1]);

    // a postal code fills city and state while the city is empty
    {
        // The address is changed through its own command, which asks for a reason before the boxes
        // below are edited.
        ScriptedBoxes boxes;
        boxes.input(QStringLiteral("Moved"), "Enter the reason for updating the address:");
        w->changeLogs().cmdChangeAddress_Click();
    }
    // The record already holds OH, so the state is emptied first; otherwise the OH checked below
    // could be the old value and not one brought by the look-up.
    w->controls().Text11->clear();
    w->controls().Text10->setText(QStringLiteral("45402-1234"));
    leave(w->controls().Text10);
    EXPECT_EQ(w->controls().Text12->text(), QStringLiteral("Dayton"));
    EXPECT_EQ(w->controls().Text11->text(), QStringLiteral("OH"));
    // With a city in its box, leaving the postal code again must not overwrite it, even though
    // 45402 is on file as Dayton.
    w->controls().Text12->setText(QStringLiteral("Kept"));
    w->controls().Text10->setText(QStringLiteral("45402"));
    leave(w->controls().Text10);
    EXPECT_EQ(w->controls().Text12->text(), QStringLiteral("Kept"));
    w->OkButton_Click();
    // The look-up and the emptied state have not disturbed the county: it is saved as loaded.
    EXPECT_EQ(cell("County", client).toString(), QStringLiteral("Greene"));
    EXPECT_EQ(cell("Alt_County_1", client).toString(), QStringLiteral("Gone"));
    EXPECT_TRUE(cell("Alt_County_2", client).isNull());
    EXPECT_EQ(cell("Country ID", client).toInt(), 1);
}

// First saves a county that the list no longer has, then replaces it by typing a letter. The combo
// box has to keep an old value without accepting a new one that is not listed.
TEST_P(ClientTabs, ACountyIsChosenFromItsListAndAStoredOneNoLongerListedStaysShown)
{
    addGeography();
    exec(QStringLiteral("UPDATE Clients SET State = 'OH', [Country ID] = 1, County = 'Old Clark' WHERE ID = ?"), {Value(client)});
    frmClientMaint* w = open(client);
    ASSERT_NE(w, nullptr);
    w->showPage(clients::ClientTabControls::Availability);
    EXPECT_EQ(w->controls().dcCounty->currentText(), QStringLiteral("Old Clark"));
    // typing does not put free text into the box: it only picks from the list
    type(w->controls().dcCounty, QStringLiteral("Zanesville and much more than thirty characters"));
    const QString picked = w->controls().dcCounty->currentText();
    // These three are the whole content of the box: the stored county and Ohio's two. Which of
    // them the typed letters land on does not matter here, as long as it is one of them.
    EXPECT_TRUE(picked == QStringLiteral("Old Clark") || picked == QStringLiteral("Greene")
                || picked == QStringLiteral("Montgomery"))
        << qPrintable(picked);
    // Typing may have moved the selection, so the stored county is chosen again before the save
    // that has to keep it.
    w->controls().dcCounty->setCurrentIndex(w->controls().dcCounty->findText(QStringLiteral("Old Clark")));
    w->OkButton_Click();
    EXPECT_FALSE(isOpen()) << "the stored county saves as it was";
    EXPECT_EQ(cell("County", client).toString(), QStringLiteral("Old Clark"));

    w = open(client);
    ASSERT_NE(w, nullptr);
    w->showPage(clients::ClientTabControls::Availability);
    // Of Old Clark, Greene and Montgomery, just one begins with m, so a single letter is enough to
    // pick it.
    type(w->controls().dcCounty, QStringLiteral("m"));
    EXPECT_EQ(w->controls().dcCounty->currentText(), QStringLiteral("Montgomery"));
    w->OkButton_Click();
    EXPECT_EQ(cell("County", client).toString(), QStringLiteral("Montgomery"));
}

// 'X' has no row among the types, so there is no description to show and the box shows the code
// itself. Saving another field must neither demand a listed type nor change this one.
TEST_P(ClientTabs, AStoredClientTypeNoLongerListedIsKept)
{
    exec(QStringLiteral("UPDATE Clients SET Type = 'X' WHERE ID = ?"), {Value(client)});
    frmClientMaint* w = open(client);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->controls().DataCombo1->currentText(), QStringLiteral("X"));
    w->controls().Text20->setText(QStringLiteral("Johnny"));
    w->OkButton_Click();
    EXPECT_FALSE(isOpen()) << "no type to choose first";
    EXPECT_EQ(cell("Type", client).toString(), QStringLiteral("X"));
    EXPECT_EQ(cell("Nickname", client).toString(), QStringLiteral("Johnny"));
}

// Matching rests on birthdate, last name and gender; the first names differ on purpose. The first
// question offers to merge this client into the other, the second the reverse, and declining both
// leaves the duplicate with a message.
TEST_P(ClientTabs, ADuplicateBirthdateOffersTheCombineEitherWay)
{
    const QDate born(1980, 5, 17);
    // Completes the fixture's client with the values that the new one will repeat. The history
    // entry below it is there to show that a combine carries the dependent rows over.
    exec(QStringLiteral("UPDATE Clients SET Birthdate = ?, Gender = 'M' WHERE ID = ?"), {Value(born), Value(client)});
    insert(QStringLiteral("Client Criminal History"), {{"Client ID", Value(client)}, {"Court Charge ID", Value(dwi)}});

    frmClientMaint* w = open(-1, true);
    ASSERT_NE(w, nullptr);
    // The new client has an id as soon as the window is open. It is kept here to recognise the
    // survivor after the combine.
    const int fresh = w->DataID();
    w->controls().DataCombo1->setBoundText(Value("A"));
    w->controls().Text1->setText(QStringLiteral("Johnny"));
    w->controls().Text2->setText(QStringLiteral("Smith"));
    w->controls().Text15->setText(QStringLiteral("M"));
    w->controls().Text16->setText(core::ShortDateText(born));
    {
        // declined both ways
        ScriptedBoxes boxes;
        boxes.answer(ui::vbNo, "That Birthdate is on file for another client of the same last name and gender.");
        boxes.answer(ui::vbNo, "Combine that client record into this one?");
        boxes.answer(ui::vbOK, "Duplicate birthdate remains on file.");
        // The check runs when the birthdate box is left, and all three boxes come up within this
        // call.
        leave(w->controls().Text16);
        const auto shown = boxes.texts();
        ASSERT_FALSE(shown.empty());
        // The message names the matching client on a line of its own, indented by five blanks, so
        // the person can tell whom the question is about.
        EXPECT_NE(shown[0].find("     John Smith\r\n"), std::string::npos) << shown[0];
    }
    EXPECT_TRUE(w->editable());
    {
        // the other client into this one: this window goes on with the new client
        ScriptedBoxes boxes;
        // Leaving the box again repeats the check, since declining settled nothing. No and then
        // Yes merges the older client into the new one.
        boxes.answer(ui::vbNo, "That Birthdate is on file for another client of the same last name and gender.");
        boxes.answer(ui::vbYes, "Combine that client record into this one?");
        leave(w->controls().Text16);
    }
    // The window is fetched again because a combine reloads or replaces what it shows; the old
    // pointer is not relied on.
    w = window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->DataID(), fresh);
    EXPECT_FALSE(w->AddMode());
    EXPECT_TRUE(w->editable());
    EXPECT_TRUE(cell("ID", client).isNull()) << "the other client is gone";
    // The history entry belonged to the client that is gone; it now carries the survivor's id.
    EXPECT_EQ(value(QStringLiteral("SELECT [Client ID] FROM [Client Criminal History]")).toInt(), fresh);
    EXPECT_EQ(locks(), 1);
    w->CancelButton_Click();
    // Before the combine, Cancel would have discarded the new client. Having taken over another
    // client's rows it counts as an existing one, so Cancel gives up the edit and leaves the row.
    EXPECT_FALSE(cell("ID", fresh).isNull()) << "no longer a new client: Cancel keeps it";
    EXPECT_EQ(locks(), 0);
}

// The same number is tried under two types: as J against the A client on file it is no duplicate,
// and after the switch to A it is. A Yes to the first question then merges this client into the
// other.
TEST_P(ClientTabs, ADuplicateSocialSecurityNumberWithinTheTypeCombinesIntoTheOther)
{
    exec(QStringLiteral("UPDATE Clients SET [Social Security Number] = '123456789' WHERE ID = ?"), {Value(client)});
    const int young = addClient("Jo", "Young", "J");
    frmClientMaint* w = open(young);
    ASSERT_NE(w, nullptr);
    w->controls().txtSSN->setText(QStringLiteral("123456789"));
    leave(w->controls().txtSSN); // another type: no duplicate
    EXPECT_TRUE(w->editable());
    // Changing the type does not repeat the check by itself; the number's box has to be left
    // again.
    w->controls().DataCombo1->setBoundText(Value("A"));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "That Social Security Number is on file for another client.");
        leave(w->controls().txtSSN);
    }
    w = window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->DataID(), client) << "the window shows the surviving client";
    // The direction is the reverse of the second question in the birthdate test: here the client
    // being edited disappears, and the window goes on with the one that was on file.
    EXPECT_TRUE(cell("ID", young).isNull());
    EXPECT_EQ(w->controls().Text1->text(), QStringLiteral("John"));
    w->CancelButton_Click();
    EXPECT_EQ(locks(), 0);
}

// The handler saves the client, closes its window, writes a waiting list row from the saved values
// and opens that row. The test checks each of these results in turn.
TEST_P(ClientTabs, TheWaitingButtonSavesTheClientAndOpensItsWaitingListEntry)
{
    setParameter("Use_Waiting_List", Value(true));
    mainwindow::RegisterMainWindowWindows();
    frmClientMaint* w = open(client);
    ASSERT_NE(w, nullptr);
    // isVisibleTo asks whether the button would be visible if the window were. The window is not
    // shown in this test, so isVisible would be false whatever the setting.
    EXPECT_TRUE(w->controls().cmdWaiting->isVisibleTo(w));
    w->controls().Text1->setText(QStringLiteral("Johnny"));
    w->cmdWaiting_Click();
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(cell("First Name", client).toString(), QStringLiteral("Johnny"));
    const db::Value entry = value(QStringLiteral("SELECT ID FROM Waiting_List WHERE Client_ID = ?"), {Value(client)});
    // A missing entry gives a null value, and the checks below need its id, so the test stops here
    // without one.
    ASSERT_FALSE(entry.isNull());
    EXPECT_EQ(cell("First_Name", entry.toInt(), QStringLiteral("Waiting_List")).toString(), QStringLiteral("Johnny"));
    // The clock stands still at kNow in these tests, so the time can be compared exactly.
    EXPECT_EQ(cell("Check_In_Time", entry.toInt(), QStringLiteral("Waiting_List")).toDateTime(), clienttest::kNow);
    // A null also reads as an empty string here, so the check accepts either form of "no purpose
    // given".
    EXPECT_EQ(cell("Purpose", entry.toInt(), QStringLiteral("Waiting_List")).toString(), QString());
    auto* list = ui::findForm<mainwindow::frmWaitingListMaint>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->DataID(), entry.toInt());
    // The row was already written by the client window, so the list's window opens it as an
    // existing entry and not as a new one.
    EXPECT_FALSE(list->AddMode());
    list->unload();
}

// A last name longer than the waiting list's column: the entry holds what
// fits and the person is told what it left out; the client keeps it whole.
TEST_P(ClientTabs, ANameLongerThanTheWaitingListHoldsIsCutAndTold)
{
    // The same steps as in the test above, but with a name of 59 characters against a column of
    // 25: the entry gets "Papadimitriou Konstantino" and the message has to quote the remaining 34
    // characters.
    setParameter("Use_Waiting_List", Value(true));
    mainwindow::RegisterMainWindowWindows();
    const QString name = QStringLiteral("Papadimitriou Konstantinopoulos Vanderbilt Delacroix Ashbee"); // 59
    frmClientMaint* w = open(client);
    ASSERT_NE(w, nullptr);
    w->controls().Text2->setText(name);
    {
        ScriptedBoxes boxes;
        // The scripted text is just a part of the message; the cut-off rest of the name is looked
        // for separately below.
        boxes.answer(ui::vbOK, "The waiting list holds 25 characters of a last name");
        w->cmdWaiting_Click();
        ASSERT_EQ(boxes.texts().size(), 1u);
        EXPECT_NE(boxes.texts()[0].find(name.mid(25).toStdString()), std::string::npos) << boxes.texts()[0];
    }
    EXPECT_FALSE(isOpen());
    // The cut applies to the waiting list's copy. The client's own row keeps the 59 characters.
    EXPECT_EQ(cell("Last Name", client).toString(), name);
    const db::Value entry = value(QStringLiteral("SELECT ID FROM Waiting_List WHERE Client_ID = ?"), {Value(client)});
    ASSERT_FALSE(entry.isNull());
    EXPECT_EQ(cell("Last_Name", entry.toInt(), QStringLiteral("Waiting_List")).toString(), name.left(25));
    if (auto* list = ui::findForm<mainwindow::frmWaitingListMaint>())
        list->unload();
}

TEST_P(ClientTabs, AWaitingListEntryThatCannotBeWrittenIsToldAndTheWindowStays)
{
    setParameter("Use_Waiting_List", Value(true));
    mainwindow::RegisterMainWindowWindows();
    // Without its table the entry's insert fails, while the client's own save, which comes first,
    // still goes through.
    exec(QStringLiteral("DROP TABLE Waiting_List"));
    frmClientMaint* w = open(client);
    ASSERT_NE(w, nullptr);
    w->controls().Text1->setText(QStringLiteral("Johnny"));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "The client was not put on the waiting list.");
        w->cmdWaiting_Click();
        const auto shown = boxes.texts();
        // One box holds both the plain statement and the error's text, so the failure is told
        // once.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NE(shown[0].find("Error #"), std::string::npos) << shown[0];
    }
    ASSERT_TRUE(isOpen());
    EXPECT_EQ(cell("First Name", client).toString(), QStringLiteral("Johnny")) << "the client was saved first";
    // the window goes on with the client, locked again
    EXPECT_TRUE(w->editable());
    EXPECT_EQ(w->controls().Text1->text(), QStringLiteral("Johnny"));
    // The save gave up the client's record before the entry was tried, so after the failure the
    // window has to lock it again. One lock shows that it did, and that none is left over from the
    // failed entry.
    EXPECT_EQ(locks(), 1);
    EXPECT_EQ(ui::findForm<mainwindow::frmWaitingListMaint>(), nullptr);
    w->CancelButton_Click();
    EXPECT_EQ(locks(), 0);
}

// Types into the boxes character by character and compares what they let through, then follows the
// notes box's focus, its stamp and the grade's default on the same window.
TEST_P(ClientTabs, WhatTheBoxesDoWithTypedText)
{
    frmClientMaint* w = open(client);
    ASSERT_NE(w, nullptr);
    w->showPage(clients::ClientTabControls::AddressPhoneHistory); // its boxes are made when first shown
    // make builds the page's boxes without bringing the page to the front, which is enough for
    // sending keys to them directly.
    w->controls().lazyPages[clients::ClientTabControls::Availability]->make(); // and these when first needed
    struct Case {
        QWidget* box;
        const char* typed;
        const char* shown;
    };
    // Each row gives a box, the typed text and the text that must stand. In names, a word's first
    // letter is raised and the rest left alone: "mcDONALD" becomes "McDONALD" and "o'neil" becomes
    // "O'neil". The number boxes drop other characters, so "12a-3 4" leaves "1234" and "1x2"
    // leaves "12". The address history takes no typing at all.
    const Case cases[] = {
        {w->controls().Text1, "mary ann o'neil", "Mary Ann O'neil"},
        {w->controls().Text2, "mcDONALD", "McDONALD"},
        {w->controls().txtAltState[0], "new york", "New York"},
        {w->controls().Text10, "ab1 2cd", "AB1 2CD"},
        {w->controls().Text15, "m", "M"},
        {w->controls().txtSSN, "12a-3 4", "1234"},
        {w->controls().Text4, "1x2", "12"},
        {w->controls().Text6, "555-1234 x9", "555-1234 x9"},
        {w->controls().txtAddressAudit, "typed", ""},
    };
    for (const Case& c : cases) {
        // Line edits are emptied first because the client's stored values, such as the name John,
        // would otherwise stand beside the typed text.
        if (auto* line = qobject_cast<QLineEdit*>(c.box))
            line->clear();
        type(c.box, QString::fromUtf8(c.typed));
        // A box that is not a QLineEdit is cast to QPlainTextEdit without a check, so a row with
        // another kind of widget needs its own way of reading the text here.
        const QString shown = qobject_cast<QLineEdit*>(c.box) ? static_cast<QLineEdit*>(c.box)->text()
                                                              : static_cast<QPlainTextEdit*>(c.box)->toPlainText();
        EXPECT_EQ(shown, QString::fromUtf8(c.shown)) << c.box->objectName().toStdString();
    }
    // Enter presses OK only once the notes box has had and lost the focus
    EXPECT_EQ(w->defaultButton(), nullptr);
    w->controls().lazyPages[clients::ClientTabControls::Notes]->make(); // the box, its page still behind
    ASSERT_NE(w->controls().Text8, nullptr);
    // The focus event is sent by hand because a widget on a page that is not showing cannot take
    // the real focus. Receiving it must bring the Notes page forward, and must not yet make OK the
    // default button, or Enter in the notes would close the window.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(w->controls().Text8, &in);
    EXPECT_EQ(w->controls().SSIndexTab1->currentIndex(), int(clients::ClientTabControls::Notes));
    EXPECT_EQ(w->defaultButton(), nullptr);
    leave(w->controls().Text8);
    EXPECT_EQ(w->defaultButton(), w->controls().OkButton);
    // F12 in the notes puts the stamp at the caret
    w->controls().Text8->setPlainText(QStringLiteral("Called."));
    w->controls().Text8->moveCursor(QTextCursor::End);
    // The key is sent with Ctrl held. The stamp separates itself from the text before it:
    // "Called." gains a blank, the date and time, and then the user's name between blanks.
    key(w->controls().Text8, Qt::Key_F12, Qt::ControlModifier);
    EXPECT_EQ(w->controls().Text8->toPlainText(),
              QStringLiteral("Called. ") + core::GeneralDateText(clienttest::kNow) + QStringLiteral(" ANN "));
    // an empty grade becomes 0 when the box is left
    w->controls().Text4->clear();
    leave(w->controls().Text4);
    EXPECT_EQ(w->controls().Text4->text(), QStringLiteral("0"));
    w->CancelButton_Click();
}

// The button's caption follows the photo file on disk, looked at on each activation: no file gives
// Add, a file gives Update. Removal is requested through a property on the window and carried out
// at the next activation.
TEST_P(ClientTabs, ThePhotoFollowsTheFileAndARemovalAskedByThePictureDialog)
{
    setParameter("Capture_Photos", Value(true));
    frmClientMaint* w = open(client);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->pageVisible(clients::ClientTabControls::Photos));
    EXPECT_EQ(w->controls().cmdPhoto->text(), QStringLiteral("Add"));
    EXPECT_FALSE(w->controls().cmdPhoto->isEnabled()) << "the picture dialogs are not there";
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "No photograph available.  ");
        w->photo().imgClient_DblClick();
    }
    // a picture dialog stored the photo, then another asked to remove it
    QDir().mkpath(folder().path() + QStringLiteral("/Photos"));
    // A small picture written straight to the client's photo path takes the place of the dialog's
    // work. The format is named, so it does not depend on the path's extension.
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(core::ClientPhotoPath(client), "BMP"));
    w->Form_Activate();
    EXPECT_EQ(w->controls().cmdPhoto->text(), QStringLiteral("Update"));
    w->setProperty("RemovePhoto", true);
    w->Form_Activate();
    EXPECT_FALSE(QFile::exists(core::ClientPhotoPath(client)));
    EXPECT_EQ(w->controls().cmdPhoto->text(), QStringLiteral("Add"));
    // The request must be cleared once it is carried out; left set, it would delete the next photo
    // stored for this client at the following activation.
    EXPECT_FALSE(w->RemovePhoto());
    w->CancelButton_Click();
}

TEST_P(ClientTabs, AfterAnEntryWindowTheFocusGoesBackWhereItWas)
{
    frmClientMaint* w = open(client);
    ASSERT_NE(w, nullptr);
    // Focus moves only in a window that is shown and active, so both are asked for, and the events
    // are processed before and after the box takes it.
    w->show();
    w->activateWindow();
    QApplication::processEvents();
    w->controls().Text5->setFocus();
    QApplication::processEvents();
    // The window notes the place of the box that has the focus, here 20 for Text5. That number is
    // what lets it return there after the entry window closes.
    EXPECT_EQ(w->focus().LastFocusTabIndex, 20);
    w->tabs().AddHistoryEntry();
    auto* entry = ui::findForm<clients::frmClientCriminalMaint>();
    ASSERT_NE(entry, nullptr);
    entry->Form_Activate();
    entry->CancelButton_Click();
    w->activateWindow();
    w->Form_Activate();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w->controls().Text5);
    w->CancelButton_Click();
}

// Also covers the tests written below it: googletest combines a suite's tests with its parameters
// when the program starts, whatever their order in the file.
INSTANTIATE_ENGINE_TESTS(ClientTabs);

// The grid pages are made when first chosen: each shows its rows then, and
// the window and its tabs keep the size and the places they had, as when
// every page was made with the window; a grid made later has its place in
// the Tab order.
TEST_P(ClientTabs, APageMadeWhenFirstChosenKeepsTheWindowAsItWas)
{
    // One row for each of the three grids, so that a row count of 1 shows both that the page was
    // made and that its data was read.
    insert(QStringLiteral("Clients/Skills Cross Reference"), {{"Client ID", Value(client)}, {"Skill ID", Value(carpentry)}});
    insert(QStringLiteral("Blacklist"),
           {{"Agency_ID", Value(parks)}, {"Client_ID", Value(client)}, {"Manually_Entered", Value(true)}});
    insert(QStringLiteral("Client Criminal History"), {{"Client ID", Value(client)}, {"Court Charge ID", Value(dwi)}});
    const QString addressLog = QStringLiteral("** Change By ANN\r\nOld Address was:\r\n12 Elm St\r\n");
    {
        // A connection of its own, closed at the end of the scope, so it is out of the way before
        // the window opens.
        db::Connection c;
        c.Open(connectionString());
        c.Execute(QStringLiteral("UPDATE Clients SET Address_Audit_Log = ?, Phone_Audit_Log = ?, Notes = ?, Alt_State_1 = ?, "
                                 "No_Personal_Transportation = ? WHERE ID = ?"),
                  {Value(addressLog), Value("** Change By BOB\r\n"), Value("Seen at the court."), Value("Ohio"), Value(true),
                   Value(client)});
    }
    frmClientMaint* w = open(client);
    ASSERT_NE(w, nullptr);
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    const clients::ClientMaintControls& c = w->controls();
    QTabWidget* tabs = c.SSIndexTab1;
    // Measured before another page is chosen; these are the values that the loop and the checks
    // after it compare with.
    const QSize window = w->size(), hint = tabs->sizeHint(), smallest = tabs->minimumSizeHint();
    const QRect place = tabs->geometry();
    EXPECT_EQ(c.grdSkills, nullptr) << "a page not shown yet has no grid";
    EXPECT_EQ(c.dgBlacklist, nullptr);
    EXPECT_EQ(c.grdHistory, nullptr);
    EXPECT_NE(c.lblLastRecordCheck, nullptr) << "the line above the history grid is made with the window";
    EXPECT_EQ(c.txtAddressAudit, nullptr) << "nor its boxes";
    EXPECT_EQ(c.Text8, nullptr);
    EXPECT_EQ(c.dcCounty, nullptr);
    EXPECT_EQ(c.txtAltState[0], nullptr);
    EXPECT_EQ(c.cmdSkills[0], nullptr) << "nor its buttons";
    EXPECT_EQ(c.imgClient, nullptr) << "nor the photo page's controls, its tab hidden without photos";
    EXPECT_EQ(c.cmdPhoto, nullptr);

    using P = clients::ClientTabControls;
    // Maps a page to the member that will hold its grid, not to the grid, which does not exist
    // yet. The pointer is read through the map after the page has been chosen.
    const std::map<int, ui::DataGrid* P::*> grids = {
        {P::Disqualifications, &P::dgBlacklist}, {P::CriminalHistory, &P::grdHistory}, {P::Skills, &P::grdSkills}};
    // Ctrl+Tab goes round from the last tab to the first, so as many presses as there are tabs
    // pass by every visible page, wherever they start. Real key presses are used so that pages are
    // made the way a person causes it.
    for (int i = 0; i < tabs->count(); ++i) {
        QTest::keyClick(tabs, Qt::Key_Tab, Qt::ControlModifier); // the next tab
        SCOPED_TRACE(tabs->currentIndex());
        QCoreApplication::processEvents(); // the load waits for the change to settle
        if (const auto g = grids.find(tabs->currentIndex()); g != grids.end()) {
            ui::DataGrid* grid = c.*(g->second);
            ASSERT_NE(grid, nullptr);
            EXPECT_TRUE(grid->isVisible());
            EXPECT_EQ(grid->gridModel().rowCount(), 1);
        }
        if (tabs->currentIndex() == P::CriminalHistory) {
            // the grid takes the room kept for it, between the line above it and the buttons
            const QRect line = c.lblLastRecordCheck->geometry(), grid = c.grdHistory->geometry();
            EXPECT_GT(grid.top(), line.bottom());
            EXPECT_LT(grid.bottom(), c.cmdHistory[0]->geometry().top());
            EXPECT_EQ(c.grdHistory->text(0, 1), QStringLiteral("DWI"));
        }
        if (tabs->currentIndex() == P::AddressPhoneHistory) {
            ASSERT_NE(c.txtAddressAudit, nullptr);
            EXPECT_TRUE(c.txtAddressAudit->isVisible());
            // The log is stored with \r\n line ends; QPlainTextEdit gives its text back with \n
            // alone.
            EXPECT_EQ(c.txtAddressAudit->toPlainText(), QStringLiteral("** Change By ANN\nOld Address was:\n12 Elm St\n"));
            EXPECT_EQ(c.txtPhoneAudit->toPlainText(), QStringLiteral("** Change By BOB\n"));
            EXPECT_TRUE(c.txtAddressAudit->isEnabled());
        }
        if (tabs->currentIndex() == P::Availability) {
            // the boxes show the record's values, and take input
            ASSERT_NE(c.txtAltState[0], nullptr);
            EXPECT_TRUE(c.txtAltState[0]->isVisible());
            EXPECT_EQ(c.txtAltState[0]->text(), QStringLiteral("Ohio"));
            EXPECT_TRUE(c.chkNoCar->isChecked());
            EXPECT_TRUE(c.dcCounty->isEnabled());
            EXPECT_TRUE(c.txtAltState[0]->isEnabled());
        }
        if (tabs->currentIndex() == P::Notes) {
            // the notes box shows the notes loaded, unchanged
            ASSERT_NE(c.Text8, nullptr);
            EXPECT_TRUE(c.Text8->isVisible());
            EXPECT_TRUE(c.Text8->isEnabled());
            EXPECT_EQ(c.Text8->toPlainText(), QStringLiteral("Seen at the court."));
        }
        // Checked after each step, so the trace names the page whose late making moved something.
        EXPECT_EQ(w->size(), window);
        EXPECT_EQ(tabs->geometry(), place);
    }
    EXPECT_NE(c.grdSkills, nullptr);
    EXPECT_EQ(tabs->sizeHint(), hint) << "a page made later asks no more room than the pages made with the window";
    EXPECT_EQ(tabs->minimumSizeHint(), smallest);

    w->showPage(P::Skills);
    c.grdSkills->setFocus();
    // Tab skips disabled buttons, so the expected stop is the first enabled one, found here and
    // not assumed. The search must be checked against the end of the array before its result is
    // used.
    QPushButton* const* first =
        std::find_if(std::begin(c.cmdSkills), std::end(c.cmdSkills), [](QPushButton* b) { return b->isEnabled(); });
    ASSERT_NE(first, std::end(c.cmdSkills));
    QTest::keyClick(c.grdSkills, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), *first);
    // Going back with Shift+Tab as well makes sure that the grid was put into the focus chain
    // directly before the buttons and not just linked one way.
    QTest::keyClick(*first, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), c.grdSkills);

    // the history grid, made later, comes before its page's buttons
    w->showPage(P::CriminalHistory);
    c.grdHistory->setFocus();
    QPushButton* const* firstHistory =
        std::find_if(std::begin(c.cmdHistory), std::end(c.cmdHistory), [](QPushButton* b) { return b->isEnabled(); });
    ASSERT_NE(firstHistory, std::end(c.cmdHistory));
    QTest::keyClick(c.grdHistory, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), *firstHistory);
    QTest::keyClick(*firstHistory, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), c.grdHistory);

    // the history page's boxes: after the tabs, one after the other
    w->showPage(P::AddressPhoneHistory);
    tabs->setFocus();
    // Names the widget that has the focus for the failure messages, and copes with there being
    // none.
    const auto focused = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : ""; };
    // A QTabWidget hands its focus on to its tab bar, so the key goes to whichever widget really
    // has the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), c.txtAddressAudit) << focused();
    QTest::keyClick(c.txtAddressAudit, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), c.txtPhoneAudit) << focused();
    QTest::keyClick(c.txtPhoneAudit, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), c.txtAddressAudit) << focused();

    // the availability page's boxes: in their order
    w->showPage(P::Availability);
    c.txtAltState[0]->setFocus();
    // Accepts the focus on the box or on a widget inside it, as a combo box may pass it to an
    // inner part.
    const auto focusIn = [](QWidget* box) {
        return QApplication::focusWidget() == box || box->isAncestorOf(QApplication::focusWidget());
    };
    QTest::keyClick(c.txtAltState[0], Qt::Key_Tab);
    EXPECT_TRUE(focusIn(c.dcAltCounty[0])) << focused();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), c.txtAltState[1]) << focused();
    QTest::keyClick(c.txtAltState[1], Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(focusIn(c.dcAltCounty[0])) << focused();
    w->CancelButton_Click();
}

// A page made when first chosen after the load shows what a page made with
// the window would: its grid's rows, Add and Rebuild only in a window that
// edits, Update and Remove only with rows, its boxes (and the Manual box)
// open only for editing; for a client of rows and one of none, editable and
// locked elsewhere (read-only), an administrator's or a user's, and a
// window read-only at first that edits after a reload before the pages are
// shown. The pages' buttons are made with their page.
TEST_P(ClientTabs, APageFirstChosenAfterTheLoadShowsTheWindowsState)
{
    insert(QStringLiteral("Clients/Skills Cross Reference"), {{"Client ID", Value(client)}, {"Skill ID", Value(carpentry)}});
    insert(QStringLiteral("Blacklist"),
           {{"Agency_ID", Value(parks)}, {"Client_ID", Value(client)}, {"Manually_Entered", Value(true)}});
    insert(QStringLiteral("Client Criminal History"), {{"Client ID", Value(client)}, {"Court Charge ID", Value(dwi)}});
    // A client without skills, history or disqualifications, for the cases where the grids must be
    // empty.
    const int bare = addClient("Mary", "Jones", "A");
    struct Case {
        const char* name;
        bool rows;
        bool lockedElsewhere;
        bool administrator;
        bool freedAtAReload; // the lock let go and the window loaded again
    };
    const Case cases[] = {
        {"rows, editable, an administrator's", true, false, true, false},
        {"no rows, editable, a user's", false, false, false, false},
        {"rows, locked elsewhere, a user's", true, true, false, false},
        {"no rows, locked elsewhere, an administrator's", false, true, true, false},
        {"rows, read-only, then editable at a reload", true, true, false, true},
    };
    using P = clients::ClientTabControls;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The session is shared by the whole program, so each case sets the flag itself, and does
        // so before the window opens.
        core::session().IsAdministrator = k.administrator;
        const int id = k.rows ? client : bare;
        if (k.lockedElsewhere)
            lockAs("BOB", "Clients", id);
        ScriptedBoxes boxes;
        if (k.lockedElsewhere)
            boxes.answer(ui::vbOK, "BOB started updating this record at");
        frmClientMaint* w = open(id);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->editable(), !k.lockedElsewhere);
        if (k.freedAtAReload) {
            // Lets go of the other user's lock; showing the same client again and activating the
            // window then has to turn a read-only window into an editing one while its pages are
            // still not made.
            exec(QStringLiteral("DELETE FROM CV_Lock_Queue"));
            w->showClient(id);
            w->Form_Activate();
            EXPECT_TRUE(w->editable());
        }
        // True for the cases without a foreign lock and for the one freed at the reload. In the
        // other two the window stays read-only.
        const bool edits = !k.lockedElsewhere || k.freedAtAReload;
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        const clients::ClientMaintControls& c = w->controls();
        QTabWidget* tabs = c.SSIndexTab1;
        // Each array turns into a pointer to its first button, and that one stands for the rest of
        // its page.
        for (QPushButton* const* later : {c.cmdBlacklist, c.cmdHistory, c.cmdSkills})
            EXPECT_EQ(*later, nullptr) << "not made before its page is shown";
        EXPECT_EQ(c.chkManual, nullptr);
        // a control read once its page is made
        using Place = std::function<QWidget*()>;
        // Captures a reference to the control's member, not its present value, which is null until
        // the page is made. Calling the returned function later reads the pointer as it is by
        // then.
        const auto at = [](auto* const& place) -> Place { return [&place]() -> QWidget* { return place; }; };
        // Splits a page's controls by what governs them: adds follow whether the window edits,
        // rowButtons whether the grid has rows.
        struct GridPage {
            int page;
            ui::DataGrid* P::*grid;
            std::vector<Place> adds, rowButtons;
        };
        const GridPage gridPages[] = {
            {P::Disqualifications, &P::dgBlacklist, {at(c.cmdBlacklist[0]), at(c.cmdBlacklist[3]), at(c.chkManual)},
             {at(c.cmdBlacklist[1]), at(c.cmdBlacklist[2])}},
            {P::CriminalHistory, &P::grdHistory, {at(c.cmdHistory[0]), at(c.cmdHistory[3])},
             {at(c.cmdHistory[1]), at(c.cmdHistory[2])}},
            {P::Skills, &P::grdSkills, {at(c.cmdSkills[0])}, {at(c.cmdSkills[1]), at(c.cmdSkills[2])}},
        };
        for (int i = 0; i < tabs->count(); ++i) {
            QTest::keyClick(tabs, Qt::Key_Tab, Qt::ControlModifier); // the next tab
            QCoreApplication::processEvents();
            const int page = tabs->currentIndex();
            SCOPED_TRACE(page);
            for (const GridPage& g : gridPages) {
                if (g.page != page)
                    continue;
                ui::DataGrid* grid = c.*(g.grid);
                ASSERT_NE(grid, nullptr);
                EXPECT_TRUE(grid->isVisible());
                EXPECT_EQ(grid->gridModel().rowCount(), k.rows ? 1 : 0);
                for (const Place& add : g.adds) {
                    QWidget* b = add();
                    ASSERT_NE(b, nullptr);
                    EXPECT_TRUE(b->isVisible()) << b->objectName().toStdString();
                    EXPECT_EQ(b->isEnabled(), edits) << b->objectName().toStdString();
                }
                for (const Place& row : g.rowButtons) {
                    QWidget* b = row();
                    ASSERT_NE(b, nullptr);
                    EXPECT_TRUE(b->isVisible()) << b->objectName().toStdString();
                    // Depends on the rows alone. For the client with rows that is locked
                    // elsewhere, Add is disabled while buttons 1 and 2 stay enabled.
                    EXPECT_EQ(b->isEnabled(), k.rows) << b->objectName().toStdString();
                }
            }
            if (page == P::AddressPhoneHistory) {
                ASSERT_NE(c.txtAddressAudit, nullptr);
                EXPECT_EQ(c.txtAddressAudit->isEnabled(), edits);
                EXPECT_EQ(c.txtPhoneAudit->isEnabled(), edits);
            }
            if (page == P::Availability) {
                ASSERT_NE(c.dcCounty, nullptr);
                // A sample of the page's boxes, cast to QWidget so that the list has one type; the
                // third county box checks that the state reaches the end of its array.
                for (QWidget* box : {static_cast<QWidget*>(c.dcCounty), static_cast<QWidget*>(c.txtAltState[0]),
                                     static_cast<QWidget*>(c.dcAltCounty[2]), static_cast<QWidget*>(c.chkNoCar)})
                    EXPECT_EQ(box->isEnabled(), edits) << box->objectName().toStdString();
            }
            if (page == P::Notes) {
                ASSERT_NE(c.Text8, nullptr);
                EXPECT_EQ(c.Text8->isEnabled(), edits);
            }
        }
        w->CancelButton_Click();
        // Clears leftover locks, the foreign one included, because later cases use the same two
        // clients again.
        exec(QStringLiteral("DELETE FROM CV_Lock_Queue"));
    }
}

// A page's access keys act once the page is shown, as those of any control
// not on the screen: on the Cases page Alt+N opens no disqualification; each
// page reached with Ctrl+Tab then opens its entry window with its key.
TEST_P(ClientTabs, TheAccessKeysOfAPageActOnceItIsShown)
{
    // Update is enabled only with a row in the grid, so without this entry its access key would
    // have nothing to press.
    insert(QStringLiteral("Client Criminal History"), {{"Client ID", Value(client)}, {"Court Charge ID", Value(dwi)}});
    frmClientMaint* w = open(client);
    ASSERT_NE(w, nullptr);
    const clients::ClientMaintControls& c = w->controls();
    w->show();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTabWidget* tabs = c.SSIndexTab1;
    ASSERT_EQ(tabs->currentIndex(), int(clients::ClientTabControls::CasesPage));
    // The focus is put outside the tabs, in a box of the window itself, where Alt+N could reach
    // any button that has that key.
    c.Text20->setFocus();
    QTest::keyClick(c.Text20, Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(c.cmdBlacklist[0], nullptr) << "the key made no page";

    // a button's access key clicks it a moment later (it shows pressed meanwhile)
    const auto opened = [](auto find) { return QTest::qWaitFor([&] { return find() != nullptr; }, 5000); };
    using P = clients::ClientTabControls;
    // The entry functions return the common base class, so one loop can wait for three different
    // kinds of window and cancel them. The disqualification is last on purpose of the check in the
    // loop, which expects no such window during the first two rows.
    const struct {
        const char* what;
        int page;
        Qt::Key key;
        std::function<core::DetailWindowBase*()> entry;
    } keys[] = {
        {"Update of a criminal history entry", P::CriminalHistory, Qt::Key_U,
         [] { return ui::findForm<clients::frmClientCriminalMaint>(); }},
        {"Add of a skill", P::Skills, Qt::Key_A, [] { return ui::findForm<clients::frmClientSkillMaint>(); }},
        {"New disqualification", P::Disqualifications, Qt::Key_N, [] { return ui::findForm<clients::frmBlacklistMaint>(); }},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.what);
        for (int i = 0; i < tabs->count() && tabs->currentIndex() != k.page; ++i) {
            QTest::keyClick(tabs, Qt::Key_Tab, Qt::ControlModifier); // the next tab
            QCoreApplication::processEvents();
        }
        ASSERT_EQ(tabs->currentIndex(), k.page);
        // The previous entry window took the activation, and access keys work in the active
        // window, so the client window is made active again.
        QApplication::setActiveWindow(w);
        tabs->setFocus();
        QTest::keyClick(tabs, k.key, Qt::AltModifier);
        ASSERT_TRUE(opened(k.entry));
        // A click by access key arrives late, so the check right after Alt+N could miss it.
        // Looking again after each wait would find a disqualification window that came up in the
        // meantime.
        EXPECT_EQ(ui::findForm<clients::frmBlacklistMaint>() != nullptr, k.page == P::Disqualifications)
            << "Alt+N on the Cases page opened nothing";
        k.entry()->CancelButton_Click();
        // Loads and locks the client again, which the next entry needs.
        w->Form_Activate();
    }
    w->CancelButton_Click();
}

// The notes and the availability never shown are saved as they were (the
// county lists were read all the same); shown, what is typed or chosen there
// is saved.
TEST_P(ClientTabs, PagesNeverShownKeepTheirStoredValuesAndShownOnesAreSaved)
{
    addGeography();
    exec(QStringLiteral("UPDATE Clients SET Notes = 'Seen at the court.', State = 'OH', [Country ID] = 1, County = 'Greene', "
                        "Alt_State_1 = 'IN', Alt_County_1 = 'Gone', No_Personal_Transportation = ? WHERE ID = ?"),
         {Value(true), Value(client)});
    frmClientMaint* w = open(client);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->controls().Text8, nullptr);
    ASSERT_EQ(w->controls().dcCounty, nullptr);
    // The lists hold just the states' counties, two for Ohio and one for Indiana. The stored
    // 'Gone' is not among them; it joins in the combo box, which therefore shows 2 items further
    // down.
    EXPECT_EQ(w->adoCounties[0].RecordCount(), 2) << "the load read the lists";
    EXPECT_EQ(w->adoCounties[1].RecordCount(), 1);
    // One change outside the two pages, so that OK has something to write while their values must
    // stay untouched.
    w->controls().Text20->setText(QStringLiteral("Johnny"));
    w->OkButton_Click();
    ASSERT_FALSE(isOpen());
    EXPECT_EQ(cell("Nickname", client).toString(), QStringLiteral("Johnny"));
    EXPECT_EQ(cell("Notes", client).toString(), QStringLiteral("Seen at the court."));
    EXPECT_EQ(cell("County", client).toString(), QStringLiteral("Greene"));
    EXPECT_EQ(cell("Alt_State_1", client).toString(), QStringLiteral("IN"));
    EXPECT_EQ(cell("Alt_County_1", client).toString(), QStringLiteral("Gone"));
    EXPECT_TRUE(cell("No_Personal_Transportation", client).toBool());

    w = open(client);
    ASSERT_NE(w, nullptr);
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->showPage(clients::ClientTabControls::Notes);
    QPlainTextEdit* notes = w->controls().Text8;
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("Seen at the court."));
    notes->setFocus();
    // The caret is moved to the end, so that the typed words follow the stored notes and do not
    // land in front of them.
    notes->moveCursor(QTextCursor::End);
    QTest::keyClicks(notes, " Called.");
    w->showPage(clients::ClientTabControls::Availability);
    const clients::ClientMaintControls& c = w->controls();
    ASSERT_NE(c.dcCounty, nullptr);
    EXPECT_EQ(c.dcCounty->currentText(), QStringLiteral("Greene"));
    EXPECT_EQ(c.dcAltCounty[0]->currentText(), QStringLiteral("Gone"));
    EXPECT_EQ(c.dcAltCounty[0]->count(), 2) << "the stored county beside the state's list";
    // The box was loaded as ticked, so one click clears it, and the save below must store false.
    QTest::mouseClick(c.chkNoCar, Qt::LeftButton);
    c.dcCounty->setCurrentIndex(c.dcCounty->findText(QStringLiteral("Montgomery")));
    w->OkButton_Click();
    ASSERT_FALSE(isOpen());
    EXPECT_EQ(cell("Notes", client).toString(), QStringLiteral("Seen at the court. Called."));
    EXPECT_EQ(cell("County", client).toString(), QStringLiteral("Montgomery"));
    EXPECT_EQ(cell("Alt_County_1", client).toString(), QStringLiteral("Gone"));
    EXPECT_FALSE(cell("No_Personal_Transportation", client).toBool());
}

// A command of a page never shown that needs its grid makes it, and acts as
// it did on the grid not yet read.
TEST_P(ClientTabs, ACommandOfAPageNeverShownMakesItsGrid)
{
    using P = clients::ClientTabControls;
    // Pairs the member that holds a page's grid with the command that needs it, so both pages go
    // through the same steps.
    const struct {
        const char* page;
        ui::DataGrid* P::*grid;
        void (clients::ClientMaintTabs::*remove)();
    } cases[] = {
        {"Skills", &P::grdSkills, &clients::ClientMaintTabs::RemoveSkillEntry},
        {"Criminal History", &P::grdHistory, &clients::ClientMaintTabs::RemoveHistoryEntry},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.page);
        frmClientMaint* w = open(client);
        ASSERT_NE(w, nullptr);
        const clients::ClientMaintControls& c = w->controls();
        ASSERT_EQ(c.*t.grid, nullptr);
        const int page = c.SSIndexTab1->currentIndex();
        {
            ScriptedBoxes boxes;
            // The client has no such entries, and the new grid has no current row, so the command
            // ends with this message.
            boxes.answer(ui::vbOK, "There are no records for which to display detail.");
            (w->tabs().*t.remove)(); // as Delete on the grid does
            // Exactly one box: the question whether to remove the entry must not follow when there
            // is nothing to remove.
            EXPECT_EQ(boxes.shown().size(), 1u);
        }
        ASSERT_NE(c.*t.grid, nullptr);
        EXPECT_EQ(c.SSIndexTab1->currentIndex(), page) << "its page stays behind";
        w->CancelButton_Click();
    }
}

} // namespace
