// The case window on both engines: a new case and its file number, the
// lock, read-only, busy and missing paths, OK and a failed write, the client
// box, the balances and the control rules.
#include "CaseWindowTest.h"
#include "support/ScreenFit.h"

#include "cases/CaseControlRules.h"
#include "cases/CaseMoney.h"
#include "cases/CaseTabGrids.h"
#include "core/ActivityLog.h"
#include "core/Session.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/RichText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

namespace {

using casetest::CaseProbe;
using casetest::CaseWindowTest;
using casetest::kNow;

// The fixture gives each test one client, Pat Doe, for its cases to belong to. The windows, probes
// and database helpers come from the base class, so its SetUp has to run before addClient can
// write a row.
class CaseWindow : public CaseWindowTest {
protected:
    void SetUp() override
    {
        CaseWindowTest::SetUp();
        client = addClient("Pat", "Doe");
    }
    // The ID that addClient returned, or 0 until SetUp has run. The tests pass it both to
    // addFullCase and to open, so the case and the window agree on the client.
    int client = 0;
};
// The bodies below run per engine, so an expectation has to hold on both. Where the engines
// differ, as with the busy row further down, the body asks isSqlite() and scripts the extra
// message.
INSTANTIATE_ENGINE_TESTS(CaseWindow);

// The row and its lock are made by the opening, not by OK: the counts are already 1 before a key
// is pressed. Cancel therefore has to delete the case as well as release the lock, or each
// abandoned window would leave an empty case behind.
TEST_P(CaseWindow, ANewCaseExistsAtOnceAndCancelLeavesNoRow)
{
    // There is no ID to pass for a case that does not exist yet, so -1 and the last argument ask
    // for a new one. The real ID is read back through DataID() and used to look at the row.
    cases::frmCaseMaint* w = open(-1, client, true);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(cases(), 1);
    const int id = w->DataID();
    EXPECT_GT(id, 0);
    EXPECT_TRUE(w->editing());
    EXPECT_EQ(locks(), 1);
    EXPECT_EQ(w->windowTitle(), "New Case for Pat Doe");
    EXPECT_EQ(w->controls().lblName[0]->text(), "Pat Doe");
    EXPECT_EQ(w->controls().Text3->text(), QString::number(id));
    EXPECT_EQ(caseValue(id, "People ID").toInt(), client);
    // The default is checked in the row and then in the box, so a default that was merely
    // displayed, or merely stored, would be noticed.
    EXPECT_EQ(caseValue(id, "Records Check Code").toString(), "N");
    EXPECT_EQ(w->controls().Text11->text(), "N");
    EXPECT_EQ(w->controls().txtTotalFee->text(), "$0.00");
    EXPECT_EQ(w->controls().txtBalanceDue[0]->text(), "$0.00");
    EXPECT_TRUE(w->controls().txtFileNumber->isEnabled()) << "no installation-wide counter";
    EXPECT_FALSE(w->controls().SSIndexTab1->isTabVisible(cases::CaseTabControls::FeePayments)) << "no fee, no payments";
    EXPECT_FALSE(w->controls().SSIndexTab1->isTabVisible(cases::CaseTabControls::Restitutions));

    w->CancelButton_Click();
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(cases(), 0);
    EXPECT_EQ(locks(), 0);
}

// Tables that cannot be read while the case loads: the total counts as none,
// the automatic number as off; each is told, and the case opens and closes
// as usual, its lock with it.
TEST_P(CaseWindow, TablesThatCannotBeReadAtTheLoadAreToldAndTheCaseOpens)
{
    // With the schedules table gone the hours worked count as 0, so the label below shows 10 - 0 =
    // 10.00 hours left. A case without assigned hours could not show that the assigned figure
    // survives the failed read.
    const int id = addFullCase(client, {{"Hours Assigned", db::Value(10)}});
    exec(QStringLiteral("DROP TABLE [Work Schedules]"));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "has occurred.");
        cases::frmCaseMaint* w = open(id, client);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->editing());
        EXPECT_EQ(w->controls().lblHours->text(), QStringLiteral("Hrs Left: 10.00"));
    }
    EXPECT_EQ(locks(), 1);
    // The pointer from open ended with the block above, so the window is fetched again through
    // window(). Cancel is clicked here, which also exercises the button's connection to its
    // handler.
    window()->controls().CancelButton->click();
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(locks(), 0);

    // The schedules table is still missing at this point, yet one message is scripted for the new
    // case: the one about the automatic number. A further message at this opening would not match
    // the script.
    exec(QStringLiteral("DROP TABLE [Parameters]"));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "has occurred.");
        cases::frmCaseMaint* w = open(-1, client, true);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->editing());
        EXPECT_TRUE(w->controls().txtFileNumber->isEnabled()) << "no automatic number";
    }
    window()->controls().CancelButton->click();
    EXPECT_EQ(window(), nullptr);
    // The case added at the start remains; the new one that the second opening inserted went with
    // its Cancel, although a table could not be read while it loaded.
    EXPECT_EQ(cases(), 1);
    EXPECT_EQ(locks(), 0);
}

// A number is taken from its counter while the window is still open, not at the save. Cancel has
// to undo that: the counter goes from 1199 to 1200 when the case type is left and back to 1199 on
// Cancel. Once the case is saved, closing leaves the counter where it is.
TEST_P(CaseWindow, AutomaticNumbersComeWhenTheCaseTypeIsLeftAndCancelGivesThemBack)
{
    setParameter("Auto_Assign_File_Number", db::Value(true));
    setParameter("Last_File_Number_Assigned", db::Value(1199));
    cases::frmCaseMaint* w = open(-1, client, true);
    ASSERT_NE(w, nullptr);
    // With the installation-wide counter on, the box is closed to typing and shows 0 until a
    // number has been taken. With the case type's counter, tested further down, the box stays
    // enabled.
    EXPECT_FALSE(w->controls().txtFileNumber->isEnabled());
    EXPECT_EQ(w->controls().txtFileNumber->text(), "0");
    choose(w->controls().DataCombo4, db::Value("A"));
    leave(w->controls().DataCombo4);
    EXPECT_EQ(w->controls().txtFileNumber->text(), "1200");
    EXPECT_EQ(counter(QStringLiteral("Parameters"), "ID", db::Value(1)).toInt(), 1200);
    // Passing through the case type a second time must not take another number, or walking through
    // the boxes with Tab would use up 1201, 1202 and so on for one case.
    leave(w->controls().DataCombo4);
    EXPECT_EQ(counter(QStringLiteral("Parameters"), "ID", db::Value(1)).toInt(), 1200) << "one number per case";

    w->CancelButton_Click();
    EXPECT_EQ(cases(), 0);
    EXPECT_EQ(counter(QStringLiteral("Parameters"), "ID", db::Value(1)).toInt(), 1199) << "given back";

    // the case type's counter: the box stays open and its focus takes the number
    setParameter("Auto_Assign_File_Number", db::Value(false));
    exec(QStringLiteral("UPDATE [Case Types] SET Auto_Assign_File_Number = TRUE, Last_File_Number_Assigned = 40 WHERE Code = 'J'"));
    w = open(-1, client, true);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->controls().txtFileNumber->isEnabled());
    choose(w->controls().DataCombo4, db::Value("J"));
    // Here the number comes as the focus enters the file number box: the counter for J stands at
    // 40, so 41 is shown. The counter is chosen by the case type, so the type has to be chosen
    // first.
    focus(w->controls().txtFileNumber);
    EXPECT_EQ(w->controls().txtFileNumber->text(), "41");
    // SaveCase writes the row and leaves the window open, so DataID() can still be asked and the
    // window is closed by unload. From here on 41 belongs to a stored case; lowering the counter
    // to 40 would hand it out again.
    ASSERT_TRUE(w->SaveCase());
    EXPECT_EQ(caseValue(w->DataID(), "File Number").toInt(), 41);
    w->unload();
    EXPECT_EQ(counter(QStringLiteral("Case Types"), "Code", db::Value("J")).toInt(), 41) << "a saved case keeps its number";
}

// Cancel may lower a counter under three conditions, tested in turn: this window took the number,
// the counter is the one it came from, and nobody has taken a later number since. Breaking one of
// them would let two cases get the same number.
TEST_P(CaseWindow, CancelGivesBackOnlyANumberThisWindowTookToTheCounterThatGaveIt)
{
    // Both readers are lambdas because the counters are changed by the window and by the other
    // workstation between the checks; each call reads the stored value afresh.
    const auto parameters = [&] { return counter(QStringLiteral("Parameters"), "ID", db::Value(1)).toInt(); };
    const auto typeJ = [&] { return counter(QStringLiteral("Case Types"), "Code", db::Value("J")).toInt(); };
    exec(QStringLiteral(
        "UPDATE [Case Types] SET Auto_Assign_File_Number = TRUE, Last_File_Number_Assigned = 40 WHERE Code = 'J'"));
    // The probe plays a second workstation on the same database. It takes text commands and
    // answers with text, so a number it was given is compared as part of the reply, such as "ok
    // 41".
    CaseProbe other(connectionString());

    // another workstation's case took 41; here 41 is typed by hand and the case cancelled
    ASSERT_EQ(other.send(QStringLiteral("assign J 1")), "ok 41");
    // The text is set without moving the focus, so the window takes no number itself. The typed 41
    // equals the counter's last number all the same, so a Cancel that went by the value alone
    // would lower the counter to 40 and the probe would be given 41 again.
    cases::frmCaseMaint* w = open(-1, client, true);
    ASSERT_NE(w, nullptr);
    choose(w->controls().DataCombo4, db::Value("J"));
    w->controls().txtFileNumber->setText(QStringLiteral("41"));
    w->CancelButton_Click();
    EXPECT_EQ(typeJ(), 41) << "a number typed by hand was taken from no counter";
    EXPECT_EQ(other.send(QStringLiteral("assign J 1")), "ok 42") << "41 is not handed out twice";

    // both counters on: the installation-wide one gives the number; the case
    // type's last number happens to be the same
    setParameter("Auto_Assign_File_Number", db::Value(true));
    // The counters now stand at 41 for the installation and 42 for type J. The window takes 42
    // from the first, which makes both read 42, so the number no longer tells where it came from.
    // Cancel has to remember the source: the first returns to 41 and J stays at 42.
    setParameter("Last_File_Number_Assigned", db::Value(41));
    w = open(-1, client, true);
    ASSERT_NE(w, nullptr);
    choose(w->controls().DataCombo4, db::Value("J"));
    leave(w->controls().DataCombo4);
    ASSERT_EQ(w->controls().txtFileNumber->text(), "42");
    w->CancelButton_Click();
    EXPECT_EQ(parameters(), 41) << "given back to the counter that gave it";
    EXPECT_EQ(typeJ(), 42) << "and to no other";

    // taken, then another workstation takes the next: nothing is given back
    w = open(-1, client, true);
    ASSERT_NE(w, nullptr);
    choose(w->controls().DataCombo4, db::Value("J"));
    leave(w->controls().DataCombo4);
    ASSERT_EQ(w->controls().txtFileNumber->text(), "42");
    // Both counters stood at 42, so the reply 43 could have come from either; the check on the
    // installation-wide one shows that it gave the number. Lowering it after 43 is in use would
    // give 43 out twice, so 42 is left as a gap.
    ASSERT_EQ(other.send(QStringLiteral("assign J 1")), "ok 43");
    w->CancelButton_Click();
    EXPECT_EQ(parameters(), 43);
}

// Three openings that cannot edit: the record is locked, its row is being changed, or it is gone.
// In each the count of lock rows shows that this window leaves none of its own, since a leftover
// would keep other workstations out of the record.
TEST_P(CaseWindow, LockedBusyAndMissingCasesLeaveNoLockRow)
{
    const int id = addFullCase(client, {{"Docket Number", db::Value("CR-1")}, {"Total Fee", money("100")},
                                        {"Fee Balance Due", money("100")}});
    pay(id, "25"); // a read-only window shows the balance as stored, without a word
    {
        // another workstation has the case open
        CaseProbe other(connectionString());
        // This command leaves a lock row, which is what the opening finds and names in its
        // message. The "hold" command of the next block keeps the case's own row busy instead,
        // with no lock row in the table.
        ASSERT_EQ(other.send(QStringLiteral("lock case %1").arg(id)).toStdString(), "ok locked");
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "BOB started updating this record at");
        cases::frmCaseMaint* w = open(id, client);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->readOnlyView());
        EXPECT_FALSE(w->controls().OkButton->isVisibleTo(w));
        EXPECT_FALSE(w->controls().cmdTransfer->isVisibleTo(w));
        EXPECT_FALSE(w->controls().txtDocketNumber->isEnabled());
        w->controls().SSIndexTab1->setCurrentIndex(cases::CaseTabControls::Notes); // its box made now
        ASSERT_NE(w->controls().rtxtNotes, nullptr);
        // The pages are made when first shown, so this box did not exist when the window became
        // read-only. The rule has to reach controls made later as well, or the notes could be
        // edited in a window that holds no lock.
        EXPECT_FALSE(w->controls().rtxtNotes->isEnabled());
        EXPECT_FALSE(w->controls().cmdNotices[0]->isEnabled());
        // Counting the payment, the balance would be 100 - 25 = 75, and a window that can edit
        // would say so and show $75.00. This one cannot save a corrected figure, so it shows the
        // stored one, which the check at the end of the block finds unchanged.
        EXPECT_EQ(w->controls().txtBalanceDue[0]->text(), "$100.00");
        EXPECT_EQ(locks(), 1) << "only the other workstation's";
        // loaded again (a window that opened another one): still read-only, no lock taken
        ASSERT_EQ(other.send(QStringLiteral("unlock")).toStdString(), "ok unlocked");
        // ResetCaseWindow followed by Form_Activate makes the same window load its case again. The
        // other workstation has let go by now, so a lock could be had; the window must still
        // remain read-only and take none.
        w->ResetCaseWindow();
        w->Form_Activate();
        EXPECT_TRUE(w->RecordFound);
        EXPECT_FALSE(w->controls().OkButton->isVisibleTo(w));
        EXPECT_EQ(locks(), 0);
        w->CancelButton_Click();
        EXPECT_EQ(window(), nullptr);
        EXPECT_EQ(caseValue(id, "Fee Balance Due").toCurrency(), cur("100"));
        other.send(QStringLiteral("quit"));
    }
    {
        // another workstation is changing the row
        CaseProbe other(connectionString());
        // The opening can get its lock row here, as nobody else has one, and finds the row busy
        // only afterwards. It therefore has to return the lock itself, which the count of 0 shows
        // while the window is still open.
        ASSERT_EQ(other.send(QStringLiteral("hold case %1").arg(id)).toStdString(), "ok held");
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "This record is apparently being updated elsewhere.");
        // On SQLite a second message follows the first, so it is scripted after it. PostgreSQL is
        // expected to show just the first.
        if (isSqlite())
            boxes.answer(ui::vbOK, "Current Computers In Use:");
        cases::frmCaseMaint* w = open(id, client);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->readOnlyView());
        EXPECT_FALSE(w->controls().OkButton->isVisibleTo(w));
        EXPECT_EQ(locks(), 0) << "the lock is given back at once";
        w->CancelButton_Click();
        EXPECT_EQ(locks(), 0);
        other.send(QStringLiteral("quit"));
    }
    {
        // the case was removed meanwhile
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Internal Error: Unable to re-read record #999.");
        // No case has the ID 999, so the opening says so and yields no window. With no window
        // there is no Cancel to release a lock later, so nothing may be left in the lock table
        // here.
        EXPECT_EQ(open(999, client), nullptr);
        EXPECT_EQ(locks(), 0);
    }
}

// Follows one OK from the boxes to the row: amounts typed and recalculated, a list choice, a date,
// the notes, the stamp of who saved and when, and the rebuilding of the client's charges that a
// changed charge calls for.
TEST_P(CaseWindow, OkWritesTheCaseWithItsBalancesAndCarriesItOver)
{
    const int id = addFullCase(client, {{"Docket Number", db::Value("CR-1")}, {"Total Fee", money("100")},
                                        {"Fee Balance Due", money("40")}, {"Court Charge", db::Value(1)},
                                        {"Hours Assigned", db::Value(40)}});
    // The payment agrees with the stored balance, 100 - 60 = 40. That is why the opening has
    // nothing to adjust and no message is scripted.
    pay(id, "60", true);
    cases::frmCaseMaint* w = open(id, client);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Case Detail for Pat Doe, Docket # CR-1");
    EXPECT_EQ(w->controls().txtBalanceDue[0]->text(), "$40.00") << "as recorded: no message";
    EXPECT_TRUE(w->controls().SSIndexTab1->isTabVisible(cases::CaseTabControls::FeePayments));
    EXPECT_EQ(w->controls().lblHours->text(), "Hrs Left: 40.00");

    // raising the fee 100 to 150 with 40 due shows 90
    w->controls().txtTotalFee->setText("150");
    leave(w->controls().txtTotalFee);
    EXPECT_EQ(w->controls().txtBalanceDue[0]->text(), "$90.00");
    // a total of 0 hides the Restitutions tab, another amount shows it
    setAndLeave(w->controls().txtTotalRestitution, "12.50");
    EXPECT_TRUE(w->controls().SSIndexTab1->isTabVisible(cases::CaseTabControls::Restitutions));
    // Nothing has been paid toward restitution, so its balance equals the new total. In this array
    // index 0 is the fee's balance and index 1 the restitution's.
    EXPECT_EQ(w->controls().txtBalanceDue[1]->text(), "$12.50");
    w->controls().txtDocketNumber->setText("CR-2");
    choose(w->controls().DataCombo1, db::Value(2)); // another charge
    w->controls().Text10->setText("1/5/2026");
    w->controls().SSIndexTab1->setCurrentIndex(cases::CaseTabControls::Notes);
    w->controls().rtxtNotes->insertPlainText("Called the court."); // as typed
    w->OkButton_Click();
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(caseValue(id, "Docket Number").toString(), "CR-2");
    EXPECT_EQ(caseValue(id, "Total Fee").toCurrency(), cur("150"));
    EXPECT_EQ(caseValue(id, "Fee Balance Due").toCurrency(), cur("90"));
    EXPECT_EQ(caseValue(id, "Restitution Balance Due").toCurrency(), cur("12.5"));
    EXPECT_EQ(caseValue(id, "Court Charge").toInt(), 2);
    EXPECT_EQ(caseValue(id, "Date Referred").toDate(), QDate(2026, 1, 5));
    EXPECT_EQ(caseValue(id, "Updated By").toString(), "ANN");
    // The stamp is compared exactly with kNow, the time these tests work with, so a save that took
    // the machine's own clock would not match.
    EXPECT_EQ(caseValue(id, "Last Updated").toDateTime(), kNow);
    // A case without a completion code is stored with 0 and not with Null. Both parts of the check
    // are needed to tell the two apart.
    EXPECT_TRUE(caseValue(id, "Completion Code").toInt() == 0 && !caseValue(id, "Completion Code").isNull());
    // The words were inserted as plain text but are stored as RTF, so they are turned back before
    // comparing. Comparing the column with the plain words would fail on the formatting around
    // them.
    EXPECT_TRUE(ui::IsRtf(caseValue(id, "Notes").toString()));
    EXPECT_EQ(ui::RichTextToPlain(caseValue(id, "Notes").toString()).trimmed(), "Called the court.");
    // The list holds the clients whose rebuilding was asked for. One entry means that it was asked
    // once, and for this client alone.
    EXPECT_EQ(rebuilt, std::vector<int>{client}) << "the charge changed";
    EXPECT_EQ(locks(), 0);
}

// A jurisdiction without a contact is its office in the Referred By list (an
// officer without first name and organization, his last name), first where
// the system sorts Nulls; chosen with the keys, each shows at the next opening.
TEST_P(CaseWindow, AJurisdictionWithoutAContactIsItsOfficeInReferredBy)
{
    insert(QStringLiteral("Jurisdictions"),
           {{"Contact's Name", db::Value("Ann Lee")}, {"Office Name", db::Value("North")}, {"Active", db::Value(true)}});
    // The insertion order matters: South Court and, further down, Solo are the second rows of
    // their tables and so get the ID 2, which the save is later expected to store.
    insert(QStringLiteral("Jurisdictions"), {{"Office Name", db::Value("South Court")}, {"Active", db::Value(true)}});
    insert(QStringLiteral("Probation_Officers"), {{"Last_Name", db::Value("Ray")},
                                                  {"First_Name", db::Value("Sam")},
                                                  {"Organization", db::Value("County")},
                                                  {"Inactive", db::Value(false)}});
    insert(QStringLiteral("Probation_Officers"), {{"Last_Name", db::Value("Solo")}, {"Inactive", db::Value(false)}});
    const int id = addFullCase(client);
    const auto texts = [](const QComboBox* combo) {
        QStringList out;
        for (int i = 0; i < combo->count(); ++i)
            out << combo->itemText(i);
        return out;
    };
    cases::frmCaseMaint* w = open(id, client);
    ASSERT_NE(w, nullptr);
    // The list is ordered by the contact and not by the text it shows: South Court has a Null
    // contact and comes first, whereas by the shown text Ann Lee would.
    EXPECT_EQ(texts(w->controls().DataCombo2), (QStringList{"South Court", "Ann Lee (North)"}));
    EXPECT_EQ(texts(w->controls().DataCombo6), (QStringList{"Ray, Sam (County)", "Solo"}));
    w->show();
    w->controls().DataCombo2->setFocus();
    // Home picks the first entry and End in the other list the last. Their positions are 0 and 1
    // while both IDs are 2, so the values checked after OK prove that the ID is stored and not the
    // position.
    QTest::keyClick(w->controls().DataCombo2, Qt::Key_Home);
    w->controls().DataCombo6->setFocus();
    QTest::keyClick(w->controls().DataCombo6, Qt::Key_End);
    QTest::mouseClick(w->controls().OkButton, Qt::LeftButton);
    ASSERT_EQ(window(), nullptr);
    EXPECT_EQ(caseValue(id, "Referred By").toInt(), 2);
    EXPECT_EQ(caseValue(id, "Probation_Officer_ID").toInt(), 2);

    w = open(id, client);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->controls().DataCombo2->currentText(), QStringLiteral("South Court"));
    EXPECT_EQ(w->controls().DataCombo6->currentText(), QStringLiteral("Solo"));
    w->CancelButton_Click();
}

// The stored balance of 100 leaves out a payment of 25, so the opening works out 75 and says so,
// but does not write it. The correction reaches the row with a save that succeeds, and until then
// every opening has to announce it again.
TEST_P(CaseWindow, APaymentMadeElsewhereIsAnnouncedOnceAndAFailedWriteKeepsTheWindow)
{
    const int id = addFullCase(client, {{"Docket Number", db::Value("D1")}, {"Total Fee", money("100")},
                                        {"Fee Balance Due", money("100")}});
    pay(id, "25");
    cases::frmCaseMaint* w = nullptr;
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Balance due has been adjusted from $100.00 to $75.00");
        w = open(id, client);
        ASSERT_NE(w, nullptr);
    }
    EXPECT_EQ(w->controls().txtBalanceDue[0]->text(), "$75.00");
    EXPECT_EQ(caseValue(id, "Fee Balance Due").toCurrency(), cur("100")) << "written only by a save";

    // the row changed since the load: nothing is written, the window stays as typed
    w->controls().txtDocketNumber->setText("D2");
    // The window read D1 and holds D2; the row now says D3. The save has to notice that the row is
    // no longer the one it read, as writing D2 would silently discard the other change.
    exec(QStringLiteral("UPDATE Cases SET [Docket Number] = 'D3' WHERE ID = ?"), {db::Value(id)});
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "** Update Failed **");
        boxes.answer(ui::vbOK, "Nothing was saved. The window stays open with what you entered.");
        w->OkButton_Click();
    }
    ASSERT_EQ(window(), w);
    EXPECT_EQ(w->controls().txtDocketNumber->text(), "D2");
    EXPECT_TRUE(w->controls().OkButton->isVisibleTo(w));
    EXPECT_EQ(caseValue(id, "Docket Number").toString(), "D3");
    EXPECT_EQ(caseValue(id, "Fee Balance Due").toCurrency(), cur("100"));
    // A refused save must have no after-effects: the client's rebuilding is not asked for, and the
    // lock stays because the person is still editing and can cancel or try again.
    EXPECT_TRUE(rebuilt.empty());
    EXPECT_EQ(locks(), 1) << "still editing";
    w->CancelButton_Click();
    EXPECT_EQ(locks(), 0);

    // opened again: said once more, and OK stores it
    ScriptedBoxes boxes;
    // This script is declared at test level, so it covers the opening and the OK after it. One
    // message is expected for the two together: the save itself has nothing to say.
    boxes.answer(ui::vbOK, "Balance due has been adjusted from $100.00 to $75.00");
    w = open(id, client);
    ASSERT_NE(w, nullptr);
    w->OkButton_Click();
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(caseValue(id, "Fee Balance Due").toCurrency(), cur("75"));
}

// OK checks the boxes before it writes, and a refusal leaves both the row and the window as they
// were. The columns are read after each refusal to show that no part of the case was stored.
TEST_P(CaseWindow, OkStopsAtTheFirstRefusal)
{
    const int id = addFullCase(client, {{"Date Completed", db::Value(QDateTime(QDate(2026, 3, 1), QTime()))}});
    cases::frmCaseMaint* w = open(id, client);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->controls().txtDateCompleted->text(), "3/1/2026");
    // The referral has to be strictly earlier than the completion: 3/1/2026 against 3/1/2026 is
    // refused, while 2/28/2026 passes further down.
    w->controls().Text10->setText("3/1/2026"); // a referral on the completion date
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "The referral date must proceed the actual completion date");
        w->OkButton_Click();
    }
    ASSERT_EQ(window(), w);
    EXPECT_TRUE(caseValue(id, "Date Referred").isNull());
    w->controls().Text10->setText("2/28/2026");
    w->controls().Text9->clear();
    w->OkButton_Click();
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(caseValue(id, "Date Referred").toDate(), QDate(2026, 2, 28));
    EXPECT_EQ(caseValue(id, "Hours Assigned").toInt(), 0) << "an empty number becomes 0";

    // no case type: said, nothing written
    const int other = addCase(client, {{"Total Fee", money("0")}, {"Total Restitution", money("0")}});
    w = open(other, client);
    ASSERT_NE(w, nullptr);
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "You must specify a case type.");
    w->OkButton_Click();
    EXPECT_EQ(window(), w);
    EXPECT_TRUE(caseValue(other, "Updated By").isNull());
    w->CancelButton_Click();
}

// Checks what happens while a person types in and leaves the boxes: capitals, filtered keys, a
// default on entry, a rejected date, and the warning about a docket number that another client's
// case already has.
TEST_P(CaseWindow, TheDocketWarningAndTheBoxRules)
{
    exec(QStringLiteral("UPDATE [Case Types] SET [Verify Docket Number] = TRUE WHERE Code = 'A'"));
    const int sam = addClient("Sam", "Roe");
    // The apostrophe is deliberate. Were the docket number pasted into the text of the lookup, it
    // would end the quoted value early and the search would fail instead of finding Sam Roe's
    // case.
    addCase(sam, {{"Case Type", db::Value("A")}, {"Docket Number", db::Value("CR'9")}});
    const int id = addFullCase(client);
    cases::frmCaseMaint* w = open(id, client);
    ASSERT_NE(w, nullptr);
    type(w->controls().txtDocketNumber, "cr'9");
    EXPECT_EQ(w->controls().txtDocketNumber->text(), "CR'9") << "capitals as typed";
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "WARNING: Docket Number is already on file elsewhere for Sam Roe.");
        leave(w->controls().txtDocketNumber);
    }
    type(w->controls().Text9, "1a2");
    EXPECT_EQ(w->controls().Text9->text(), "12") << "digits only";
    w->controls().txtTotalFee->clear();
    type(w->controls().txtTotalFee, "5x.5");
    EXPECT_EQ(w->controls().txtTotalFee->text(), "5.5") << "digits and points only";
    w->controls().Text4->clear();
    // The box was emptied just before, and entering it puts a 0 there, so the person starts from a
    // number and not from a blank.
    focus(w->controls().Text4);
    EXPECT_EQ(w->controls().Text4->text(), "0");
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "That is not a valid date.");
        setAndLeave(w->controls().Text13, "13/45/2020");
    }
    // once a key went down on Cancel, leaving a box checks nothing
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    // Sending the press alone, without a release, matters: a Qt button clicks when Space is
    // released, so the window stays open. The same bad date is then left again with no message
    // scripted, because someone on the way to Cancel should not be held up by a complaint.
    QApplication::sendEvent(w->controls().CancelButton, &press);
    setAndLeave(w->controls().Text13, "13/45/2020");
    w->CancelButton_Click();
    EXPECT_EQ(window(), nullptr);
}

// Moving a case to another client takes two steps: an administrator unlocks the client box, then
// an ID that is on file is entered. Until it is accepted the case cannot be saved, and Cancel
// leaves it with its old client.
TEST_P(CaseWindow, AClientIdNotOnFileHidesOkAndCancelLeavesTheCase)
{
    core::session().IsAdministrator = true;
    const int sam = addClient("Sam", "Roe");
    const int id = addFullCase(client, {{"Court Charge", db::Value(1)}});
    cases::frmCaseMaint* w = open(id, client);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->controls().Text8->isEnabled());
    EXPECT_TRUE(w->controls().cmdTransfer->isEnabled());
    w->UnlockClientForTransfer();
    ASSERT_EQ(window(), w);
    EXPECT_TRUE(w->ClientIDUnlocked);
    EXPECT_TRUE(w->controls().Text8->isEnabled());
    EXPECT_FALSE(w->controls().cmdTransfer->isEnabled());
    EXPECT_TRUE(w->editing());
    EXPECT_EQ(locks(), 1);
    // Unlocking is logged by itself, before a new client is entered, so an attempt that ends in
    // Cancel still leaves its line.
    EXPECT_EQ(logged(QStringLiteral("In Case Detail, unlocked Client ID for Case ID %1, Client ID %2").arg(id).arg(client)), 1);

    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "That Client ID is not on file.");
        setAndLeave(w->controls().Text8, "999");
    }
    EXPECT_FALSE(w->controls().OkButton->isVisibleTo(w));
    // Hiding OK is not the sole barrier: SaveCase is called directly and refuses as well, so a
    // save that arrives by another way cannot store an unknown client.
    EXPECT_FALSE(w->SaveCase()) << "nothing is saved with a client not on file";
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "That Client ID is not on file.");
        // This text must count as an ID that is not on file. Placed unquoted into a condition it
        // would be true for every client, and the check would pass.
        setAndLeave(w->controls().Text8, "1 OR 1=1");
    }
    w->CancelButton_Click();
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(caseValue(id, "People ID").toInt(), client);
    EXPECT_EQ(locks(), 0);

    // a client on file: taken, and the case moves to them; both are rebuilt
    w = open(id, client);
    ASSERT_NE(w, nullptr);
    w->UnlockClientForTransfer();
    setAndLeave(w->controls().Text8, QString::number(sam));
    EXPECT_TRUE(w->controls().OkButton->isVisibleTo(w));
    // Accepting a client locks the box again and brings OK back. The change is logged at this
    // moment, ahead of the save that writes it to the row.
    EXPECT_FALSE(w->controls().Text8->isEnabled());
    EXPECT_EQ(logged(QStringLiteral("In Case Detail, Changed Client ID for Case ID %1 to %2").arg(id).arg(sam)), 1);
    ASSERT_TRUE(w->SaveCase());
    EXPECT_EQ(caseValue(id, "People ID").toInt(), sam);
    EXPECT_EQ(w->ClientID(), sam) << "a reload keeps the new client";
    // The old client loses the case and the new one gains it, so both are rebuilt, in that order.
    // Rebuilding just the new one would leave the case's charge with Pat Doe.
    EXPECT_EQ(rebuilt, (std::vector<int>{client, sam}));
    w->ResetCaseWindow();
    w->Form_Activate();
    EXPECT_EQ(w->controls().Text8->text(), QString::number(sam));
    EXPECT_EQ(w->controls().lblName[0]->text(), "Sam Roe");
    w->CancelButton_Click();
    EXPECT_EQ(caseValue(id, "People ID").toInt(), sam);

    // not an administrator: no Transfer, and the handler refuses
    core::session().IsAdministrator = false;
    w = open(id, sam);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->controls().cmdTransfer->isVisibleTo(w));
    // The button is hidden from this user, so the handler is called directly. It has to check the
    // right itself and leave the box locked.
    w->UnlockClientForTransfer();
    EXPECT_FALSE(w->controls().Text8->isEnabled());
    EXPECT_FALSE(w->ClientIDUnlocked);
    w->CancelButton_Click();
}

// Enter right after typing into the unlocked client box saves nothing with a
// client not on file, and logs a client on file as leaving the box does.
TEST_P(CaseWindow, EnterInTheUnlockedClientBoxChecksTheClientAsLeavingItDoes)
{
    core::session().IsAdministrator = true;
    const int sam = addClient("Sam", "Roe");
    const int id = addFullCase(client);
    cases::frmCaseMaint* w = open(id, client);
    ASSERT_NE(w, nullptr);
    w->show();
    w->activateWindow();
    // Focus changes reach the widgets as they do for a person only in an active window, so the
    // test waits for that before it clicks and types.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::mouseClick(w->controls().cmdTransfer, Qt::LeftButton);
    ASSERT_EQ(window(), w);
    ASSERT_TRUE(w->controls().Text8->isEnabled());
    ASSERT_EQ(QApplication::focusWidget(), w->controls().Text8);
    w->controls().Text8->selectAll();
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "That Client ID is not on file.");
        QTest::keyClicks(w->controls().Text8, QStringLiteral("999"));
        // Return in a box works OK without moving the focus, so the check tied to leaving the box
        // does not come by itself. The save has to run it first; otherwise 999 would be stored as
        // the case's client.
        QTest::keyClick(w->controls().Text8, Qt::Key_Return);
    }
    ASSERT_EQ(window(), w) << "not saved, not closed";
    EXPECT_FALSE(w->controls().OkButton->isVisibleTo(w));
    EXPECT_EQ(caseValue(id, "People ID").toInt(), client);

    w->controls().CancelButton->click();
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(caseValue(id, "People ID").toInt(), client);

    // a client on file: taken and logged, and the case saved with them
    w = open(id, client);
    ASSERT_NE(w, nullptr);
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::mouseClick(w->controls().cmdTransfer, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), w->controls().Text8);
    w->controls().Text8->selectAll();
    QTest::keyClicks(w->controls().Text8, QString::number(sam));
    QTest::keyClick(w->controls().Text8, Qt::Key_Return);
    EXPECT_EQ(window(), nullptr) << "saved and closed";
    EXPECT_EQ(caseValue(id, "People ID").toInt(), sam);
    // Exactly one line is expected. The check made for Enter and the focus leaving the box as the
    // window closes must not each log the change.
    EXPECT_EQ(logged(QStringLiteral("In Case Detail, Changed Client ID for Case ID %1 to %2").arg(id).arg(sam)), 1);
    EXPECT_EQ(locks(), 0);
}

// The completion code, sentencing type and officer are in no bound column: a
// code their list cannot show (since removed, or a list that could not be
// read) is saved as it was stored; one the person cleared is saved as none.
TEST_P(CaseWindow, ASaveKeepsTheCodesTheListsCannotShow)
{
    const int id = addFullCase(client, {{"Completion Code", db::Value(77)},
                                        {"Sentencing Type ID", db::Value(55)},
                                        {"Probation_Officer_ID", db::Value(66)}});
    const auto stored = [&] {
        return std::vector<int>{caseValue(id, "Completion Code").toInt(), caseValue(id, "Sentencing Type ID").toInt(),
                                caseValue(id, "Probation_Officer_ID").toInt()};
    };
    cases::frmCaseMaint* w = open(id, client);
    ASSERT_NE(w, nullptr);
    // OK is pressed with nothing touched. The lists show no entry for 77, 55 and 66, and a save
    // that took its values from what they show would wipe the three codes.
    w->controls().OkButton->click();
    ASSERT_EQ(window(), nullptr);
    EXPECT_EQ(stored(), (std::vector<int>{77, 55, 66}));

    exec(QStringLiteral("DROP TABLE [Completion Codes]"));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "ERROR getting");
        w = open(id, client);
        ASSERT_NE(w, nullptr);
    }
    w->controls().OkButton->click();
    ASSERT_EQ(window(), nullptr);
    EXPECT_EQ(stored(), (std::vector<int>{77, 55, 66}));

    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "ERROR getting");
        w = open(id, client);
        ASSERT_NE(w, nullptr);
    }
    // Clearing is a decision and must be told apart from a list that merely shows nothing. Code 77
    // and officer 66 become 0, while 55, which nobody cleared, stays although its list cannot show
    // it either.
    w->ClearCompletionCode();
    w->ClearProbationOfficer();
    w->controls().OkButton->click();
    ASSERT_EQ(window(), nullptr);
    EXPECT_EQ(stored(), (std::vector<int>{0, 55, 0}));
}

// A stored value longer than its box is shown and saved whole; the box's
// limit holds for typing once the text is shorter.
TEST_P(CaseWindow, AStoredValueLongerThanItsBoxIsKeptWhole)
{
    // The box takes three characters, as the typing below shows, and KLEE has four. A Qt line edit
    // cuts text to its maximum length even when it is set by the program, so without special care
    // a mere OK would store KLE.
    const int id = addFullCase(client, {{"Interviewer", db::Value("KLEE")}});
    cases::frmCaseMaint* w = open(id, client);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->controls().Text7->text(), QStringLiteral("KLEE"));
    w->controls().OkButton->click();
    ASSERT_EQ(window(), nullptr);
    EXPECT_EQ(caseValue(id, "Interviewer").toString(), QStringLiteral("KLEE"));

    w = open(id, client);
    ASSERT_NE(w, nullptr);
    w->controls().Text7->clear();
    // Typing into the emptied box brings the limit back: of "abcd" the fourth letter is dropped
    // and the rest become capitals, giving ABC.
    type(w->controls().Text7, QStringLiteral("abcd"));
    EXPECT_EQ(w->controls().Text7->text(), QStringLiteral("ABC"));
    w->controls().OkButton->click();
    ASSERT_EQ(window(), nullptr);
    EXPECT_EQ(caseValue(id, "Interviewer").toString(), QStringLiteral("ABC"));
}

// A file number that is negative, no number or beyond its column is refused
// by the window, naming the box, before anything reaches the database.
TEST_P(CaseWindow, AFileNumberTheColumnCannotTakeIsRefusedByTheWindow)
{
    const int id = addFullCase(client, {{"File Number", db::Value(12)}});
    cases::frmCaseMaint* w = open(id, client);
    ASSERT_NE(w, nullptr);
    for (const char* pasted : {"-5", "12a", "9999999999"}) {
        SCOPED_TRACE(pasted);
        // setText goes past the keyboard filter, as pasted text can, so the check at OK is what
        // has to stop these values. The stored 12 is read each time to show that the refusal came
        // before a write.
        w->controls().txtFileNumber->setText(QString::fromLatin1(pasted));
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "The File Number must be a whole number from 0 to 2147483647;");
        w->controls().OkButton->click();
        ASSERT_EQ(window(), w);
        EXPECT_EQ(caseValue(id, "File Number").toInt(), 12);
    }
    // The largest value that the message allows must itself be accepted, so the comparison has to
    // include the limit.
    w->controls().txtFileNumber->setText(QStringLiteral("2147483647"));
    w->controls().OkButton->click();
    ASSERT_EQ(window(), nullptr);
    EXPECT_EQ(caseValue(id, "File Number").toLong(), 2147483647LL);
}

// The upper fields keep their size as the window grows: only the tabs take
// the growth.
TEST_P(CaseWindow, OnlyTheTabsTakeTheWindowsGrowth)
{
    cases::frmCaseMaint* w = open(addFullCase(client), client);
    ASSERT_NE(w, nullptr);
    w->show();
    // The layout has to settle before the sizes are taken. Otherwise a late first layout would
    // look like growth caused by the resize below.
    QCoreApplication::processEvents();
    const QSize charge = w->controls().DataCombo1->size(), alert = w->controls().txtAlertMessage->size(),
                tabs = w->controls().SSIndexTab1->size();
    const QPoint cancel = w->controls().CancelButton->pos();
    w->resize(w->size() + QSize(300, 200));
    QCoreApplication::processEvents();
    EXPECT_EQ(w->controls().DataCombo1->size(), charge);
    EXPECT_EQ(w->controls().txtAlertMessage->size(), alert);
    EXPECT_EQ(w->controls().CancelButton->pos(), cancel);
    // The tabs have to take the full 300 by 200 pixels. Together with the unchanged controls
    // above, this shows that no part of the growth goes to the upper half.
    EXPECT_EQ(w->controls().SSIndexTab1->size(), tabs + QSize(300, 200));
    w->CancelButton_Click();
}

// Two rounds with opposite settings show that each control follows its condition both ways.
// Administrator rights, the sentencing types on file, the file number setting and the word
// processor decide what is visible; the case's work schedules decide what is enabled.
TEST_P(CaseWindow, TheControlRules)
{
    const int id = addFullCase(client, {{"Completion Code", db::Value(1)}, {"Probation_Officer_ID", db::Value(3)}});
    insert(QStringLiteral("Completion Codes"), {{"Description", db::Value("Successful")}});
    const struct {
        bool administrator;
        bool sentencingType;
        bool fileNumbers;
        bool word;
        bool posted;
        bool uncompleted;
    } rows[] = {
        {true, true, true, true, false, false},
        {false, false, false, false, true, true},
    };
    // Both rounds use the same case and database, so each one sets the parameter again and empties
    // the two tables before filling them as its row asks. Otherwise the first round's sentencing
    // type would still be there in the second.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.administrator);
        core::session().IsAdministrator = r.administrator;
        core::session().WordVersion = r.word ? QStringLiteral("LibreOffice") : QString();
        setParameter("Use File Number", db::Value(r.fileNumbers));
        exec(QStringLiteral("DELETE FROM [Sentencing Types]"));
        if (r.sentencingType)
            insert(QStringLiteral("Sentencing Types"), {{"Description", db::Value("Community Service")}});
        exec(QStringLiteral("DELETE FROM [Work Schedules]"));
        if (r.posted)
            insert(QStringLiteral("Work Schedules"), {{"Case ID", db::Value(id)}, {"Completed", db::Value(true)},
                                                      {"When Posted", db::Value(kNow)}});
        if (r.uncompleted)
            insert(QStringLiteral("Work Schedules"), {{"Case ID", db::Value(id)}, {"Completed", db::Value(false)}});
        cases::frmCaseMaint* w = open(id, client);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->controls().cmdTransfer->isVisibleTo(w), r.administrator);
        // the document buttons, made with their page when it is shown
        w->controls().SSIndexTab1->setCurrentIndex(cases::CaseTabControls::DocumentHistory);
        // The window is not shown in this test, so isVisible() would be false throughout.
        // isVisibleTo tells whether a control would appear if the given parent did; for the
        // document buttons that parent is their own page.
        QWidget* documents = w->controls().SSIndexTab1->widget(cases::CaseTabControls::DocumentHistory);
        ASSERT_NE(w->controls().cmdDocHistory[2], nullptr);
        EXPECT_EQ(w->controls().cmdDocHistory[2]->isVisibleTo(documents), r.administrator);
        EXPECT_EQ(w->controls().DataCombo5->isVisibleTo(w), r.sentencingType);
        EXPECT_EQ(w->controls().lblPrompts[24]->isVisibleTo(w), r.sentencingType);
        EXPECT_EQ(w->controls().txtFileNumber->isVisibleTo(w), r.fileNumbers);
        EXPECT_EQ(w->controls().lblPrompts[2]->isVisibleTo(w), r.fileNumbers);
        EXPECT_EQ(w->controls().cmdDocHistory[0]->isVisibleTo(documents), r.word);
        EXPECT_EQ(w->controls().DataCombo4->isEnabled(), !r.posted) << "the case type is held by a posted schedule";
        EXPECT_EQ(w->controls().DataCombo3->isEnabled(), !r.uncompleted) << "the code is held while work is open";
        EXPECT_TRUE(w->controls().cmdClearCompletion->isEnabled());
        EXPECT_TRUE(w->controls().cmdClearProbationOfficer->isEnabled());
        EXPECT_FALSE(w->controls().Text8->isEnabled());
        w->ClearProbationOfficer();
        EXPECT_FALSE(w->controls().cmdClearProbationOfficer->isEnabled());
        w->ClearCompletionCode();
        // In the second round open work held this list at the opening. After the code is cleared
        // and the list left it is enabled in both rounds, and the clear button goes off because
        // there is nothing left to clear.
        leave(w->controls().DataCombo3);
        EXPECT_TRUE(w->controls().DataCombo3->isEnabled());
        EXPECT_FALSE(w->controls().cmdClearCompletion->isEnabled());
        w->CancelButton_Click();
        // The clearing above changed the window and not the row. The code has to be 1 again for
        // the next round, which relies on it to find the clear button enabled.
        EXPECT_EQ(caseValue(id, "Completion Code").toInt(), 1) << "Cancel keeps the case";
    }
}

// The window remembers the box last used as a number. When it is activated again it has to turn
// that number back into a box, and first bring up the tab on which the box lies.
TEST_P(CaseWindow, TheFocusReturnsToTheBoxLastUsed)
{
    const int id = addFullCase(client);
    cases::frmCaseMaint* w = open(id, client);
    ASSERT_NE(w, nullptr);
    w->show();
    QApplication::processEvents();
    focus(w->controls().txtAlertMessage);
    EXPECT_EQ(w->rules().LastFocusTabIndex, 22);
    w->rules().LastFocusTabIndex = 0;
    w->ResetCaseWindow();
    w->rules().LastFocusTabIndex = 29; // the actual completion date, on the Dates tab
    // Notes is made current so that activation has to change the page itself. A box on a hidden
    // page could not take the focus.
    w->controls().SSIndexTab1->setCurrentIndex(cases::CaseTabControls::Notes);
    w->Form_Activate();
    EXPECT_EQ(w->controls().SSIndexTab1->currentIndex(), int(cases::CaseTabControls::Dates));
    // The window's own focusWidget() is asked and not the application's, because it names the box
    // that has the window's focus even if the window is not active on the desktop.
    EXPECT_EQ(w->focusWidget(), w->controls().txtDateCompleted);
    w->CancelButton_Click();
}

// The names are long on purpose: a list that grows with its widest entry would push the window
// beyond the screen's width. The charge inserted here gets the ID 3 after the two already on file,
// which the case then refers to.
TEST_P(CaseWindow, TheWindowFitsAScreen1024PixelsWideWithEveryControlInside)
{
    insert(QStringLiteral("Jurisdictions"), {{"Contact's Name", db::Value("Judge Harmon-Whitfield")},
                                             {"Office Name", db::Value("Municipal Court of the Eastern District")},
                                             {"Active", db::Value(true)}});
    insert(QStringLiteral("Probation_Officers"), {{"Last_Name", db::Value("Rivera-Montgomery")},
                                                  {"First_Name", db::Value("Anastasia")},
                                                  {"Organization", db::Value("County Adult Probation Dept.")},
                                                  {"Inactive", db::Value(false)}});
    insert(QStringLiteral("Court Charges"), {{"Description", db::Value("Driving While Intoxicated, Second Offence")}});
    // Both totals are above zero, so the fee and restitution tabs are shown and measured as well.
    // With zero totals they would be hidden and their contents could stick out unnoticed.
    const int id = addFullCase(client, {{"Court Charge", db::Value(3)},
                                        {"Referred By", db::Value(1)},
                                        {"Probation_Officer_ID", db::Value(1)},
                                        {"Total Fee", money("150")},
                                        {"Fee Balance Due", money("150")},
                                        {"Total Restitution", money("250")},
                                        {"Restitution Balance Due", money("250")}});
    cases::frmCaseMaint* w = open(id, client);
    ASSERT_NE(w, nullptr);
    testenv::ExpectFitsWidth(*w, testenv::kSmallScreen);
    // Of 768 pixels 40 are kept for the task bar, so the window with its frame may be 728 high at
    // most.
    EXPECT_LE(w->frameGeometry().height(), 768 - 40) << "above a task bar";
    // A page's controls may be made when it is first shown, so each page is brought up and its
    // events handled before the positions are checked.
    for (int tab = 0; tab < w->controls().SSIndexTab1->count(); ++tab) {
        w->controls().SSIndexTab1->setCurrentIndex(tab);
        QApplication::processEvents();
        testenv::ExpectAllInside(*w);
    }
    w->CancelButton_Click();
}

// Entering a box selects its text, but a mouse click normally follows that by placing the caret
// and dropping the selection. The selection has to survive the click that brings the focus, and a
// later click in the same box has to behave as usual.
TEST_P(CaseWindow, AClickIntoABoxThatSelectsOnEntryLetsTypingReplaceItsText)
{
    const int id = addFullCase(client, {{"Jail Time", db::Value(0)}});
    cases::frmCaseMaint* w = open(id, client);
    ASSERT_NE(w, nullptr);
    w->show();
    QApplication::setActiveWindow(w);
    // The focus starts in another box, so the first click below really is an entry.
    w->controls().txtAlertMessage->setFocus();
    // Three pixels from the left edge puts the caret before the text. Were the selection lost,
    // typing 4 in front of the 0 would give "40" and not "4".
    const QPoint left(3, w->controls().Text4->height() / 2); // before the text
    const struct {
        QLineEdit* box;
        const char* shown; // when the click comes
        const char* typed;
    } boxes[] = {{w->controls().Text4, "0", "4"}, {w->controls().Text9, "", "12"}};
    for (const auto& b : boxes) {
        EXPECT_EQ(b.box->text(), QString::fromLatin1(b.shown)) << b.box->objectName().toStdString();
        QTest::mouseClick(b.box, Qt::LeftButton, Qt::NoModifier, left);
        ASSERT_TRUE(b.box->hasFocus());
        QTest::keyClicks(b.box, QString::fromLatin1(b.typed));
        EXPECT_EQ(b.box->text(), QString::fromLatin1(b.typed)) << b.box->objectName().toStdString();
    }
    // a click into the box that has the focus puts the caret where it clicks
    QTest::mouseClick(w->controls().Text9, Qt::LeftButton, Qt::NoModifier, left);
    // The box has the focus already, so the click selects nothing and the 3 goes in front of 12,
    // giving 312. Had the click selected the text again, only "3" would remain.
    QTest::keyClicks(w->controls().Text9, QStringLiteral("3"));
    EXPECT_EQ(w->controls().Text9->text(), "312");
    w->CancelButton_Click();
    QApplication::setActiveWindow(nullptr);
}

} // namespace
