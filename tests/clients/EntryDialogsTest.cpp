// The three entry dialogs of the client window (criminal history, skill,
// disqualification) on both engines: a new entry's row and its Cancel, OK
// with the stamps, locks held elsewhere, and the rules of each dialog.
#include "ClientsTest.h"

#include "clients/frmBlacklistMaint.h"
#include "clients/frmClientCriminalMaint.h"
#include "clients/frmClientSkillMaint.h"
#include "core/GeneralDate.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FormRegistry.h"
#include "support/ScreenFit.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

using db::Value;

// Drives the three dialogs through their open request, their widgets and their OK and Cancel
// handlers, then reads the stored rows back by SQL. The fixture inserts the clients, charges,
// skills and agencies, and its open helper builds the request and activates the form. A new
// entry's row exists while its dialog is open, so the tests check both what OK writes and that
// Cancel takes the row away again. An accepted OK unloads the dialog, so a new row's ID is read
// from DataID beforehand. The clock is fixed at this moment so that stamps can be compared
// exactly.
const QDateTime kNow(QDate(2026, 12, 13), QTime(10, 30));

class EntryDialogsTest : public clienttest::ClientsTest {
protected:
    // The base set-up has to come first, since it makes the tables and the session that the
    // inserts below rely on.
    void SetUp() override
    {
        ClientsTest::SetUp();
        platform::clock().fixNow(kNow);
        client = addClient("John", "Smith");
        other = addClient("Mary", "Jones");
        dwi = insert(QStringLiteral("Court Charges"), {{"Description", Value("DWI")}});
        theft = insert(QStringLiteral("Court Charges"), {{"Description", Value("Theft")}});
        carpentry = insert(QStringLiteral("Skills"), {{"Description", Value("Carpentry")}});
        painting = insert(QStringLiteral("Skills"), {{"Description", Value("Painting")}});
        parks = insert(QStringLiteral("Agencies"),
                       {{"Name", Value("Parks")}, {"City", Value("Dayton")}, {"State", Value("OH")}, {"Inactive", Value(false)}});
        // The one inactive agency: absent from the choices of a new disqualification, but still
        // displayed on an entry that already refers to it.
        closed = insert(QStringLiteral("Agencies"),
                        {{"Name", Value("Closed")}, {"City", Value("Xenia")}, {"State", Value("OH")}, {"Inactive", Value(true)}});
        // Inserted after Parks yet expected before it in the agency list, so the tests can tell
        // name order from insertion order.
        food = insert(QStringLiteral("Agencies"),
                      {{"Name", Value("Food Bank")}, {"City", Value("Dayton")}, {"State", Value("OH")}, {"Inactive", Value(false)}});
    }

    // Opens F on the request that the opener builds from these names.
    template <class F>
    F* open(std::initializer_list<std::pair<const char*, int>> request)
    {
        // Maps each name to a field of the request: the record ID and the add flag are members,
        // the parent IDs go in through with(). Names left out keep the request's defaults.
        core::OpenRequest r;
        for (const auto& [name, v] : request) {
            const QLatin1String n(name);
            if (n == QLatin1String("DataID"))
                r.dataId = v;
            else if (n == QLatin1String("AddMode"))
                r.addMode = v != 0;
            else if (n == QLatin1String("ClientID"))
                r.with(core::Parent::ClientID, v);
            else if (n == QLatin1String("SkillID"))
                r.with(core::Parent::SkillID, v);
            else if (n == QLatin1String("AgencyID"))
                r.with(core::Parent::AgencyID, v);
            else
                ADD_FAILURE() << "no such request field: " << name;
        }
        auto& w = ui::form<F>();
        w.setOpenRequest(r);
        w.Form_Activate();
        // Looked up again instead of returning w, because activation can close the form, as it
        // does for a record that cannot be re-read. The reference would then be stale.
        return ui::findForm<F>();
    }

    // Selects by bound ID, not by position, so a test does not depend on the order of the list.
    static void choose(ui::DataCombo* combo, int id) { combo->setBoundText(Value(id)); }
    // The brackets are needed because table and column names contain spaces and a slash. Reading
    // the ID column of a deleted row gives null, which the skill tests use to check that a row is
    // gone.
    db::Value cell(const QString& table, const char* column, int id)
    {
        return value(QStringLiteral("SELECT [%1] FROM [%2] WHERE ID = ?").arg(QString::fromLatin1(column), table), {Value(id)});
    }
    // Puts a lock by another user on the row. It has to be in place before the dialog opens, as
    // the dialogs react to locks on opening.
    void lockAsBob(const char* table, int id)
    {
        lockRowAs(QStringLiteral("BOB"), QString::fromLatin1(table), id, kNow);
    }

    // IDs of the rows that SetUp inserts afresh for each test.
    int client = 0, other = 0, dwi = 0, theft = 0, carpentry = 0, painting = 0, parks = 0, closed = 0, food = 0;
};

// Kept without brackets: cell and insert take the bare name, while the count calls add the
// brackets themselves.
const QString kHistory = QStringLiteral("Client Criminal History");
const QString kSkills = QStringLiteral("Clients/Skills Cross Reference");

TEST_P(EntryDialogsTest, CriminalHistoryNewEntryOkAndLaterEdit)
{
    using clients::frmClientCriminalMaint;
    // A DataID of -1 with AddMode set asks for a new entry. The dialog makes the row itself, and
    // DataID() then gives its real ID.
    auto* w = open<frmClientCriminalMaint>({{"DataID", -1}, {"ClientID", client}, {"AddMode", 1}});
    // An assertion that stops the test, since open returns null when no dialog stays loaded and
    // the lines below use the pointer.
    ASSERT_NE(w, nullptr);
    const int id = w->DataID();
    EXPECT_GT(id, 0);
    EXPECT_EQ(cell(kHistory, "Client ID", id).toInt(), client) << "the row exists while the dialog is open";
    EXPECT_EQ(w->windowTitle(), QStringLiteral("New Detail for Client's Criminal History"));
    // The new row is locked as soon as it exists, so the queue holds one entry until OK or Cancel.
    EXPECT_EQ(locks(), 1);

    choose(w->DataCombo1, dwi);
    w->Text2->setPlainText(QStringLiteral("Old case"));
    // Two different refusals: February 30 is no date at all, while 1/1/1799 is a real date one
    // year below the limit of 1800. The dialog stays loaded after each, so the same pointer serves
    // the next round.
    for (auto [typed, message] : {std::pair{"2/30/2020", "That is not a valid date. Please try again."},
                                  {"1/1/1799", "Year cannot be less than 1800. Please try again."}}) {
        w->Text7->setText(QString::fromLatin1(typed));
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, message);
        w->OkButton_Click();
        EXPECT_TRUE(ui::isLoaded(QStringLiteral("frmClientCriminalMaint")));
        // The row has been there since opening, so its presence proves nothing. The creation stamp
        // comes with an accepted OK, and a null here shows the refused one did not save.
        EXPECT_TRUE(cell(kHistory, "Date Created", id).isNull()) << "nothing written";
    }
    w->Text7->setText(core::ShortDateText(QDate(2019, 3, 15)));
    w->OkButton_Click();
    EXPECT_FALSE(ui::isLoaded(QStringLiteral("frmClientCriminalMaint")));
    EXPECT_EQ(cell(kHistory, "Court Charge ID", id).toInt(), dwi);
    EXPECT_EQ(cell(kHistory, "Date", id).toDate(), QDate(2019, 3, 15));
    EXPECT_EQ(cell(kHistory, "Notes", id).toString(), QStringLiteral("Old case"));
    EXPECT_EQ(cell(kHistory, "Created By", id).toString(), QString::fromLatin1(clienttest::kUser));
    EXPECT_EQ(cell(kHistory, "Date Created", id).toDateTime(), kNow);
    // The first OK fills the creation stamps only; the update stamps wait for a later edit.
    EXPECT_EQ(cell(kHistory, "Updated By", id).toString(), QString());
    EXPECT_TRUE(cell(kHistory, "Last Updated", id).isNull());
    EXPECT_EQ(locks(), 0);

    // a later edit stamps the update; a blank date is saved empty
    w = open<frmClientCriminalMaint>({{"DataID", id}, {"ClientID", client}, {"AddMode", 0}});
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Criminal History Detail for Client"));
    // This label shows who created the entry, taken from the stamp saved by the first OK.
    EXPECT_EQ(w->Label1[0]->text(), QString::fromLatin1(clienttest::kUser));
    EXPECT_EQ(w->DataCombo1->currentText(), QStringLiteral("DWI"));
    w->Text7->clear();
    w->OkButton_Click();
    EXPECT_TRUE(cell(kHistory, "Date", id).isNull());
    EXPECT_EQ(cell(kHistory, "Updated By", id).toString(), QString::fromLatin1(clienttest::kUser));
    EXPECT_EQ(cell(kHistory, "Last Updated", id).toDateTime(), kNow);
}

TEST_P(EntryDialogsTest, CriminalHistoryCancelLeavesTheTableAsItWas)
{
    using clients::frmClientCriminalMaint;
    auto* w = open<frmClientCriminalMaint>({{"DataID", -1}, {"ClientID", client}, {"AddMode", 1}});
    ASSERT_NE(w, nullptr);
    w->CancelButton_Click();
    // Cancel must delete the row made on opening, not merely close the window, or an empty entry
    // would stay with the client.
    EXPECT_EQ(count(u'[' + kHistory + u']'), 0);
    EXPECT_EQ(locks(), 0);

    // An existing row has to survive Cancel with its old values, unlike a new one, which is
    // removed.
    const int id = insert(kHistory, {{"Client ID", Value(client)}, {"Court Charge ID", Value(theft)}, {"Notes", Value("as it was")}});
    w = open<frmClientCriminalMaint>({{"DataID", id}, {"ClientID", client}, {"AddMode", 0}});
    ASSERT_NE(w, nullptr);
    choose(w->DataCombo1, dwi);
    w->Text2->setPlainText(QStringLiteral("changed"));
    w->CancelButton_Click();
    EXPECT_EQ(cell(kHistory, "Court Charge ID", id).toInt(), theft);
    EXPECT_EQ(cell(kHistory, "Notes", id).toString(), QStringLiteral("as it was"));
    EXPECT_EQ(locks(), 0);
}

TEST_P(EntryDialogsTest, CriminalHistoryLockedElsewhereOrGone)
{
    using clients::frmClientCriminalMaint;
    const int id = insert(kHistory, {{"Client ID", Value(client)}});
    lockAsBob("Client Criminal History", id);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "BOB started updating this record at");
        auto* w = open<frmClientCriminalMaint>({{"DataID", id}, {"ClientID", client}, {"AddMode", 0}});
        ASSERT_NE(w, nullptr);
        // isVisibleTo asks whether the button would show if the form did, so the answer does not
        // depend on the form being on screen.
        EXPECT_FALSE(w->OkButton->isVisibleTo(w));
        EXPECT_FALSE(w->Text7->isEnabled());
        EXPECT_TRUE(w->CancelButton->isEnabled());
        // Closing a dialog that never got the lock must not release the lock of the user who holds
        // it.
        w->CancelButton_Click();
    }
    EXPECT_EQ(locks(), 1) << "the other user's lock stays";
    // Clears BOB's lock so that the count of 0 at the end speaks for the failed opening alone.
    exec(QStringLiteral("DELETE FROM CV_Lock_Queue"));

    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "Internal Error: Unable to re-read record #999.");
    // No row has the ID 999. The dialog reports this and unloads itself during activation, so the
    // returned pointer is not used.
    open<clients::frmClientCriminalMaint>({{"DataID", 999}, {"ClientID", client}, {"AddMode", 0}});
    EXPECT_FALSE(ui::isLoaded(QStringLiteral("frmClientCriminalMaint")));
    EXPECT_EQ(locks(), 0);
}

TEST_P(EntryDialogsTest, CriminalHistoryNotesStampAtTheCaret)
{
    auto* w = open<clients::frmClientCriminalMaint>({{"DataID", -1}, {"ClientID", client}, {"AddMode", 1}});
    ASSERT_NE(w, nullptr);
    w->Text2->setPlainText(QStringLiteral("ab"));
    QTextCursor c = w->Text2->textCursor();
    // Puts the caret between the two letters. Shift+F12 inserts a space, the date and time, the
    // user and another space there, so "ab" becomes "a", the stamp, then "b".
    c.setPosition(1);
    w->Text2->setTextCursor(c);
    QKeyEvent f12(QEvent::KeyPress, Qt::Key_F12, Qt::ShiftModifier);
    // Sent straight to the box, so the test does not depend on which widget has the focus.
    QApplication::sendEvent(w->Text2, &f12);
    EXPECT_EQ(w->Text2->toPlainText(), QStringLiteral("a ") + core::GeneralDateText(kNow) + QStringLiteral(" ANN b"));
    w->CancelButton_Click();
}

TEST_P(EntryDialogsTest, SkillFromTheClientWindow)
{
    using clients::frmClientSkillMaint;
    // A Skill ID of 0 marks an entry for which no skill was chosen. Opening a new entry clears
    // such rows of the client, except those locked by someone else, as the next one is.
    const int placeholder = insert(kSkills, {{"Client ID", Value(client)}, {"Skill ID", Value(0)}});
    const int heldElsewhere = insert(kSkills, {{"Client ID", Value(client)}, {"Skill ID", Value(0)}});
    lockAsBob("Clients/Skills Cross Reference", heldElsewhere);
    // A row with a real skill, which the clearing must leave alone. It also serves as the
    // duplicate further down.
    const int existing = insert(kSkills, {{"Client ID", Value(client)}, {"Skill ID", Value(painting)}});

    auto* w = open<frmClientSkillMaint>({{"DataID", -1}, {"ClientID", client}, {"SkillID", 0}, {"AddMode", 1}});
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(cell(kSkills, "ID", placeholder).isNull()) << "a placeholder left behind is removed";
    EXPECT_FALSE(cell(kSkills, "ID", heldElsewhere).isNull()) << "one open in another window is not";
    // The request names the client, so there is nothing to choose and the client box is hidden.
    EXPECT_FALSE(w->dcClient->isVisibleTo(w));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("New Skill for Client"));

    // the client has Painting already: refused at OK
    choose(w->DataCombo1, painting);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "That skill has already been selected for this client.");
        w->OkButton_Click();
        EXPECT_TRUE(ui::isLoaded(QStringLiteral("frmClientSkillMaint")));
    }
    choose(w->DataCombo1, carpentry);
    w->Text2->setPlainText(QStringLiteral("Framing"));
    // Read before OK, because the dialog is unloaded once the entry is accepted.
    const int id = w->DataID();
    w->OkButton_Click();
    EXPECT_FALSE(ui::isLoaded(QStringLiteral("frmClientSkillMaint")));
    EXPECT_EQ(cell(kSkills, "Skill ID", id).toInt(), carpentry);
    EXPECT_EQ(cell(kSkills, "Client ID", id).toInt(), client);
    EXPECT_EQ(cell(kSkills, "Created By", id).toString(), QString::fromLatin1(clienttest::kUser));
    EXPECT_TRUE(cell(kSkills, "Last Updated", id).isNull());

    // the entry's own skill is no duplicate of itself
    w = open<frmClientSkillMaint>({{"DataID", existing}, {"ClientID", client}, {"SkillID", 0}, {"AddMode", 0}});
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Skill Detail for John Smith"));
    // True means that no duplicate was found. The row being edited holds Painting itself, so the
    // check has to leave that row out or no existing entry could be saved unchanged.
    EXPECT_TRUE(w->CheckDuplicateSkill());
    w->OkButton_Click();
    EXPECT_EQ(cell(kSkills, "Updated By", existing).toString(), QString::fromLatin1(clienttest::kUser));
}

TEST_P(EntryDialogsTest, ASkillEntryLeftWithoutASkillKeepsZeroSoTheNextAdditionClearsIt)
{
    using clients::frmClientSkillMaint;
    auto* w = open<frmClientSkillMaint>({{"DataID", -1}, {"ClientID", client}, {"SkillID", 0}, {"AddMode", 1}});
    ASSERT_NE(w, nullptr);
    const int id = w->DataID();
    EXPECT_EQ(w->DataCombo1->currentText(), QString());
    // An empty skill is accepted at OK, unlike a duplicate one or a missing client.
    w->OkButton_Click();
    EXPECT_FALSE(ui::isLoaded(QStringLiteral("frmClientSkillMaint")));
    // Null is tested apart from the number, since the column must hold a stored 0 and not merely
    // read as one.
    EXPECT_FALSE(cell(kSkills, "Skill ID", id).isNull());
    EXPECT_EQ(cell(kSkills, "Skill ID", id).toInt(), 0);

    // edited again without a skill: still 0
    w = open<frmClientSkillMaint>({{"DataID", id}, {"ClientID", client}, {"SkillID", 0}, {"AddMode", 0}});
    ASSERT_NE(w, nullptr);
    w->Text2->setPlainText(QStringLiteral("Asked about"));
    w->OkButton_Click();
    EXPECT_FALSE(cell(kSkills, "Skill ID", id).isNull());
    EXPECT_EQ(cell(kSkills, "Skill ID", id).toInt(), 0);

    // the client's next skill clears it away
    w = open<frmClientSkillMaint>({{"DataID", -1}, {"ClientID", client}, {"SkillID", 0}, {"AddMode", 1}});
    ASSERT_NE(w, nullptr);
    // The old entry goes when the new one is opened, before any OK, so the Cancel below does not
    // bring it back.
    EXPECT_TRUE(cell(kSkills, "ID", id).isNull());
    w->CancelButton_Click();
    // None left: the old entry was cleared on opening and the new one was removed by Cancel.
    EXPECT_EQ(count(u'[' + kSkills + u']'), 0);
}

TEST_P(EntryDialogsTest, SkillWithoutAClientHasTheClientChosen)
{
    using clients::frmClientSkillMaint;
    // The reverse case: the skill is given and ClientID is 0, so the skill box is fixed and the
    // client box is shown for the choice.
    auto* w = open<frmClientSkillMaint>({{"DataID", -1}, {"ClientID", 0}, {"SkillID", painting}, {"AddMode", 1}});
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->dcClient->isVisibleTo(w));
    EXPECT_TRUE(w->dcClient->isEnabled());
    EXPECT_FALSE(w->DataCombo1->isEnabled()) << "the skill is the skill window's";
    EXPECT_EQ(w->DataCombo1->currentText(), QStringLiteral("Painting"));
    EXPECT_EQ(w->dcClient->count(), 2);
    // Mary Jones was inserted after John Smith but is listed first, as the list runs by last name.
    EXPECT_EQ(w->dcClient->itemText(0), QStringLiteral("Jones, Mary"));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Please choose the client of this skill entry.");
        w->OkButton_Click();
        EXPECT_TRUE(ui::isLoaded(QStringLiteral("frmClientSkillMaint")));
    }
    choose(w->dcClient, other);
    const int id = w->DataID();
    w->OkButton_Click();
    EXPECT_FALSE(ui::isLoaded(QStringLiteral("frmClientSkillMaint")));
    EXPECT_EQ(cell(kSkills, "Client ID", id).toInt(), other);
    EXPECT_EQ(cell(kSkills, "Skill ID", id).toInt(), painting);

    // Cancel on a new entry leaves no row
    w = open<frmClientSkillMaint>({{"DataID", -1}, {"ClientID", 0}, {"SkillID", painting}, {"AddMode", 1}});
    ASSERT_NE(w, nullptr);
    w->CancelButton_Click();
    // The one row is the entry saved for Mary above; the cancelled one has added nothing.
    EXPECT_EQ(count(u'[' + kSkills + u']'), 1);
    EXPECT_EQ(locks(), 0);
}

TEST_P(EntryDialogsTest, TheAgencyAndSkillBoxesShowALongNameWhole)
{
    const int hospital = insert(QStringLiteral("Agencies"), {{"Name", Value("Miami Valley Children's Hospital")},
                                                              {"City", Value("Dayton")},
                                                              {"State", Value("OH")},
                                                              {"Inactive", Value(false)}});
    const int building = insert(QStringLiteral("Skills"), {{"Description", Value("Carpentry and Light Construction")}});

    auto* d = open<clients::frmBlacklistMaint>({{"DataID", -1}, {"ClientID", client}, {"AgencyID", 0}, {"AddMode", 1}});
    ASSERT_NE(d, nullptr);
    // Shown, unlike in the other tests, because whether a text fits depends on the real size of
    // the box.
    d->show();
    choose(d->dcAgency, hospital);
    EXPECT_EQ(d->dcAgency->currentText(), QStringLiteral("Miami Valley Children's Hospital (Dayton, OH)"));
    testenv::ExpectShowsWhole(*d->dcAgency);
    // The key goes to the combo, not to the dialog, and must still close the dialog from there.
    // The check through the registry confirms that it was unloaded.
    QTest::keyClick(d->dcAgency, Qt::Key_Escape);
    EXPECT_FALSE(ui::isLoaded(QStringLiteral("frmBlacklistMaint")));

    auto* s = open<clients::frmClientSkillMaint>({{"DataID", -1}, {"ClientID", client}, {"SkillID", 0}, {"AddMode", 1}});
    ASSERT_NE(s, nullptr);
    s->show();
    choose(s->DataCombo1, building);
    EXPECT_EQ(s->DataCombo1->currentText(), QStringLiteral("Carpentry and Light Construction"));
    testenv::ExpectShowsWhole(*s->DataCombo1);
    QTest::keyClick(s->DataCombo1, Qt::Key_Escape);
    EXPECT_FALSE(ui::isLoaded(QStringLiteral("frmClientSkillMaint")));
}

TEST_P(EntryDialogsTest, DisqualificationFromTheClientWindow)
{
    using clients::frmBlacklistMaint;
    auto* w = open<frmBlacklistMaint>({{"DataID", -1}, {"ClientID", client}, {"AgencyID", 0}, {"AddMode", 1}});
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("New Disqualification Detail"));
    EXPECT_FALSE(w->dcClient->isEnabled());
    EXPECT_EQ(w->dcClient->currentText(), QStringLiteral("Smith, John"));
    // An entry made by hand is marked as manual from the start, and the disabled box keeps the
    // user from changing that.
    EXPECT_TRUE(w->chkManual->isChecked());
    EXPECT_FALSE(w->chkManual->isEnabled());
    // Three agencies exist, but Closed is inactive, which leaves Food Bank and Parks. The count is
    // asserted because item 0 is read next.
    ASSERT_EQ(w->dcAgency->count(), 2) << "active agencies only";
    EXPECT_EQ(w->dcAgency->itemText(0), QStringLiteral("Food Bank (Dayton, OH)"));
    const int id = w->DataID();
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Please choose the agency of this disqualification entry.");
        w->OkButton_Click();
        EXPECT_TRUE(ui::isLoaded(QStringLiteral("frmBlacklistMaint")));
        // The refused OK has left the agency of the new row at 0.
        EXPECT_EQ(cell(QStringLiteral("Blacklist"), "Agency_ID", id).toInt(), 0);
    }
    choose(w->dcAgency, parks);
    w->Text2->setPlainText(QStringLiteral("Conflict of interest"));
    w->OkButton_Click();
    EXPECT_FALSE(ui::isLoaded(QStringLiteral("frmBlacklistMaint")));
    EXPECT_EQ(cell(QStringLiteral("Blacklist"), "Agency_ID", id).toInt(), parks);
    EXPECT_EQ(cell(QStringLiteral("Blacklist"), "Client_ID", id).toInt(), client);
    EXPECT_TRUE(cell(QStringLiteral("Blacklist"), "Manually_Entered", id).toBool());
    EXPECT_EQ(cell(QStringLiteral("Blacklist"), "Created_By", id).toString(), QString::fromLatin1(clienttest::kUser));
    EXPECT_EQ(cell(QStringLiteral("Blacklist"), "Date_Created", id).toDateTime(), kNow);

    // Cancel on a new entry leaves no row
    w = open<frmBlacklistMaint>({{"DataID", -1}, {"ClientID", client}, {"AgencyID", 0}, {"AddMode", 1}});
    ASSERT_NE(w, nullptr);
    w->CancelButton_Click();
    // Only the disqualification for Parks remains; the cancelled entry took its row with it.
    EXPECT_EQ(count(QStringLiteral("Blacklist")), 1);
    EXPECT_EQ(locks(), 0);
}

TEST_P(EntryDialogsTest, AutomaticDisqualificationMadeManual)
{
    using clients::frmBlacklistMaint;
    // Stands for an entry that was not made by hand, and its agency is inactive, so one row covers
    // both the switch to manual and the display of such an agency.
    const int id = insert(QStringLiteral("Blacklist"), {{"Client_ID", Value(client)},
                                                        {"Agency_ID", Value(closed)},
                                                        {"Manually_Entered", Value(false)},
                                                        {"Notes", Value("Theft Related (Automatic)")}});
    auto* w = open<frmBlacklistMaint>({{"DataID", id}, {"ClientID", client}, {"AgencyID", closed}, {"AddMode", 0}});
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Disqualification Detail for Agency"));
    EXPECT_FALSE(w->dcClient->isEnabled());
    EXPECT_FALSE(w->dcAgency->isEnabled());
    EXPECT_EQ(w->dcAgency->currentText(), QStringLiteral("Closed (Xenia, OH)")) << "an inactive agency still shows";
    // Here the box can be changed, in contrast to a new entry, so that an automatic
    // disqualification can be turned into a manual one.
    EXPECT_TRUE(w->chkManual->isEnabled());
    EXPECT_FALSE(w->chkManual->isChecked());
    w->chkManual->setChecked(true);
    w->OkButton_Click();
    EXPECT_TRUE(cell(QStringLiteral("Blacklist"), "Manually_Entered", id).toBool());
    // Changing the mark counts as an edit of an existing row, so the update stamps are set.
    EXPECT_EQ(cell(QStringLiteral("Blacklist"), "Updated_By", id).toString(), QString::fromLatin1(clienttest::kUser));
    EXPECT_EQ(cell(QStringLiteral("Blacklist"), "Last_Updated", id).toDateTime(), kNow);
}

TEST_P(EntryDialogsTest, DisqualificationFromTheAgencyWindowNeedsAClient)
{
    // With an AgencyID and no client, the two boxes swap roles: the agency is fixed and the client
    // has to be chosen.
    auto* w = open<clients::frmBlacklistMaint>({{"DataID", -1}, {"ClientID", 0}, {"AgencyID", food}, {"AddMode", 1}});
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->dcAgency->isEnabled());
    EXPECT_TRUE(w->dcClient->isEnabled());
    ASSERT_EQ(w->dcClient->count(), 2);
    EXPECT_EQ(w->dcClient->itemText(1), QStringLiteral("Smith, John"));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Please choose the client of this disqualification entry.");
        // Refused, and the dialog stays open, as the choice below is made in the same window.
        w->OkButton_Click();
    }
    choose(w->dcClient, other);
    const int id = w->DataID();
    w->OkButton_Click();
    EXPECT_EQ(cell(QStringLiteral("Blacklist"), "Client_ID", id).toInt(), other);
    EXPECT_EQ(cell(QStringLiteral("Blacklist"), "Agency_ID", id).toInt(), food);
}

// Tests written with TEST_P run only through an instantiation. Without this line none of the tests
// above would run on either engine.
INSTANTIATE_ENGINE_TESTS(EntryDialogsTest);

} // namespace
