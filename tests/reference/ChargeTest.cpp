// Court charges: the list's removal (a case or a criminal-history entry keeps
// a charge), the window with its flags and cases grid, and the refresh of
// disqualifications when a drug, sex, theft or violent flag changes.
#include "ReferenceTest.h"

#include "clients/ClientHooks.h"
#include "core/MenuTargets.h"
#include "core/WindowClosing.h"
#include "reference/ChargeRefresh.h"
#include "reference/ReferenceLists.h"
#include "reference/ReferenceTables.h"
#include "reference/ReferenceWindows.h"
#include "reference/frmChargeMaint.h"
#include "support/QtPrinters.h"
#include "support/ScriptedBoxes.h"
#include "support/StampsSeen.h"

#include "platform/ui/DataGrid.h"
#include "platform/ui/MsgBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <set>

namespace {

using disqualifications::OffenceFlags;
using reference::frmChargeMaint;
using reference::frmChargesList;
using referencetest::CaseWindowStandIn;
using referencetest::ReferenceTest;

// Fixture for the charge tests. SetUp points the message window at two string lists, so a test
// reads the progress of a refresh from shown and messages instead of from a window. The add
// helpers write rows straight to the tables and hand back the new ID, which the tests then use to
// open windows or to compare results.
class ChargeTest : public ReferenceTest {
protected:
    // Named in the constructor because GoogleTest constructs the fixture before it calls SetUp, so
    // the list is complete by the time ReferenceTest::SetUp runs.
    ChargeTest() { alsoMakeMainTables({"Court Charges", "Client Criminal History", "Clients", "Blacklist", "Agencies"}); }
    void SetUp() override
    {
        // The base set-up goes first; the session user and the hooks below are laid over whatever
        // it leaves.
        ReferenceTest::SetUp();
        core::session().CurrentUserID = 7;
        core::MessageWindowHooks hooks;
        // Only the caption is kept, so shown.size() tells how often the window was opened. The
        // lambdas write to this fixture's members, which is why each test's SetUp installs its own
        // set.
        hooks.show = [this](const QString& caption, const QString&) { shown << caption; };
        hooks.unload = [] {};
        hooks.caption = [](const QString&) {};
        // The progress texts are kept in the order they arrive; tests rely on that order when they
        // compare a whole list or look at the last entry.
        hooks.message = [this](const QString& text) { messages << text; };
        hooks.status = [](const QString&) {};
        core::setMessageWindowHooks(hooks);
    }
    // The flags are given in the order drug, sex, theft, violent, so {false, false, true, false}
    // makes a theft charge. Left out, the charge has no flag set.
    int addCharge(const char* description, OffenceFlags f = {})
    {
        return insert(QStringLiteral("Court Charges"), {{"Description", db::Value(description)},
                                                        {"Drug_Related", db::Value(f.drug)},
                                                        {"Sex_Crime", db::Value(f.sex)},
                                                        {"Theft_Related", db::Value(f.theft)},
                                                        {"Violent_Crime", db::Value(f.violent)}});
    }
    int addClient(const char* last)
    {
        return insert(QStringLiteral("Clients"), {{"Last Name", db::Value(last)}, {"First Name", db::Value("Jo")}});
    }
    // A completion of 0 makes an open case, another value a completed one. The cases grid hides
    // completed cases at first, while the list's removal check counts both kinds.
    int onCase(int client, int charge, int completion = 0)
    {
        return insert(
            QStringLiteral("Cases"),
            {{"People ID", db::Value(client)}, {"Court Charge", db::Value(charge)}, {"Completion Code", db::Value(completion)}});
    }
    // Doe, Roe and Poe, each with a case on the charge.
    std::array<int, 3> threeClientsOn(int charge)
    {
        // The elements of a braced list are evaluated from left to right, so Doe gets the lowest
        // ID and Poe the highest. The test of a failing rebuild depends on it, since its expected
        // texts name Roe as client 2.
        const std::array<int, 3> ids{addClient("Doe"), addClient("Roe"), addClient("Poe")};
        for (int client : ids)
            onCase(client, charge);
        return ids;
    }
    void inHistory(int client, int charge)
    {
        insert(QStringLiteral("Client Criminal History"),
               {{"Client ID", db::Value(client)}, {"Court Charge ID", db::Value(charge)}});
    }
    // The excludes take the same flag order as addCharge, so an agency and a charge given the same
    // braces match: {true, false, false, false} is an agency that takes no drug offenders. With {}
    // nothing bars a client automatically, and only a manual entry can.
    int addAgency(const char* name, OffenceFlags excludes)
    {
        return insert(QStringLiteral("Agencies"), {{"Name", db::Value(name)},
                                                   {"No_Drug_Offenders", db::Value(excludes.drug)},
                                                   {"No_Sex_Offenders", db::Value(excludes.sex)},
                                                   {"No_Theft_Offenders", db::Value(excludes.theft)},
                                                   {"No_Violent_Offenders", db::Value(excludes.violent)},
                                                   {"Inactive", db::Value(false)}});
    }
    // (agency, manual) of a client's disqualifications.
    std::set<std::pair<int, bool>> barred(int client)
    {
        db::Connection c;
        c.Open(connectionString());
        // A set makes the comparison independent of the order of the rows. The manual mark is part
        // of the element, so an automatic and a manual entry for one agency stay two elements,
        // while two equal rows would count as one.
        std::set<std::pair<int, bool>> out;
        for (const auto& r :
             c.Query(QStringLiteral("SELECT Agency_ID, Manually_Entered FROM Blacklist WHERE Client_ID = ?"), {db::Value(client)})
                 .rows)
            out.insert({r[0].toInt(), r[1].toBool()});
        return out;
    }
    // Opens the list the way the menu does, which needs the windows registered first. The refresh
    // brings in rows that a test has inserted by then. The result is null if no list window came
    // up, so callers assert on it before use.
    frmChargesList* list()
    {
        reference::RegisterReferenceWindows();
        core::openMenuTarget(QStringLiteral("frmChargesList"));
        auto* l = ui::findForm<frmChargesList>();
        if (l)
            l->RefreshList();
        return l;
    }

    QStringList shown, messages;
};
INSTANTIATE_ENGINE_TESTS(ChargeTest);

// A stored Section longer than the box takes is shown and saved whole.
TEST_P(ChargeTest, ASectionLongerThanItsBoxIsKeptWhole)
{
    // The Section has 17 characters. QLineEdit cuts text that is set beyond its maximum length, so
    // a window that merely filled the box would show a shortened value and write it back on OK.
    const int charge = insert(QStringLiteral("Court Charges"),
                              {{"Description", db::Value("Burglary")}, {"Section", db::Value("ARS 13-1507(A)(2)")}});
    frmChargeMaint* w = open<frmChargeMaint>(charge);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Text10->text(), QStringLiteral("ARS 13-1507(A)(2)"));
    w->OkButton_Click();
    // The window must be gone before the cell is read: a save that was turned down would leave it
    // open, and the old value in the table would then pass for a saved one.
    ASSERT_EQ(ui::findForm<frmChargeMaint>(), nullptr);
    EXPECT_EQ(cell("Section", charge, "Court Charges").toString(), QStringLiteral("ARS 13-1507(A)(2)"));
}

TEST_P(ChargeTest, ACaseOrAHistoryEntryKeepsAChargeAndAFreeOneIsAskedForAfterItsReread)
{
    // The descriptions are created in alphabetical order, so the order by name and the order by ID
    // agree and rows 0 to 3 are the four charges as declared here.
    const int open = addCharge("Assault");
    const int completed = addCharge("Burglary");
    const int history = addCharge("Criminal Mischief");
    const int free = addCharge("Disorderly Conduct");
    onCase(addClient("Doe"), open);
    // A completed case must block the removal just as the open one does; the expected text for row
    // 1 is the same as for row 0.
    onCase(addClient("Roe"), completed, 3);
    inHistory(addClient("Poe"), history);
    frmChargesList* l = list();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->windowTitle(), QStringLiteral("Court Charges"));
    struct Case {
        int row;
        int answer;
        const char* text;
    } cases[] = {
        {0, ui::vbOK, "That Court Charge is being used by a case.\nYou cannot remove it."},
        {1, ui::vbOK, "That Court Charge is being used by a case.\nYou cannot remove it."},
        {2, ui::vbOK, "That Court Charge is being used by a case's criminal history.\nYou cannot remove it."},
        {3, ui::vbNo, "Are you sure you want to remove this court charge definition?"},
    };
    for (const Case& c : cases) {
        // A fresh script for each row keeps the answers apart, so a box left over from one row
        // can't be taken by the next.
        ScriptedBoxes boxes;
        boxes.answer(c.answer, c.text);
        l->grid()->setRow(c.row);
        key(l->grid(), Qt::Key_Delete);
        // Exactly one box: a refusal must not be followed by the question whether to remove the
        // charge.
        ASSERT_EQ(boxes.shown().size(), 1u) << c.row;
    }
    // The first three were refused and the fourth was answered with No, so the four rows are still
    // there.
    EXPECT_EQ(count(QStringLiteral("[Court Charges]")), 4);
    // The row is deleted behind the list's back. The grid still shows it at row 3, so the Delete
    // key acts on a record that no longer exists and must say so instead of asking.
    exec(QStringLiteral("DELETE FROM [Court Charges] WHERE ID = ?"), {free});
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "That ID is no longer on file.");
        l->grid()->setRow(3);
        key(l->grid(), Qt::Key_Delete);
    }
    // Trespass sorts after the three charges that remain, so once the list is refreshed it stands
    // at row 3.
    const int other = addCharge("Trespass");
    l->RefreshList();
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Are you sure you want to remove this court charge definition?");
        l->grid()->setRow(3);
        key(l->grid(), Qt::Key_Delete);
    }
    EXPECT_TRUE(cell("ID", other, "Court Charges").isNull());
    // The test doesn't refresh the list after the Yes, so three rows mean that the list dropped
    // the removed charge by itself.
    EXPECT_EQ(l->grid()->gridModel().rowCount(), 3);
}

TEST_P(ChargeTest, TheRefreshRunsThePassesOfTheChangedFlagsOnceAClientAndPass)
{
    const int charge = addCharge("Possession");
    const int doe = addClient("Doe");
    const int roe = addClient("Roe");
    // Doe has two cases on the charge but counts once in a pass, which gives "2 Client" for Doe
    // and Roe. His history entry adds a second pass with him alone, so one changed flag yields the
    // calls doe, roe, doe.
    onCase(doe, charge);
    onCase(doe, charge);
    onCase(roe, charge);
    inHistory(doe, charge);
    struct Case {
        const char* what;
        // Only the difference between the two sets starts a pass, and its direction doesn't
        // matter: setting the drug flag and clearing the violent flag each run two. Where drug
        // goes off and theft comes on, both flags differ and four passes run, drug before theft.
        OffenceFlags loaded, written;
        std::vector<int> calls;
        QStringList labels;
    } cases[] = {
        {"unchanged", {true, false, false, false}, {true, false, false, false}, {}, {}},
        {"drug set",
         {},
         {true, false, false, false},
         {doe, roe, doe},
         {"Updating 2 Client disqualification entries for drug-related offenses...",
          "Updating 1 Client History disqualification entries for drug-related offenses..."}},
        {"drug and theft",
         {true, false, false, false},
         {false, false, true, false},
         {doe, roe, doe, doe, roe, doe},
         {"Updating 2 Client disqualification entries for drug-related offenses...",
          "Updating 1 Client History disqualification entries for drug-related offenses...",
          "Updating 2 Client disqualification entries for theft-related offenses...",
          "Updating 1 Client History disqualification entries for theft-related offenses..."}},
        {"violent cleared",
         {false, false, false, true},
         {},
         {doe, roe, doe},
         {"Updating 2 Client disqualification entries for violence-related offenses...",
          "Updating 1 Client History disqualification entries for violence-related offenses..."}},
    };
    for (const Case& c : cases) {
        // The recorders gather over the whole test, so they are emptied before each round;
        // otherwise the counts below would include the rounds before.
        shown.clear();
        messages.clear();
        std::vector<int> calls;
        std::size_t batches = 0;
        // The callback takes the place of the real rebuild. It records the clients it is given and
        // reports success, so this test checks the choice of passes and clients without touching
        // any disqualification.
        const auto r =
            reference::RefreshChargeDisqualifications(charge, c.loaded, c.written, [&](const std::vector<int>& clients) {
                calls.insert(calls.end(), clients.begin(), clients.end());
                ++batches;
                return disqualifications::RuleResult{};
            });
        EXPECT_EQ(calls, c.calls) << c.what;
        // The count is of clients per pass, not of different clients: "drug and theft" gives 6,
        // although only Doe and Roe are involved.
        EXPECT_EQ(r.rebuilds, long(c.calls.size())) << c.what;
        EXPECT_EQ(batches, c.labels.size()) << c.what; // a pass's clients at once
        EXPECT_EQ(messages, c.labels) << c.what;
        // Without a changed flag the window stays away. With two changed flags it is still opened
        // just once, as the passes share it.
        EXPECT_EQ(shown.size(), c.calls.empty() ? 0 : 1) << c.what;
        if (!shown.isEmpty()) {
            EXPECT_EQ(shown.front(), QStringLiteral("Updating Disqualifications. Please wait...")) << c.what;
        }
    }

    // a charge that nothing carries: the window shows, no rule runs
    shown.clear();
    int calls = 0;
    reference::RefreshChargeDisqualifications(addCharge("New"), {}, {false, true, false, false},
                                              [&calls](const std::vector<int>&) {
                                                  ++calls;
                                                  return disqualifications::RuleResult{};
                                              });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(shown.size(), 1);
}

TEST_P(ChargeTest, AClientWhoseRebuildFailsIsToldByIdAndTheOthersGoOn)
{
    const int charge = addCharge("Possession");
    const auto [doe, roe, poe] = threeClientsOn(charge);
    // The history entry puts Roe into a second pass, so her rebuild fails twice in one refresh:
    // once among the clients with cases and once alone.
    inHistory(roe, charge);
    std::vector<int> rebuilt;
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "The disqualifications of 1 client(s) could not be updated (client ID 2)");
    // any rebuild that takes Roe in fails whole
    const auto r =
        reference::RefreshChargeDisqualifications(charge, {}, {true, false, false, false}, [&](const std::vector<int>& clients) {
            disqualifications::RuleResult result;
            // The case pass first offers Doe, Roe and Poe together and is refused because of Roe.
            // The refresh must then go on client by client, which is how Doe and Poe still end up
            // in rebuilt.
            if (std::find(clients.begin(), clients.end(), roe) != clients.end()) {
                result.ok = false;
                result.errorNumber = 3218;
                result.description = QStringLiteral("Could not update; currently locked.");
                return result;
            }
            rebuilt.insert(rebuilt.end(), clients.begin(), clients.end());
            return result;
        });
    EXPECT_EQ(rebuilt, (std::vector<int>{doe, poe}));
    // Roe fails in both passes but is listed once, which is also why the box speaks of 1 client.
    EXPECT_EQ(r.failed, std::vector<int>{roe});
    // Failed clients are counted too: three in the pass for cases and one in the pass for history.
    EXPECT_EQ(r.rebuilds, 4);
    EXPECT_EQ(
        messages.count(QStringLiteral("Could not update the disqualifications of client 2: Could not update; currently locked.")),
        2);
    // The summary goes to the message window as well as into the box, and after the lines for the
    // single clients.
    EXPECT_TRUE(messages.last().startsWith(QLatin1String("The disqualifications of 1 client(s)")));
}

TEST_P(ChargeTest, TheRefreshRebuildsEveryClientOfItsPassesAndLeavesAnEntryOpenElsewhere)
{
    const int charge = addCharge("Possession");
    const int doe = addClient("Doe");
    // Her ID lies between those of Doe and Roe, so a rebuild that worked on a range of IDs instead
    // of the listed clients would change her entry and fail the last check.
    const int moe = addClient("Moe"); // among them, on no case of the charge
    const int roe = addClient("Roe");
    const int poe = addClient("Poe");
    for (int client : {doe, roe, poe})
        onCase(client, charge);
    inHistory(poe, charge);
    const int drugFree = addAgency("Drug Free Zone", {true, false, false, false});
    const int store = addAgency("Store", {false, false, true, false});
    const auto entry = [this](int client, int agency, bool manual) {
        return insert(
            QStringLiteral("Blacklist"),
            {{"Client_ID", db::Value(client)}, {"Agency_ID", db::Value(agency)}, {"Manually_Entered", db::Value(manual)}});
    };
    for (int client : {doe, moe})
        entry(client, store, false); // automatic, given by nothing now
    // The ID is kept because the other workstation claims this very entry below. It is as outdated
    // as Doe's, but being claimed it can't be removed.
    const int open = entry(roe, store, false);
    // Poe is already barred by hand from the agency that the drug flag will bar him from. The
    // rebuild must leave this entry and add no automatic one beside it.
    entry(poe, drugFree, true);
    db::Connection c;
    c.Open(connectionString());
    // This test runs the real rebuild, so the stored charge must carry the drug flag that the
    // written flags of the call announce.
    c.Execute(QStringLiteral("UPDATE [Court Charges] SET Drug_Related = ? WHERE ID = ?"), {db::Value(true), db::Value(charge)});
    // another workstation has Roe's stale entry open
    referencetest::ReferenceProbe other(connectionString(), QStringLiteral("BOB"), QStringLiteral("WS2"));
    ASSERT_EQ(other.send(QStringLiteral("claim Blacklist %1").arg(open)), "ok claimed");

    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "1 automatic disqualifications are being updated elsewhere and were left as they are.");
    const auto r = reference::RefreshChargeDisqualifications(charge, {}, {true, false, false, false});
    EXPECT_TRUE(r.failed.empty());
    EXPECT_EQ(r.rebuilds, 4); // three clients of cases, one of history
    // Roe's claimed entry is counted as held, not as a failure, so the refresh still does the rest
    // of her rebuild.
    EXPECT_EQ(r.held, 1);
    // Doe's old Store entry is gone and the drug one has come: a rebuild removes automatic entries
    // that no longer apply as well as adding new ones.
    EXPECT_EQ(barred(doe), (std::set<std::pair<int, bool>>{{drugFree, false}}));
    EXPECT_EQ(barred(roe), (std::set<std::pair<int, bool>>{{drugFree, false}, {store, false}}));
    EXPECT_EQ(barred(poe), (std::set<std::pair<int, bool>>{{drugFree, true}}));
    EXPECT_EQ(barred(moe), (std::set<std::pair<int, bool>>{{store, false}})); // not the charge's: untouched
}

TEST_P(ChargeTest, SettingAndClearingTheDrugFlagBarsAndFreesTheClientKeepingManualEntries)
{
    const int charge = addCharge("Possession");
    const int doe = addClient("Doe");
    onCase(doe, charge);
    const int drugFree = addAgency("Drug Free Zone", {true, false, false, false});
    addAgency("Store", {false, false, true, false}); // theft: never this client
    // An agency that excludes nobody: its entry can come only from a user, so it must outlast both
    // the setting and the clearing of the flag.
    const int manual = addAgency("Parks", {});
    insert(QStringLiteral("Blacklist"),
           {{"Client_ID", db::Value(doe)}, {"Agency_ID", db::Value(manual)}, {"Manually_Entered", db::Value(true)}});

    frmChargeMaint* w = open<frmChargeMaint>(charge);
    ASSERT_NE(w, nullptr);
    w->Check2->setChecked(true); // alcohol alone starts nothing
    w->OkButton_Click();
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(barred(doe), (std::set<std::pair<int, bool>>{{manual, true}}));

    w = open<frmChargeMaint>(charge);
    ASSERT_NE(w, nullptr);
    w->Check3->setChecked(true);
    w->OkButton_Click();
    EXPECT_EQ(ui::findForm<frmChargeMaint>(), nullptr);
    // The list has been gathering since the first save, so a single entry also proves that the
    // alcohol flag opened no window.
    EXPECT_EQ(shown, QStringList{"Updating Disqualifications. Please wait..."});
    EXPECT_EQ(barred(doe), (std::set<std::pair<int, bool>>{{manual, true}, {drugFree, false}}));
    EXPECT_EQ(locks(), 0);

    w = open<frmChargeMaint>(charge);
    ASSERT_NE(w, nullptr);
    // The window is opened anew, so the box shows what was stored. Clearing it then is a change
    // from set to clear, which starts a refresh just as setting it did.
    EXPECT_TRUE(w->Check3->isChecked());
    w->Check3->setChecked(false);
    w->OkButton_Click();
    EXPECT_EQ(barred(doe), (std::set<std::pair<int, bool>>{{manual, true}}));
}

TEST_P(ChargeTest, TheCasesGridShowsOpenCasesUntilActiveOnlyIsClearedAndOpensACase)
{
    const int charge = addCharge("Theft");
    const int doe = addClient("Doe");
    const int roe = addClient("Roe");
    // Roe's case is inserted first but sorts after Doe's by name, so the order of the grid can be
    // told from the order of insertion.
    const int openCase = onCase(roe, charge);
    onCase(doe, charge, 2);
    frmChargeMaint* w = open<frmChargeMaint>(charge);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Detail for Theft"));
    EXPECT_TRUE(w->chkActiveOnly->isChecked());
    EXPECT_EQ(w->lblCaseCount->text(), QStringLiteral("(There are 1 cases displayed)"));
    EXPECT_EQ(w->grdCases->text(0, 2), QStringLiteral("Roe"));
    // click() is used because it emits clicked as a user's click does; setChecked() would emit
    // only toggled.
    w->chkActiveOnly->click();
    EXPECT_EQ(w->lblCaseCount->text(), QStringLiteral("(There are 2 cases displayed)"));
    EXPECT_EQ(w->grdCases->text(0, 2), QStringLiteral("Doe")) << "by the clients' names";
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "You make only add Cases under Clients.");
        boxes.answer(ui::vbOK, "Removal of Cases not allowed from here.");
        key(w->grdCases, Qt::Key_Insert);
        key(w->grdCases, Qt::Key_Delete);
    }
    clients::clientWindowHooks().caseWindow = core::windowRef<CaseWindowStandIn>();
    // With the completed case shown, Doe is at row 0 and Roe's open case has moved to row 1.
    w->grdCases->setRow(1);
    key(w->grdCases, Qt::Key_Space);
    auto* caseWindow = ui::findForm<CaseWindowStandIn>();
    ASSERT_NE(caseWindow, nullptr);
    // The grid must pass on the case's own ID, not the charge's, and the client as parent; the
    // case window is opened to edit, not to add.
    EXPECT_EQ(caseWindow->request.dataId, openCase);
    EXPECT_FALSE(caseWindow->request.addMode);
    EXPECT_EQ(caseWindow->request.parent(core::Parent::ClientID), roe);
    {
        // The case window still holds Roe's case, so asking for Doe's in row 0 is refused with a
        // message rather than replacing the record shown.
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "That window is already open with another record.");
        w->grdCases->setRow(0);
        key(w->grdCases, Qt::Key_Space);
    }
    caseWindow->unload();
    EXPECT_TRUE(w->editable()) << "the charge stays as it was";
    w->CancelButton_Click();
    EXPECT_EQ(locks(), 0);
}

TEST_P(ChargeTest, ANewChargeIsWrittenWithSixFalseFlagsAndCancelTakesItBack)
{
    frmChargeMaint* w = open<frmChargeMaint>(0, true);
    ASSERT_NE(w, nullptr);
    // The new row has its ID as soon as the window opens, before OK is pressed. That lets the
    // flags be read from the table here, and it means Cancel has to delete the row again.
    const int id = w->DataID();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Detail for Charge"));
    for (const char* flag :
         {"Forces Rejection From Service", "Alcohol_Related", "Drug_Related", "Sex_Crime", "Theft_Related", "Violent_Crime"}) {
        const db::Value v = cell(flag, id, "Court Charges");
        // Null is tested apart from false, so that a flag that was never written can't pass as one
        // written as false.
        EXPECT_FALSE(v.isNull()) << flag;
        EXPECT_FALSE(v.toBool()) << flag;
    }
    EXPECT_EQ(w->lblCaseCount->text(), QStringLiteral("(There are 0 cases displayed)"));
    type(w->Text8, QStringLiteral("ohio"));
    EXPECT_EQ(w->Text8->text(), QStringLiteral("Ohio"));
    w->CancelButton_Click();
    EXPECT_EQ(count(QStringLiteral("[Court Charges]")), 0);

    // saved with a disqualifying flag: the window shows, no client is rebuilt
    w = open<frmChargeMaint>(0, true);
    ASSERT_NE(w, nullptr);
    w->Text1->setText(QStringLiteral("Arson"));
    w->Check6->setChecked(true);
    w->OkButton_Click();
    EXPECT_EQ(shown.size(), 1);
    // A charge just added has no cases and no history, so no pass has a client to announce and the
    // message list stays empty.
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(locks(), 0);

    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "Internal Error. Unable to re-read #99's record.");
    // Opening a record that isn't there must give no window and leave no lock behind, which the
    // last line checks.
    EXPECT_EQ(open<frmChargeMaint>(99), nullptr);
    EXPECT_EQ(boxes.shown().at(0).style, ui::vbOKOnly);
    EXPECT_EQ(locks(), 0);
}

} // namespace

// The stamps stacked beside the cases' flags: each date beside its caption,
// its user under it.
TEST_P(ChargeTest, TheStampsStandUnderTheirCaptions)
{
    // The years differ and the update bears the earlier one, so dates or users placed under the
    // wrong caption, or sorted by age, would change the text that is read.
    const int charge =
        insert(QStringLiteral("Court Charges"), {{"Description", db::Value("Arson")},
                                                 {"Created By", db::Value("ANN")},
                                                 {"Date Created", db::Value(QDateTime(QDate(2026, 3, 4), QTime(9, 0)))},
                                                 {"Updated By", db::Value("BOB")},
                                                 {"Last Updated", db::Value(QDateTime(QDate(2025, 5, 6), QTime(17, 0)))}});
    frmChargeMaint* w = open<frmChargeMaint>(charge);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(testenv::stampsRead(w), QStringLiteral("2026 ANN / 2025 BOB"));
}
