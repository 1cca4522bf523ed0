// The client window on both engines: a new client from its first row to OK
// and its stamps, Cancel, the lock and the claim (another workstation, the
// same user again), validation, a save that fails, and the change logs.
#include "ClientWindowTest.h"
#include "support/ScreenFit.h"

#include "clients/frmBlacklistMaint.h"
#include "clients/frmClientCriminalMaint.h"
#include "core/GeneralDate.h"
#include "platform/ui/DataGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>

namespace {

using clients::frmClientMaint;
using db::Value;

// Gives these tests a suite name of their own. The helpers used without a qualifier, such as open,
// cell, locks and setParameter, are inherited. Most expectations read the row back from the
// database through cell(), so they test what was stored and not only what the window shows.
class ClientWindow : public clienttest::ClientWindowTest {};

// The signed-in user as a QString, for comparison with the stamp columns and labels. lockAs takes
// a plain character pointer and gets the original constant instead.
const QString kUser = QString::fromLatin1(clienttest::kUser);

// Follows one client through two saves, because the stamps differ: the first OK fills the creation
// pair and leaves the update pair null, the second fills the update pair and must not touch the
// creation pair.
TEST_P(ClientWindow, NewClientIsWrittenAtOnceAndOkStampsItsCreation)
{
    // The names go onto the form before it is opened, since the row is inserted during opening and
    // has to carry them already. The middle name is deliberately not preset.
    auto& w0 = ui::form<frmClientMaint>();
    w0.setFirstName(QStringLiteral("Jo"));
    w0.setLastName(QStringLiteral("Smith"));
    // A new client has no id to pass, hence -1 together with true. DataID() gives the id of the
    // inserted row, so it can only be read after opening.
    frmClientMaint* w = open(-1, true);
    ASSERT_NE(w, nullptr);
    const int id = w->DataID();
    ASSERT_GT(id, 0);
    // the row with its defaults exists before anything is typed
    EXPECT_EQ(cell("First Name", id).toString(), QStringLiteral("Jo"));
    EXPECT_TRUE(cell("Middle_Name", id).isNull()) << "an empty preset leaves the column alone";
    EXPECT_EQ(cell("Country ID", id).toInt(), 1);
    EXPECT_EQ(cell("Ethnicity_ID", id).toInt(), 1);
    EXPECT_TRUE(cell("Unknown_SSN", id).toBool());
    EXPECT_FALSE(cell("No_SSN", id).toBool());
    // The row exists but carries no creation stamp until OK.
    EXPECT_TRUE(cell("Created By", id).isNull());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Detail for New Client"));
    // isVisibleTo(w) asks whether the button would show if w itself were shown, so the answer does
    // not depend on the window being on screen. A new client has no address or phone on file that
    // would need a logged change.
    EXPECT_FALSE(w->controls().cmdChangeAddress->isVisibleTo(w));
    EXPECT_FALSE(w->controls().cmdChangePhones->isVisibleTo(w));
    EXPECT_TRUE(w->editable());
    EXPECT_EQ(locks(), 1);
    EXPECT_EQ(w->controls().Text3->text(), QString::number(id));

    w->controls().DataCombo1->setBoundText(Value("A"));
    w->controls().Text16->setText(core::ShortDateText(QDate(1980, 5, 17)));
    // The blanks on both sides must be gone before the digits are counted and stored: 11
    // characters typed, 9 in the column.
    w->controls().txtSSN->setText(QStringLiteral(" 123456789 "));
    w->controls().Text15->setText(QStringLiteral("F"));
    w->OkButton_Click();
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(cell("Type", id).toString(), QStringLiteral("A"));
    EXPECT_EQ(cell("Birthdate", id).toDate(), QDate(1980, 5, 17));
    EXPECT_EQ(cell("Social Security Number", id).toString(), QStringLiteral("123456789"));
    EXPECT_EQ(cell("Education Level", id).toInt(), 0);
    EXPECT_EQ(cell("Created By", id).toString(), kUser);
    EXPECT_EQ(cell("Date Created", id).toDateTime(), clienttest::kNow);
    EXPECT_TRUE(cell("Updated By", id).isNull());
    EXPECT_TRUE(cell("Last Updated", id).isNull());
    EXPECT_EQ(locks(), 0);

    // opened again: the stamps show, and the next save stamps the update
    platform::clock().fixNow(clienttest::kNow.addDays(1));
    // The clock now stands one day after the creation, so the two stamps cannot be confused: Last
    // Updated has to be kNow plus one day while Date Created remains kNow.
    w = open(id);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Client Detail for Jo Smith"));
    EXPECT_EQ(w->controls().Label1[1]->text(), kUser);
    EXPECT_FALSE(w->controls().Label1[0]->text().isEmpty());
    EXPECT_EQ(w->controls().Text16->text(), core::ShortDateText(QDate(1980, 5, 17)));
    w->controls().Text1->setText(QStringLiteral("Joanne"));
    w->OkButton_Click();
    EXPECT_EQ(cell("First Name", id).toString(), QStringLiteral("Joanne"));
    EXPECT_EQ(cell("Updated By", id).toString(), kUser);
    EXPECT_EQ(cell("Last Updated", id).toDateTime(), clienttest::kNow.addDays(1));
    EXPECT_EQ(cell("Date Created", id).toDateTime(), clienttest::kNow);
}

// The client row is in the database from the moment of opening, so Cancel has to delete it along
// with anything attached to it in the meantime.
TEST_P(ClientWindow, CancelOfANewClientLeavesNoRowNorItsDisqualifications)
{
    // The disqualification entry picks its agency by id, so one must exist first.
    const int agency = insert(QStringLiteral("Agencies"), {{"Name", Value("Parks")}, {"Inactive", Value(false)}});
    frmClientMaint* w = open(-1, true);
    ASSERT_NE(w, nullptr);
    const int id = w->DataID();
    // a manual disqualification made for the new client meanwhile
    w->tabs().NewDisqualificationEntry();
    auto* entry = ui::findForm<clients::frmBlacklistMaint>();
    ASSERT_NE(entry, nullptr);
    // The test calls the form's event handlers itself, activation first and then OK, in the order
    // a user would cause them.
    entry->Form_Activate();
    entry->dcAgency->setBoundText(Value(agency));
    entry->OkButton_Click();
    // Shows that the entry really was written; without this the zero after Cancel would prove
    // nothing.
    EXPECT_EQ(count(QStringLiteral("Blacklist")), 1);

    w->CancelButton_Click();
    EXPECT_FALSE(isOpen());
    // cell() gives null when the row is gone, so asking for the ID column tests whether the client
    // still exists.
    EXPECT_TRUE(cell("ID", id).isNull());
    EXPECT_EQ(count(QStringLiteral("Blacklist")), 0);
    EXPECT_EQ(locks(), 0);
}

TEST_P(ClientWindow, CancelPutsAnEditedClientBack)
{
    const int id = addClient("John", "Smith", "A", {{"City", Value("Dayton")}});
    frmClientMaint* w = open(id);
    ASSERT_NE(w, nullptr);
    // One text box and one check box are changed, so that both kinds of control are covered. The
    // values are then read from the table, after the window has closed.
    w->controls().Text1->setText(QStringLiteral("Changed"));
    w->controls().chkArchived->setChecked(true);
    w->CancelButton_Click();
    EXPECT_EQ(cell("First Name", id).toString(), QStringLiteral("John"));
    EXPECT_FALSE(cell("Archived", id).toBool());
    EXPECT_EQ(locks(), 0);
}

// The settings a window shows by are read as it opens: a change made while
// one window was open shows in the next.
TEST_P(ClientWindow, SettingsChangedBetweenTwoOpeningsShowInTheSecond)
{
    // Ethnicity 2 is the one listed as "Other", the text expected further down when the box is
    // shown.
    const int id = addClient("John", "Smith", "A", {{"Ethnicity_ID", Value(2)}, {"Social Security Number", Value("123456789")}});
    // The fields stand in the same order as the settings set in the loop. The defaulted comparison
    // lets one expectation check all five together.
    struct Shown {
        bool ethnicity, ssn, fileNumber, waiting, photos;
        bool operator==(const Shown&) const = default;
    };
    // isHidden() reports the control's own state and not whether its parents are on screen. The
    // file number setting has no control of its own here: it shows or hides column 2 of the cases
    // grid.
    auto shown = [](const frmClientMaint& w) {
        const auto& c = w.controls();
        return Shown{!c.dcmbEthnicity->isHidden(), !c.txtSSN->isHidden(), !c.grdCases->isColumnHidden(2),
                     !c.cmdWaiting->isHidden(), w.pageVisible(clients::ClientMaintControls::Photos)};
    };
    // Off, on, off covers both directions: the second pass fails if a hidden state is kept from
    // the first, the third if a shown state is kept from the second.
    for (const bool on : {false, true, false}) {
        for (const char* setting :
             {"Track_Ethnicity", "Use Social Security Number", "Use File Number", "Use_Waiting_List", "Capture_Photos"})
            setParameter(setting, Value(on));
        frmClientMaint* w = open(id);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(shown(*w), (Shown{on, on, on, on, on})) << "settings " << on;
        // Being visible is not enough: the list must also be loaded and stand on the client's
        // ethnicity.
        if (on)
            EXPECT_EQ(w->controls().dcmbEthnicity->currentText(), QStringLiteral("Other"));
        // The window has to close in each pass, or the next open would not be a fresh opening that
        // reads the settings again.
        w->CancelButton_Click();
        ASSERT_FALSE(isOpen());
    }
}

// OK takes the ethnicity option as it is at OK (not at the opening) and the
// newest records check of the client's cases when it is a day or more later
// than the client's own; the lock row goes with the save.
TEST_P(ClientWindow, OkTakesTheEthnicityOptionAndTheNewestRecordsCheckAsTheyAreThen)
{
    struct Case {
        const char* name;
        bool trackAtOk;
        Value clientCheck; // the client's Last_Records_Check_Date
        Value caseCheck;   // its case's Records_Check_Date
        Value stored;      // the client's after OK
    };
    const Value march5(QDateTime(QDate(2026, 3, 5), QTime(0, 0))), march10(QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
    // Fifteen hours after march5 but on the same date. It is later as a moment, yet not by a day,
    // so the client's own value at midnight has to survive.
    const Value march5Later(QDateTime(QDate(2026, 3, 5), QTime(15, 0)));
    const Case cases[] = {
        {"tracked; none yet, the case's taken", true, Value(), march5, march5},
        {"not tracked at OK; the client's later, kept", false, march10, march5, march10},
        {"tracked; the same day, kept", true, march5, march5Later, march5},
        {"not tracked; the case's later, taken", false, march5, march10, march10},
        {"tracked; no case check", true, march5, Value(), march5},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Ethnicity 1 is stored here and 2 is chosen in the window later, so the stored number
        // tells whether OK took the box or left the column alone.
        const int id = addClient("Ann", "Case", "A", {{"Ethnicity_ID", Value(1)}, {"Last_Records_Check_Date", k.clientCheck}});
        insert(QStringLiteral("Cases"), {{"People ID", Value(id)}, {"Records_Check_Date", k.caseCheck}});
        // The option is on at every opening and only set to the case's value while the window is
        // open. An option remembered from the opening would therefore store 2 in the untracked
        // cases, where 1 is expected.
        setParameter("Track_Ethnicity", Value(true));
        frmClientMaint* w = open(id);
        ASSERT_NE(w, nullptr);
        w->controls().dcmbEthnicity->setBoundText(Value(2));
        setParameter("Track_Ethnicity", Value(k.trackAtOk));
        w->OkButton_Click();
        ASSERT_FALSE(isOpen());
        EXPECT_EQ(cell("Ethnicity_ID", id).toInt(), k.trackAtOk ? 2 : 1);
        const Value stored = cell("Last_Records_Check_Date", id);
        // Null is compared first, since a date comparison means something only when a date is
        // expected.
        EXPECT_EQ(stored.isNull(), k.stored.isNull());
        if (!k.stored.isNull())
            EXPECT_EQ(stored.toDateTime(), k.stored.toDateTime());
        EXPECT_EQ(locks(), 0);
    }
}

// Runs once for another user's lock and once for a lock under the same user's name: a lock row
// found at opening counts as held whoever it names.
TEST_P(ClientWindow, ALockHeldElsewhereGivesAReadOnlyWindow)
{
    const int id = addClient("John", "Smith");
    for (const char* holder : {"BOB", clienttest::kUser}) {
        // another user, or the same user in a window that was closed abnormally
        lockAs(holder, "Clients", id);
        // The reply is set up before open(), because the lock message appears while the window is
        // opening.
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, (std::string(holder) + " started updating this record at").c_str());
        frmClientMaint* w = open(id);
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(w->editable());
        // A read-only window offers no OK and disables its inputs, but Cancel must keep working as
        // the way out.
        EXPECT_FALSE(w->controls().OkButton->isVisibleTo(w));
        EXPECT_FALSE(w->controls().Text1->isEnabled());
        EXPECT_FALSE(w->controls().DataCombo1->isEnabled());
        EXPECT_FALSE(w->controls().Text14->isEnabled()) << "an empty address stays closed too";
        EXPECT_FALSE(w->controls().txtHomePhone->isEnabled());
        EXPECT_FALSE(w->controls().cmdCases[0]->isEnabled());
        EXPECT_TRUE(w->controls().CancelButton->isEnabled());
        // This page is made when it is shown, after the window has already become read-only, so
        // its controls must pick up that state as they are created. The notes and criminal history
        // pages below are tested for the same reason.
        w->showPage(clients::ClientTabControls::AddressPhoneHistory);
        EXPECT_FALSE(w->controls().txtAddressAudit->isEnabled()) << "the history page, made later, too";
        EXPECT_FALSE(w->controls().txtPhoneAudit->isEnabled());
        w->showPage(clients::ClientTabControls::Notes);
        ASSERT_NE(w->controls().Text8, nullptr);
        EXPECT_FALSE(w->controls().Text8->isEnabled()) << "and the notes";
        w->showPage(clients::ClientTabControls::CriminalHistory);
        ASSERT_NE(w->controls().cmdHistory[0], nullptr);
        EXPECT_FALSE(w->controls().cmdHistory[0]->isEnabled()) << "and the history page's Add, made with its page";
        w->CancelButton_Click();
        EXPECT_EQ(locks(), 1) << "the holder's lock stays";
        // Removes the holder's row before the next pass; otherwise the second holder would be
        // added to the first and the lock count would be 2.
        exec(QStringLiteral("DELETE FROM CV_Lock_Queue"));
    }
}

// Two windows take turns on one record. First ANN holds it and BOB may only look, then the roles
// are reversed, which shows that OK releases the lock for the other side.
TEST_P(ClientWindow, ASecondWorkstationGetsTheLockMessageAndAReadOnlyWindow)
{
    const int id = addClient("John", "Smith");
    // A second user on the same database, driven by text commands. Each send() returns one answer:
    // the window's state and, after a bar, the text of a message that came up.
    clienttest::ClientProbe other(connectionString(), QStringLiteral("BOB"), QStringLiteral("WS2"));
    frmClientMaint* w = open(id);
    ASSERT_NE(w, nullptr);
    // Our window must hold the lock before the other one opens, since the first to open is the one
    // that may edit.
    ASSERT_TRUE(w->editable());
    const QString answer = other.send(QStringLiteral("open %1").arg(id));
    EXPECT_TRUE(answer.startsWith(QStringLiteral("ok readonly | ANN started updating this record at"))) << qPrintable(answer);
    EXPECT_TRUE(answer.contains(QStringLiteral("on workstation WS1."))) << qPrintable(answer);
    EXPECT_EQ(other.send(QStringLiteral("cancel")), QStringLiteral("ok closed"));
    EXPECT_EQ(locks(), 1) << "the other window's Cancel leaves our lock";
    w->controls().Text1->setText(QStringLiteral("Johnny"));
    w->OkButton_Click();
    EXPECT_EQ(cell("First Name", id).toString(), QStringLiteral("Johnny"));

    // now the other workstation edits and saves
    EXPECT_EQ(other.send(QStringLiteral("open %1").arg(id)), QStringLiteral("ok editable"));
    {
        // Now our side is refused, with BOB named in the message. This window is closed again
        // before he saves.
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "BOB started updating this record at");
        w = open(id);
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(w->editable());
        w->CancelButton_Click();
    }
    // His OK writes his name as the updater and removes the last lock row.
    EXPECT_EQ(other.send(QStringLiteral("ok")), QStringLiteral("ok closed"));
    EXPECT_EQ(cell("Updated By", id).toString(), QStringLiteral("BOB"));
    EXPECT_EQ(locks(), 0);
    other.send(QStringLiteral("quit"));
}

// A read-only window can gain the lock later, when it reloads. It must then behave like one that
// was editable from the start, including letting go of the lock at Cancel.
TEST_P(ClientWindow, AReadOnlyWindowThatReloadsKeepsNoLockBehind)
{
    const int id = addClient("John", "Smith");
    insert(QStringLiteral("Court Charges"), {{"Description", Value("Theft")}});
    lockAs("BOB", "Clients", id);
    frmClientMaint* w = nullptr;
    {
        // The scripted reply covers the opening only. By the time of the reload the lock is free,
        // so no message is expected there.
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "BOB started updating this record at");
        w = open(id);
    }
    ASSERT_NE(w, nullptr);
    ASSERT_FALSE(w->editable());
    // Bob is done; the read-only window opens a history entry and comes back
    exec(QStringLiteral("DELETE FROM CV_Lock_Queue"));
    // The read-only state has disabled this box, so the test enables it by hand to give the client
    // a type before asking for a history entry.
    w->controls().DataCombo1->setEnabled(true);
    w->controls().DataCombo1->setBoundText(Value("A"));
    w->tabs().AddHistoryEntry();
    auto* entry = ui::findForm<clients::frmClientCriminalMaint>();
    ASSERT_NE(entry, nullptr);
    entry->Form_Activate();
    entry->CancelButton_Click();
    // Coming back to the client window is what makes it reload and try for the lock again. The
    // call stands in for the activation that follows when the entry form closes.
    w->Form_Activate();
    // the reload took the lock: the window edits the client, and lets go at Cancel
    EXPECT_TRUE(w->editable());
    EXPECT_TRUE(w->controls().OkButton->isVisibleTo(w));
    EXPECT_TRUE(w->controls().Text1->isEnabled());
    w->showPage(clients::ClientTabControls::AddressPhoneHistory);
    EXPECT_TRUE(w->controls().txtAddressAudit->isEnabled()) << "made after the window became editable again";
    EXPECT_EQ(locks(), 1);
    w->CancelButton_Click();
    EXPECT_EQ(locks(), 0);
}

// Walks the focus round the real window with Tab keys and records each stop, then compares the
// positions. This also shows whether a multi-line box passes Tab on or keeps it as text.
TEST_P(ClientWindow, TabFollowsTheTabIndexesAndMovesOnFromTheMultiLineBoxes)
{
    // a city on file: leaving the postal code looks nothing up
    const int id = addClient("John", "Smith", "A", {{"City", Value("Dayton")}});
    frmClientMaint* w = open(id);
    ASSERT_NE(w, nullptr);
    {
        // Disabled boxes take no focus, and the address boxes of a client with an address on file
        // stay disabled until a change is started. Without this step they would be missing from
        // the round.
        ScriptedBoxes boxes;
        boxes.input(QStringLiteral("Moved"), "Enter the reason for updating the address:");
        w->changeLogs().cmdChangeAddress_Click();
    }
    // Keyboard focus needs a shown, active window, and the pending events must be processed before
    // it can be relied on.
    w->show();
    w->activateWindow();
    QApplication::processEvents();
    // Sends Tab to whatever has the focus and returns the control that has it afterwards.
    auto tab = [] {
        QWidget* from = QApplication::focusWidget();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(from, &key);
        return QApplication::focusWidget();
    };
    // once round the window from the client type
    w->controls().DataCombo1->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), w->controls().DataCombo1);
    // Gives the alert box a known text, so that a tab character typed into it would show in the
    // comparison at the end.
    w->controls().txtClientAlert->setPlainText(QStringLiteral("Careful"));
    std::vector<QWidget*> visited{w->controls().DataCombo1};
    // The limit ends the walk if the focus gets stuck in one control or never comes back to the
    // client type; normally the loop stops after one full round.
    for (int i = 0; i < 120; ++i) {
        QWidget* next = tab();
        if (!next || next == w->controls().DataCombo1)
            break;
        visited.push_back(next);
    }
    // Position in the round, counted from 0 for the client type, or -1 for a control that was
    // never reached.
    auto at = [&visited](QWidget* control) {
        const auto it = std::find(visited.begin(), visited.end(), control);
        return it == visited.end() ? -1 : int(it - visited.begin());
    };
    // A tab widget hands its focus to its tab bar through a focus proxy, so the bar is what the
    // walk records.
    QWidget* tabBar =
        w->controls().SSIndexTab1->focusProxy() ? w->controls().SSIndexTab1->focusProxy() : w->controls().SSIndexTab1;
    // Only the relative order is fixed by this table; other stops may lie between two entries.
    const std::pair<QWidget*, const char*> order[] = {
        {w->controls().DataCombo1, "type"},      {w->controls().Text1, "first name"},
        {w->controls().Text9, "middle name"},    {w->controls().Text2, "last name"},
        {w->controls().Text20, "nickname"},      {w->controls().Text14, "address"},
        {w->controls().Text11, "state"},         {w->controls().Text15, "gender"},
        {w->controls().Text16, "birthdate"},     {w->controls().Text4, "grade"},
        {w->controls().Text5, "limitations"},    {w->controls().Text17, "employer"},
        {w->controls().Text19, "other phone"},   {w->controls().chkDeceased, "deceased"},
        {w->controls().txtClientAlert, "alert"}, {tabBar, "tabs"},
        {w->controls().grdCases, "cases grid"},  {w->controls().OkButton, "OK"},
        {w->controls().CancelButton, "Cancel"},
    };
    // Each position must be greater than the highest so far, for example 0 after -1 and then 1
    // after 0. A control never reached gives -1 and fails, while the maximum keeps the standard
    // for the entries after it.
    int last = -1;
    for (const auto& [control, name] : order) {
        const int i = at(control);
        EXPECT_GT(i, last) << name;
        last = std::max(last, i);
    }
    EXPECT_EQ(at(w->controls().Text15), at(w->controls().Text11) + 1) << "after State comes Gender, not the employer";
    EXPECT_EQ(at(w->controls().Text3), -1) << "the Database ID is not a Tab stop";
    EXPECT_EQ(w->controls().txtClientAlert->toPlainText(), QStringLiteral("Careful")) << "Tab typed nothing into the alert";
    w->CancelButton_Click();
}

// Every bad entry must bring its own message, leave the window open and write nothing. The final
// OK then shows that corrected input is accepted in the same window.
TEST_P(ClientWindow, ValidationKeepsTheWindowOpen)
{
    const int id = addClient("John", "Smith", "A");
    frmClientMaint* w = open(id);
    ASSERT_NE(w, nullptr);
    struct Case {
        std::function<void()> enter;
        const char* message;
    };
    // The cases build on each other: where needed, an entry first repairs the fault before it, so
    // that a single fault is left to report. Their order therefore matters.
    const Case cases[] = {
        {[w] { w->controls().txtSSN->setText(QStringLiteral("12345678")); },
         "Social Security Number must have 9 digits. Please check."},
        {[w] { w->controls().txtSSN->setText(QStringLiteral("123-45-6789")); },
         "Social Security Number must be numeric. Please check."},
        {[w] {
             w->controls().txtSSN->clear();
             w->controls().Text4->setText(QStringLiteral("GED"));
         },
         "Grade must be a numeric. If it is unknown, enter 0. Enter 12 for GED"},
        {[w] {
             w->controls().Text4->setText(QStringLiteral("12"));
             w->controls().DataCombo1->setCurrentIndex(-1);
         },
         "You must specify a type for this client."},
        {[w] {
             w->controls().DataCombo1->setBoundText(Value("A"));
             w->controls().Text16->setText(QStringLiteral("not a date"));
         },
         "That is not a valid date. Please try again."},
    };
    for (const Case& c : cases) {
        c.enter();
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, c.message);
        w->OkButton_Click();
        ASSERT_TRUE(isOpen()) << c.message;
        // The updater's stamp is written with a save, so a null here means that the refused OK did
        // not reach the row.
        EXPECT_TRUE(cell("Updated By", id).isNull()) << c.message;
    }
    // a key that went down on Cancel earlier (Tab through it) does not let a
    // malformed number through OK
    w->controls().Text16->clear();
    w->controls().txtSSN->setText(QStringLiteral("12345"));
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(w->controls().CancelButton, &tab);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Social Security Number must have 9 digits. Please check.");
        w->OkButton_Click();
    }
    ASSERT_TRUE(isOpen());
    EXPECT_TRUE(cell("Social Security Number", id).isNull());
    w->controls().txtSSN->clear();
    // With the number and the birthdate emptied, nothing is left to object to. The grade of 12
    // typed during the cases has outlived the refused attempts and is stored now.
    w->OkButton_Click();
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(cell("Education Level", id).toInt(), 12);
    EXPECT_TRUE(cell("Birthdate", id).isNull());
}

// Three values tell the outcomes apart: John was loaded, Jack is in the table by the time of OK,
// and Johnny is typed. The save must notice that the row no longer matches what was loaded.
TEST_P(ClientWindow, AFailedSaveCommitsNothingAndKeepsWhatWasTyped)
{
    const int id = addClient("John", "Smith", "A");
    frmClientMaint* w = open(id);
    ASSERT_NE(w, nullptr);
    // someone changes the first name behind the window's back
    exec(QStringLiteral("UPDATE Clients SET [First Name] = 'Jack' WHERE ID = ?"), {Value(id)});
    w->controls().Text1->setText(QStringLiteral("Johnny"));
    {
        ScriptedBoxes boxes;
        // Two messages are expected, in this order: the failure itself, then the notice that
        // nothing was saved.
        boxes.answer(ui::vbOK, "** Update Failed **");
        boxes.answer(ui::vbOK, "Nothing was saved.");
        w->OkButton_Click();
    }
    ASSERT_TRUE(isOpen());
    EXPECT_TRUE(w->editable());
    EXPECT_EQ(w->controls().Text1->text(), QStringLiteral("Johnny"));
    // Jack still standing shows that the other change was not overwritten, and the null stamp
    // below shows that no part of the save was kept.
    EXPECT_EQ(cell("First Name", id).toString(), QStringLiteral("Jack"));
    EXPECT_TRUE(cell("Updated By", id).isNull());
    EXPECT_EQ(locks(), 1) << "the window still holds its record";
    w->CancelButton_Click();
    EXPECT_EQ(locks(), 0);
}

// Address boxes with an address on file are closed until a reason is given. The reason and the
// address before the change then go into the log at OK.
TEST_P(ClientWindow, AnAddressChangeAsksForAReasonAndLogsTheOldAddressNewestFirst)
{
    const int id = addClient("John", "Smith", "A",
                             {{"Address Line 1", Value("12 Elm St")}, {"City", Value("Dayton")}, {"State", Value("OH")},
                              {"Postal Code", Value("45402")}});
    frmClientMaint* w = open(id);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->controls().cmdChangeAddress->isVisibleTo(w));
    EXPECT_FALSE(w->controls().Text12->isEnabled());
    {
        // no reason given: the change is called off
        ScriptedBoxes boxes;
        // An empty reason leads to a question. Yes calls off the change, so the box stays closed
        // and the button stays available.
        boxes.input(QString(), "Enter the reason for updating the address:");
        boxes.answer(ui::vbYes, "You have provided no reason. Do you wish to cancel this address change?");
        w->changeLogs().cmdChangeAddress_Click();
        EXPECT_FALSE(w->controls().Text12->isEnabled());
        EXPECT_TRUE(w->controls().cmdChangeAddress->isVisibleTo(w));
    }
    {
        ScriptedBoxes boxes;
        boxes.input(QString(), "Enter the reason for updating the address:");
        // No returns to the request for a reason, which is why a second input is scripted after
        // it.
        boxes.answer(ui::vbNo, "You have provided no reason.");
        boxes.input(QStringLiteral("Moved"), "Enter the reason for updating the address:");
        w->changeLogs().cmdChangeAddress_Click();
    }
    EXPECT_TRUE(w->controls().Text12->isEnabled());
    EXPECT_FALSE(w->controls().cmdChangeAddress->isVisibleTo(w));
    w->controls().Text12->setText(QStringLiteral("Xenia"));
    w->OkButton_Click();
    // The log has to name Dayton, the city before the change, while the column already holds
    // Xenia.
    const QString first = cell("Address_Audit_Log", id).toString();
    EXPECT_TRUE(first.startsWith(QStringLiteral("** Change By ANN at "))) << qPrintable(first);
    EXPECT_TRUE(first.endsWith(QStringLiteral("Reason: Moved\r\nOld Address was:\r\n12 Elm St\r\nDayton OH 45402\r\n")))
        << qPrintable(first);
    EXPECT_EQ(cell("City", id).toString(), QStringLiteral("Xenia"));

    // a second change goes in front, one empty line between
    w = open(id);
    ASSERT_NE(w, nullptr);
    w->showPage(clients::ClientTabControls::AddressPhoneHistory);
    // The log is stored with carriage return and line feed, but a plain text box returns bare line
    // feeds, so the expected text is converted. The copy is needed because replace() alters the
    // string it is called on, and first is compared again later.
    EXPECT_EQ(w->controls().txtAddressAudit->toPlainText(), QString(first).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    {
        ScriptedBoxes boxes;
        boxes.input(QStringLiteral("Moved again"), "Enter the reason for updating the address:");
        w->changeLogs().cmdChangeAddress_Click();
    }
    w->controls().Text12->setText(QStringLiteral("Kettering"));
    w->OkButton_Click();
    const QString second = cell("Address_Audit_Log", id).toString();
    EXPECT_TRUE(second.contains(QStringLiteral("Reason: Moved again\r\nOld Address was:\r\n12 Elm St\r\nXenia OH 45402\r\n\r\n\r\n** Change By")))
        << qPrintable(second);
    // The earlier log must survive unchanged at the end. The new entry in front of it names Xenia
    // as the old city, the value saved by the first change.
    EXPECT_TRUE(second.endsWith(first));
}

// Locking goes box by box: only phone boxes that already hold something need a reason, while empty
// ones can be filled in directly.
TEST_P(ClientWindow, PhoneBoxesWithAValueAreLockedUntilChange)
{
    const int id = addClient("John", "Smith", "A", {{"Home Phone Number", Value("555-1000")}, {"Unlisted Phone", Value(true)}});
    frmClientMaint* w = open(id);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->controls().cmdChangePhones->isVisibleTo(w));
    EXPECT_FALSE(w->controls().txtHomePhone->isEnabled());
    // The ticked check box counts as a value on file and is closed like the number it belongs to.
    EXPECT_FALSE(w->controls().chkUnlisted->isEnabled());
    EXPECT_TRUE(w->controls().Text17->isEnabled()) << "an empty box can still be filled";
    EXPECT_TRUE(w->controls().txtOtherPhone->isEnabled());
    {
        ScriptedBoxes boxes;
        boxes.input(QStringLiteral("Unlisted no more"), "Enter the reason for updating the phone information:");
        w->changeLogs().cmdChangePhones_Click();
    }
    EXPECT_TRUE(w->controls().chkUnlisted->isEnabled());
    w->controls().chkUnlisted->setChecked(false);
    w->OkButton_Click();
    const QString log = cell("Phone_Audit_Log", id).toString();
    // The entry describes the state before the change, so it still says Unlisted although the box
    // was cleared before OK. Of the phones, only the home number appears in this ending, as it is
    // the only one on file.
    EXPECT_TRUE(log.endsWith(QStringLiteral("Old phone contact information was:\r\n\r\nOld Home Phone:555-1000 (Unlisted)\r\n\r\n")))
        << qPrintable(log);
}

TEST_P(ClientWindow, TheWindowFitsAScreen1280PixelsWide)
{
    frmClientMaint* w = open(-1, true);
    ASSERT_NE(w, nullptr);
    testenv::ExpectFitsWidth(*w, testenv::kWideScreen);
    // Opening for a new client has inserted a row, and Cancel takes it out again.
    w->CancelButton_Click();
}

// Parameterized tests do not run until they are instantiated; this runs the whole suite for each
// engine.
INSTANTIATE_ENGINE_TESTS(ClientWindow);

} // namespace
