// The work-schedule window offscreen on both engines: a new schedule with
// its number and proposed hours, Cancel and the close box, OK with what it
// writes, posted and read-only schedules, the lists, the focus rules and the
// checks, with message boxes answered by the test.
#include "agencies/AgencyHooks.h"
#include "cases/CaseHooks.h"
#include "core/Openers.h"
#include "support/ScreenFit.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MsgBox.h"
#include "scheduling/SchedulingWindows.h"
#include "scheduling/frmSchedClientMaint.h"

#include "SchedulingTest.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

using namespace scheduling;

// Drives the real window on a test database: a test stores rows, opens the window, sets its boxes,
// then calls OK or Cancel and reads the row back. The helpers send focus and mouse events directly
// to a box, so a rule can be triggered without moving the real keyboard focus.
class ScheduleWindowTest : public scheduletest::WindowTest<frmSchedClientMaint> {
protected:
    static void leave(QWidget* box)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
    }
    static void enter(QWidget* box)
    {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(box, &in);
    }
    static void pressCancel(frmSchedClientMaint* w)
    {
        // A press without a release is no click, so the window stays open in the state between
        // pressing Cancel and letting go.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w->CancelButton, &press);
    }
};
INSTANTIATE_ENGINE_TESTS(ScheduleWindowTest);

// The case has 40 hours. The stored 10:30 and 2:15 make 12:45, which leaves 27:15 to propose,
// split between the hours box and the minutes list.
TEST_P(ScheduleWindowTest, ANewScheduleGetsTheNextNumberAndTheHoursStillOpen)
{
    schedule(case_, db::Value(1), 10, 30, true);
    schedule(case_, db::Value(2), 2, 15, false);
    frmSchedClientMaint* w = openNew();
    ASSERT_NE(w, nullptr);
    // The row exists as soon as the window is open, before OK. That reserves its number and
    // explains why Cancel has to delete it again.
    const int id = w->DataID();
    EXPECT_GT(id, 0);
    EXPECT_EQ(cell("Occurance", id).toInt(), 3) << "written at once";
    EXPECT_EQ(w->Text7->text(), u"3");
    EXPECT_EQ(w->Text9->text(), u"27");
    EXPECT_EQ(w->Combo1->currentText(), u"15");
    EXPECT_EQ(w->windowTitle(), u"New Detail for Work Schedule");
    EXPECT_EQ(w->lblHours->text(),
              u"Completed Hrs: 10.50  Scheduled Hrs: 2.25 Hrs Left: 27.25 (Not including this work schedule)");
    EXPECT_EQ(w->lblClientInfo[0]->text(), u"Dana Carver");
    EXPECT_EQ(w->lblClientInfo[1]->text(), u"12 Elm Street");
    EXPECT_EQ(w->lblClientInfo[2]->text(), u"Dayton OH 45402");
    EXPECT_FALSE(w->DataCombo2->isEnabled()) << "the case is given";
    EXPECT_EQ(w->DataCombo2->currentText(), QStringLiteral("CR-%1").arg(client_));
    EXPECT_TRUE(w->SSIndexTab1->isTabVisible(frmSchedClientMaint::AgencyWizard)) << "no agency chosen yet";
    EXPECT_EQ(w->SSIndexTab1->currentIndex(), int(frmSchedClientMaint::NotesTab));
    EXPECT_FALSE(w->cmdUnpost->isEnabled());
    EXPECT_EQ(locks(), 1);
    EXPECT_TRUE(cell("Client ID", id).isNull()) << "the client waits for OK";
}

TEST_P(ScheduleWindowTest, CancelOrTheCloseBoxRemovesTheNewRowAndItsNumberComesAgain)
{
    schedule(case_, db::Value(1), 10, 0);
    // The second pass depends on the first: it gets number 2 again only if the first pass really
    // removed its row.
    for (bool closeBox : {false, true}) {
        frmSchedClientMaint* w = openNew();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->Text7->text(), u"2");
        if (closeBox)
            w->close();
        else
            w->CancelButton_Click();
        EXPECT_EQ(ui::findForm<frmSchedClientMaint>(), nullptr);
        EXPECT_EQ(schedules(), 1) << (closeBox ? "close box" : "Cancel");
        EXPECT_EQ(locks(), 0);
    }
}

TEST_P(ScheduleWindowTest, CancelOrTheCloseBoxLeavesAnExistingScheduleAsStored)
{
    const int id = schedule(case_, db::Value(1), 5, 0);
    // Both passes open the same row, so the second also shows that the first gave back its lock.
    for (bool closeBox : {false, true}) {
        frmSchedClientMaint* w = open(id, case_);
        ASSERT_NE(w, nullptr);
        w->Text8->setText(QStringLiteral("Lee Park"));
        w->Text9->setText(QStringLiteral("9"));
        if (closeBox)
            w->close();
        else
            w->CancelButton_Click();
        EXPECT_EQ(ui::findForm<frmSchedClientMaint>(), nullptr);
        EXPECT_TRUE(cell("Supervisor", id).isNull());
        EXPECT_EQ(cell("Total Hours", id).toInt(), 5);
        EXPECT_TRUE(cell("Client ID", id).isNull()) << "the client set at loading goes with the other changes";
        EXPECT_EQ(locks(), 0);
    }
}

// A schedule without an agency (Null) is saved with Agency ID 0, as an
// agency list with nothing chosen gives; the occurrence and hours boxes
// holding what their columns cannot take are named before any write.
TEST_P(ScheduleWindowTest, ANullAgencyIsSavedAsNoneAndNumberBoxesAreChecked)
{
    const int id = schedule(case_, db::Value(1), 5, 0);
    // Null is written by SQL, so that the save starts from a schedule whose agency column holds no
    // value at all.
    exec(QStringLiteral("UPDATE [Work Schedules] SET [Agency ID] = NULL WHERE ID = ?"), {db::Value(id)});
    frmSchedClientMaint* w = open(id, case_);
    ASSERT_NE(w, nullptr);
    // "2x" is not a number, and 40000000000 is one but lies above the 32-bit limit of 2147483647.
    // The occurrence box has the narrower 16-bit range.
    const struct {
        QLineEdit* box;
        const char* pasted;
        const char* message;
    } bad[] = {
        {w->Text7, "2x", "The Occurance box needs a whole number from -32768 to 32767; \"2x\" is not one."},
        {w->Text9, "40000000000", "The Total Hours box needs a whole number from -2147483648 to 2147483647"},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.pasted);
        const QString before = b.box->text();
        b.box->setText(QString::fromLatin1(b.pasted));
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, b.message);
        w->OkButton_Click();
        // A refused save must leave the same window open, or the next box could not be tried.
        ASSERT_EQ(ui::findForm<frmSchedClientMaint>(), w);
        // The good value goes back, so that the next round fails on its own box and the save after
        // the loop succeeds.
        b.box->setText(before);
    }
    w->OkButton_Click();
    ASSERT_EQ(ui::findForm<frmSchedClientMaint>(), nullptr);
    EXPECT_EQ(cell("Agency ID", id), db::Value(0));
    EXPECT_EQ(cell("Total Hours", id).toInt(), 5);
}

TEST_P(ScheduleWindowTest, AScheduleThatWasPostedAfterTheWindowReadItIsNotWrittenOver)
{
    const int id = schedule(case_, db::Value(1), 5, 0);
    frmSchedClientMaint* w = open(id, case_);
    ASSERT_NE(w, nullptr);
    // a posting on another workstation stamped it after the window read it
    exec(QStringLiteral("UPDATE [Work Schedules] SET [When Posted] = ?, [Posted By] = 'BOB' WHERE ID = ?"),
         {db::Value(QDateTime(QDate(2026, 12, 13), QTime(9, 0))), db::Value(id)});
    // An edit of the hours gives the save something to write; the stored 5 below proves that it
    // was not written.
    w->Text9->setText(QStringLiteral("9"));
    {
        ScriptedBoxes boxes;
        // The failure is announced in two boxes, answered in this order.
        boxes.answer(ui::vbOK, "** Update Failed **").answer(ui::vbOK, "Nothing was saved.");
        w->OkButton_Click();
    }
    EXPECT_EQ(ui::findForm<frmSchedClientMaint>(), w) << "the window stays with what was typed";
    EXPECT_EQ(cell("Total Hours", id).toInt(), 5);
    w->CancelButton_Click();
    EXPECT_EQ(cell("Total Hours", id).toInt(), 5);
}

// Follows one schedule through its first save, a later save with ratings and completion, and the
// proposal for the next schedule of the same case. Each stage reads what the one before stored.
TEST_P(ScheduleWindowTest, OkWritesTheScheduleWithItsStampsAndTimes)
{
    const int pantry = agency(QStringLiteral("Food Pantry"));
    frmSchedClientMaint* w = openNew();
    ASSERT_NE(w, nullptr);
    const int id = w->DataID();
    w->DataCombo1->setBoundText(db::Value(pantry));
    w->Text8->setText(QStringLiteral("Lee Park"));
    w->Text11->setText(QStringLiteral("2026-01-05"));
    w->OkButton_Click();
    EXPECT_EQ(ui::findForm<frmSchedClientMaint>(), nullptr);
    EXPECT_EQ(cell("Agency ID", id).toInt(), pantry);
    EXPECT_EQ(cell("Client ID", id).toInt(), client_);
    // Nobody typed the hours: with no other schedule on the case, the proposal is the full 40.
    EXPECT_EQ(cell("Total Hours", id).toInt(), 40);
    EXPECT_EQ(cell("Total_Minutes", id).toInt(), 0);
    // Time_Assigned holds hours and minutes as one fraction, hours + minutes / 60.
    EXPECT_FLOAT_EQ(float(cell("Time_Assigned", id).toDouble()), 40.0f);
    EXPECT_EQ(cell("Time_Completed", id).toDouble(), 0.0) << "not completed";
    EXPECT_EQ(cell("Date Starting", id).toDate(), QDate(2026, 1, 5));
    EXPECT_TRUE(cell("Date Ending", id).isNull());
    EXPECT_EQ(cell("Created By", id).toString(), u"ANN");
    EXPECT_EQ(cell("Date Created", id).toDateTime(), QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
    // The first save fills the created stamps only. Updated By is then an empty text while Last
    // Updated is Null.
    EXPECT_EQ(cell("Updated By", id).toString(), u"");
    EXPECT_TRUE(cell("Last Updated", id).isNull());
    for (const char* r : {"Rating_Attendance", "Rating_Attitude", "Rating_Punctuality", "Rating_Work_Quality"})
        EXPECT_TRUE(cell(r, id).isNull()) << r;
    EXPECT_EQ(locks(), 0);

    // a later save: stamps, ratings, completion, 2 h 20 min stored before
    exec(QStringLiteral("UPDATE [Work Schedules] SET Total_Minutes = 20 WHERE ID = ?"), {db::Value(id)});
    // Moving the clock a day on lets the Last Updated check tell the second save from the first.
    platform::clock().fixNow(QDateTime(QDate(2026, 12, 14), QTime(8, 30)));
    w = open(id, case_);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), u"Work Detail for Case");
    // 20 is not a multiple of the 15-minute step, so the stored value is added behind the regular
    // choices; otherwise the list could not show it.
    EXPECT_EQ(items(w->Combo1), (QStringList{"0", "15", "30", "45", "20"})) << "the stored minutes offered once";
    EXPECT_EQ(w->Combo1->currentText(), u"20");
    EXPECT_EQ(w->Text9->text(), u"40") << "an existing schedule keeps its hours";
    w->Text9->setText(QStringLiteral("2"));
    w->Check1->setChecked(true);
    // The position in the list is the stored rating: 1 for the first named rating, 5 for the last.
    // Position 0 is the empty item and is stored as Null.
    w->cboAttendance->setCurrentIndex(1);
    w->cboQuality->setCurrentIndex(5);
    w->cboAttitude->setCurrentIndex(0);
    w->OkButton_Click();
    EXPECT_EQ(ui::findForm<frmSchedClientMaint>(), nullptr);
    EXPECT_FLOAT_EQ(float(cell("Time_Assigned", id).toDouble()), 2.0f + 20.0f / 60.0f);
    // Checking the completed box makes Time_Completed equal Time_Assigned; on the first save,
    // unchecked, it was 0.
    EXPECT_FLOAT_EQ(float(cell("Time_Completed", id).toDouble()), 2.0f + 20.0f / 60.0f);
    EXPECT_EQ(cell("Rating_Attendance", id).toInt(), 1);
    EXPECT_EQ(cell("Rating_Work_Quality", id).toInt(), 5);
    EXPECT_TRUE(cell("Rating_Attitude", id).isNull()) << "the empty item";
    EXPECT_EQ(cell("Updated By", id).toString(), u"ANN");
    EXPECT_EQ(cell("Last Updated", id).toDateTime(), QDateTime(QDate(2026, 12, 14), QTime(8, 30)));
    EXPECT_EQ(cell("Created By", id).toString(), u"ANN");

    // the next new schedule of the case gets the next number
    w = openNew();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Text7->text(), u"2");
    // 40 hours less 2:20 leave 37:40. As 40 is not among the 15-minute choices, the open minutes
    // have to be added to the list too.
    EXPECT_EQ(w->Text9->text(), u"37");
    EXPECT_EQ(w->Combo1->currentText(), u"40") << "the open minutes offered";
}

TEST_P(ScheduleWindowTest, ANumberTakenByAnotherScheduleIsRenumberedAtTheSave)
{
    // The other schedules hold 1 and 4. Typing 4 collides, and the save gives the highest number
    // plus one, 5, rather than the free 3.
    schedule(case_, db::Value(1));
    schedule(case_, db::Value(4));
    const int id = schedule(case_, db::Value(2));
    frmSchedClientMaint* w = open(id, case_);
    ASSERT_NE(w, nullptr);
    w->Text7->setText(QStringLiteral("4"));
    w->OkButton_Click();
    EXPECT_EQ(cell("Occurance", id).toInt(), 5);
    w = open(id, case_);
    w->Text7->setText(QStringLiteral("9"));
    w->OkButton_Click();
    EXPECT_EQ(cell("Occurance", id).toInt(), 9) << "a free number stays as typed";
}

TEST_P(ScheduleWindowTest, APostedScheduleOpensFrozenAndKeepsItsMinutes)
{
    const int pantry = agency(QStringLiteral("Food Pantry"));
    const int id = schedule(case_, db::Value(1), 2, 45, true, pantry);
    exec(QStringLiteral("UPDATE [Work Schedules] SET [When Posted] = ?, [Posted By] = 'BOB', [Date Starting] = ? WHERE ID = ?"),
         {db::Value(QDateTime(QDate(2026, 3, 1), QTime(9, 0))), db::Value(QDate(2026, 2, 2)), db::Value(id)});
    frmSchedClientMaint* w = open(id, case_);
    ASSERT_NE(w, nullptr);
    // What counts towards the posted hours is frozen: time, completion, agency, and the start and
    // end dates. The completion date, rating, supervisor and text boxes stay open for changes.
    for (QWidget* frozen : std::initializer_list<QWidget*>{w->Text9, w->Check1, w->DataCombo1, w->Combo1, w->Text11, w->Text12})
        EXPECT_FALSE(frozen->isEnabled()) << frozen->objectName().toStdString();
    for (QWidget* editableBox : std::initializer_list<QWidget*>{w->Text4, w->cboAttendance, w->Text8, w->Text1, w->Text2})
        EXPECT_TRUE(editableBox->isEnabled()) << editableBox->objectName().toStdString();
    EXPECT_TRUE(w->cmdUnpost->isEnabled());
    EXPECT_FALSE(w->SSIndexTab1->isTabVisible(frmSchedClientMaint::AgencyWizard));
    EXPECT_EQ(w->SSIndexTab1->currentIndex(), int(frmSchedClientMaint::NotesTab));
    EXPECT_EQ(w->Label4->text(), u"BOB");
    EXPECT_EQ(w->DataCombo1->boundText().toInt(), pantry);
    // Code can still change a disabled list. Choosing "0" here proves that the save keeps the
    // stored 45 minutes instead of reading the list, so the times stay at 2.75.
    w->Combo1->setCurrentIndex(0);
    // A change in an open box makes sure that the save writes something while the frozen columns
    // stay as they were.
    w->Text4->setText(QStringLiteral("2026-02-20"));
    w->OkButton_Click();
    EXPECT_EQ(ui::findForm<frmSchedClientMaint>(), nullptr);
    EXPECT_EQ(cell("Total_Minutes", id).toInt(), 45);
    EXPECT_FLOAT_EQ(float(cell("Time_Assigned", id).toDouble()), 2.75f);
    EXPECT_FLOAT_EQ(float(cell("Time_Completed", id).toDouble()), 2.75f);
    EXPECT_EQ(cell("Date_Completed", id).toDate(), QDate(2026, 2, 20));
    EXPECT_EQ(cell("Date Starting", id).toDate(), QDate(2026, 2, 2));
}

TEST_P(ScheduleWindowTest, AScheduleLockedElsewhereOpensReadOnlyAndCancelLeavesTheLock)
{
    const int id = schedule(case_, db::Value(1), 5, 0, false);
    // A posted schedule would normally enable Unpost, so the disabled button below can come only
    // from the window being read-only.
    exec(QStringLiteral("UPDATE [Work Schedules] SET [When Posted] = ? WHERE ID = ?"),
         {db::Value(QDateTime(QDate(2026, 3, 1), QTime(9, 0))), db::Value(id)});
    lockedElsewhere(id);
    frmSchedClientMaint* w = nullptr;
    {
        ScriptedBoxes boxes;
        // The message comes while the window loads, so the answer must be ready before open() is
        // called.
        boxes.answer(ui::vbOK, "started updating this record");
        w = open(id, case_);
    }
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->OkButton->isHidden());
    EXPECT_FALSE(w->Text8->isEnabled());
    EXPECT_FALSE(w->cmdUnpost->isEnabled()) << "posted, but read-only";
    EXPECT_FALSE(w->DataCombo2->isEnabled());
    EXPECT_TRUE(w->lblHours->text().isEmpty()) << "no hours line read-only";
    EXPECT_TRUE(w->cmdPrint->isEnabled());
    w->CancelButton_Click();
    EXPECT_EQ(ui::findForm<frmSchedClientMaint>(), nullptr);
    // The lock belongs to BOB. A window that never took it must not release it, and the total of
    // one shows that it added none of its own.
    EXPECT_EQ(count(QStringLiteral("CV_Lock_Queue"), QStringLiteral("WHERE User_Name = 'BOB'")), 1);
    EXPECT_EQ(locks(), 1);
    EXPECT_TRUE(cell("Client ID", id).isNull());
}

TEST_P(ScheduleWindowTest, AScheduleBeingChangedElsewhereOpensReadOnlyWithoutALock)
{
    const int id = schedule(case_, db::Value(1));
    db::Connection other;
    other.Open(connectionString());
    db::Recordset held;
    held.Open(QStringLiteral("SELECT * FROM [Work Schedules] WHERE ID = ?"), other, db::CursorType::Keyset,
              db::LockType::Optimistic, {db::Value(id)});
    // Assigning a field without Update leaves a pending edit in this second connection, which is
    // what the window runs into when it opens the row.
    held[u"Notes"] = db::Value("theirs");
    frmSchedClientMaint* w = nullptr;
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "being updated elsewhere");
        // On SQLite a second box follows, so one more answer is queued.
        if (isSqlite())
            boxes.answer(ui::vbOK, "Current Computers In Use:");
        w = open(id, case_);
    }
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->OkButton->isHidden());
    EXPECT_FALSE(w->Text7->isEnabled());
    EXPECT_EQ(locks(), 0);
    w->CancelButton_Click();
    // Drops the pending edit, so that "theirs" is never stored.
    held.CancelUpdate();
}

TEST_P(ScheduleWindowTest, TheListsOfTheFrame)
{
    const int active = agency(QStringLiteral("Animal Shelter"));
    // The schedule's own agency is inactive but must stay in the list, or the window could not
    // show what is stored. The other inactive one, Old Library, is left out.
    const int own = agency(QStringLiteral("Closed Park"), true);
    agency(QStringLiteral("Old Library"), true);
    const int id = schedule(case_, db::Value(1), 1, 0, false, own);
    frmSchedClientMaint* w = open(id, case_);
    ASSERT_NE(w, nullptr);
    const QStringList ratings{"", "Excellent", "Good", "Fair", "Poor", "Failed"};
    for (QComboBox* box : {w->cboAttendance, w->cboAttitude, w->cboPunctuality, w->cboQuality}) {
        EXPECT_EQ(items(box), ratings);
        // Not rated is -1, nothing selected, which differs from position 0, the empty item that a
        // user can pick.
        EXPECT_EQ(box->currentIndex(), -1) << "not rated";
    }
    EXPECT_EQ(items(w->DataCombo1), (QStringList{"Animal Shelter (Dayton)", "Closed Park (Dayton)"}));
    EXPECT_EQ(w->DataCombo1->boundText().toInt(), own);
    EXPECT_FALSE(w->SSIndexTab1->isTabVisible(frmSchedClientMaint::AgencyWizard)) << "an agency is chosen";
    (void)active;
    w->CancelButton_Click();

    // The choices are the multiples of the step from 0 up to below 60, so 7 ends at 56 and 60
    // leaves "0" alone. A step of zero also gives a single "0", and a negative one gives no
    // choices.
    const std::pair<int, QStringList> steps[] = {{15, {"0", "15", "30", "45"}},
                                                 {0, {"0"}},
                                                 {7, {"0", "7", "14", "21", "28", "35", "42", "49", "56"}},
                                                 {60, {"0"}},
                                                 {-5, {}}};
    for (const auto& [step, expected] : steps) {
        setParameter("Work_Increment_Minutes", db::Value(step));
        auto& fresh = ui::form<frmSchedClientMaint>();
        EXPECT_EQ(items(fresh.Combo1), expected) << step;
        // The window is unloaded before the next round, so that the list is built again from the
        // changed parameter.
        fresh.unload();
    }
}

// The highest number on the case is 5, so an empty or zero box takes 6 when it is entered. The
// schedule itself starts with a Null number. A number already typed stays, even a 3 that lies in a
// gap.
TEST_P(ScheduleWindowTest, TheOccurrenceBoxTakesTheNextNumberWhenEmptyOrZero)
{
    schedule(case_, db::Value(1));
    schedule(case_, db::Value(5));
    const int id = schedule(case_, db::Value());
    frmSchedClientMaint* w = open(id, case_);
    ASSERT_NE(w, nullptr);
    for (const char* typed : {"", "0"}) {
        w->Text7->setText(QString::fromLatin1(typed));
        enter(w->Text7);
        EXPECT_EQ(w->Text7->text(), u"6") << typed;
    }
    w->Text7->setText(QStringLiteral("3"));
    enter(w->Text7);
    EXPECT_EQ(w->Text7->text(), u"3");
    w->OkButton_Click();
    EXPECT_EQ(cell("Occurance", id).toInt(), 3);
}

TEST_P(ScheduleWindowTest, TheDateChecks)
{
    const int id = schedule(case_, db::Value(1));
    frmSchedClientMaint* w = open(id, case_);
    ASSERT_NE(w, nullptr);
    struct Case {
        const char *completed, *starting, *ending;
        const char* message; // nullptr: valid
    };
    // Equal start and end dates pass, and an end date without a start date is not compared. An
    // unreadable start date is reported as invalid before any comparison.
    const Case cases[] = {
        {"", "", "", nullptr},
        {"2026-13-45", "", "", "That is not a valid date"},
        {"", "1700-01-01", "", "Year cannot be less than 1800"},
        {"", "2026-02-01", "2026-01-05", "Ending date cannot preceed start date."},
        {"", "2026-01-05", "2026-01-05", nullptr},
        {"", "", "2026-01-05", nullptr}, // no starting date: nothing to compare
        {"", "not a date", "2026-01-05", "That is not a valid date"},
    };
    for (const Case& k : cases) {
        w->Text4->setText(QString::fromLatin1(k.completed));
        w->Text11->setText(QString::fromLatin1(k.starting));
        w->Text12->setText(QString::fromLatin1(k.ending));
        // New for each row, so that an answer belongs to one combination of dates; rows without a
        // message expect no box.
        ScriptedBoxes boxes;
        if (k.message)
            boxes.answer(ui::vbOK, k.message);
        EXPECT_EQ(w->IsValid(), k.message == nullptr) << k.completed << "|" << k.starting << "|" << k.ending;
    }
    // leaving a box checks it, unless Cancel is being pressed
    w->Text4->setText(QStringLiteral("2026-13-45"));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "That is not a valid date");
        leave(w->Text4);
    }
    pressCancel(w);
    EXPECT_TRUE(w->cancelPressed());
    // No answer is scripted here: with Cancel pressed, leaving the box with the bad date must stay
    // silent.
    leave(w->Text4);
    // Even with the three dates empty, which passed above, IsValid now says no. The refusal
    // therefore comes from the press on Cancel and not from a date.
    for (QLineEdit* date : {w->Text4, w->Text11, w->Text12})
        date->clear();
    EXPECT_FALSE(w->IsValid()) << "no message, and nothing saved, while Cancel is pressed";
    w->CancelButton_Click();
}

TEST_P(ScheduleWindowTest, APressOnCancelIsForgottenOnceTheFocusMovesOn)
{
    const int id = schedule(case_, db::Value(1));
    frmSchedClientMaint* w = open(id, case_);
    ASSERT_NE(w, nullptr);
    // This test needs real focus changes, so the window is shown and made active; focus events
    // sent by hand would not move the focus.
    w->show();
    QApplication::setActiveWindow(w);
    w->Text4->setText(QStringLiteral("2026-13-45"));
    pressCancel(w);
    EXPECT_TRUE(w->cancelPressed());
    // Focus arriving on Cancel itself belongs to the press and must not clear the flag. Focus on
    // another box does, and the bad date is then reported again.
    w->CancelButton->setFocus();
    EXPECT_TRUE(w->cancelPressed());
    w->Text8->setFocus();
    EXPECT_FALSE(w->cancelPressed());
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "That is not a valid date");
    leave(w->Text4);
}

TEST_P(ScheduleWindowTest, TheAgencyIsCheckedAgainstTheClientsDisqualifications)
{
    struct Case {
        const char* name;
        std::vector<std::pair<bool, const char*>> entries; // manual, notes (nullptr: Null)
        bool valid;
        const char* message;
        bool queued = false; // the agency waits for a rebuild
    };
    // A manual entry blocks the agency and quotes its notes, where Null and empty text count alike
    // as no notes. An automatic entry gives a message but still passes. With both, the manual one
    // decides in either order, and a queued agency is judged the same way.
    const Case cases[] = {
        {"none", {}, true, nullptr},
        {"none, the agency queued", {}, true, nullptr, true},
        {"manual, the agency queued", {{true, "Queued too"}}, false, "Notes on file:\nQueued too", true},
        {"automatic, the agency queued", {{false, nullptr}}, true, "automatic disqualification entry for this Agency.", true},
        {"manual with notes", {{true, "Threatened staff"}}, false, "Notes on file:\nThreatened staff"},
        {"manual without notes", {{true, nullptr}}, false, "No notes on file as to why."},
        {"manual with empty notes", {{true, ""}}, false, "No notes on file as to why."},
        {"automatic", {{false, nullptr}}, true, "automatic disqualification entry for this Agency."},
        {"automatic, then manual", {{false, nullptr}, {true, "Court order"}}, false, "Notes on file:\nCourt order"},
        {"manual, then automatic", {{true, nullptr}, {false, nullptr}}, false, "No notes on file as to why."},
    };
    const int id = schedule(case_, db::Value(1));
    for (const Case& k : cases) {
        // Each case gets an agency of its own, so entries from earlier cases cannot affect it.
        const int a = agency(QString::fromLatin1(k.name));
        for (const auto& [manual, notes] : k.entries)
            disqualification(a, client_, manual, notes ? db::Value(notes) : db::Value());
        disqualification(a, client_ + 1, true); // another client's entry does not count
        if (k.queued)
            queueAgency(a);
        frmSchedClientMaint* w = open(id, case_);
        ASSERT_NE(w, nullptr);
        w->DataCombo1->setBoundText(db::Value(a));
        {
            ScriptedBoxes boxes;
            if (k.message)
                boxes.answer(ui::vbOK, k.message);
            EXPECT_EQ(w->IsValid(), k.valid) << k.name;
        }
        // The queue line depends on the pending rebuild alone, whatever the disqualification check
        // answered.
        EXPECT_EQ(w->lblQueueStatus->text().isEmpty(), !k.queued) << k.name;
        {
            // leaving the box checks too; its answer stops nothing
            ScriptedBoxes boxes;
            if (k.message)
                boxes.answer(ui::vbOK, k.message);
            leave(w->DataCombo1);
        }
        w->CancelButton_Click();
    }
}

// The line changes when the agency box is left: a queued agency shows it and one that is not
// queued clears it. The Agency_Name parameter supplies the name at its start.
TEST_P(ScheduleWindowTest, AnAgencyWaitingForARebuildShowsTheQueueLine)
{
    setParameter("Agency_Name", db::Value("Site"));
    const int queued = agency(QStringLiteral("Queued"));
    const int plain = agency(QStringLiteral("Plain"));
    queueAgency(queued);
    const int id = schedule(case_, db::Value(1));
    frmSchedClientMaint* w = open(id, case_);
    ASSERT_NE(w, nullptr);
    w->DataCombo1->setBoundText(db::Value(queued));
    leave(w->DataCombo1);
    EXPECT_EQ(w->lblQueueStatus->text(), u"Site is scheduled to have disqualifications rebuilt. Verify manually.");
    // Leaving the box with nothing chosen does not touch the line, so the warning about the
    // earlier agency remains until another is picked.
    w->DataCombo1->setCurrentIndex(-1);
    leave(w->DataCombo1);
    EXPECT_FALSE(w->lblQueueStatus->text().isEmpty()) << "no agency: the line stays";
    w->DataCombo1->setBoundText(db::Value(plain));
    leave(w->DataCombo1);
    EXPECT_TRUE(w->lblQueueStatus->text().isEmpty());
    w->CancelButton_Click();
}

TEST_P(ScheduleWindowTest, CompletingMovesToTheCompletionTab)
{
    const int id = schedule(case_, db::Value(1));
    frmSchedClientMaint* w = open(id, case_);
    ASSERT_NE(w, nullptr);
    // A click checks the box as a user would, which brings up the completion tab and puts the
    // focus on its first rating.
    w->Check1->click();
    EXPECT_TRUE(w->Check1->isChecked());
    EXPECT_EQ(w->SSIndexTab1->currentIndex(), int(frmSchedClientMaint::CompletionInfo));
    EXPECT_EQ(w->focusWidget(), w->cboAttendance);
    // Back to the notes first, so that a jump caused by unchecking would be noticed.
    w->SSIndexTab1->setCurrentIndex(frmSchedClientMaint::NotesTab);
    w->Check1->click();
    EXPECT_EQ(w->SSIndexTab1->currentIndex(), int(frmSchedClientMaint::NotesTab)) << "unchecking stays";
    enter(w->cboAttendance);
    EXPECT_EQ(w->SSIndexTab1->currentIndex(), int(frmSchedClientMaint::CompletionInfo));
    w->CancelButton_Click();
}

TEST_P(ScheduleWindowTest, TheCaseWithoutHoursAndTheWindowWithoutACaseShowNoHoursLine)
{
    // Null as the assigned hours means that there is nothing to subtract from: the hours line
    // stays empty and the proposal is 0.
    const int noHours = caseOf(client_, db::Value());
    frmSchedClientMaint* w = open(0, noHours, true);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->lblHours->text().isEmpty());
    EXPECT_EQ(w->Text9->text(), u"0");
    w->CancelButton_Click();
    const int id = schedule(case_, db::Value(1));
    // Without a case there are no hours to sum, and the case list is enabled because no caller has
    // fixed the choice.
    w = open(id, 0);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->lblHours->text().isEmpty());
    EXPECT_TRUE(w->DataCombo2->isEnabled()) << "the case may be chosen";
    w->CancelButton_Click();
    // The counterpart: a case of the same client that has hours but no schedules shows the line,
    // with the full 40 left.
    const int other = caseOf(client_, db::Value(40));
    w = open(0, other, true);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->lblHours->text(), u" Hrs Left: 40.00 (Not including this work schedule)");
    w->CancelButton_Click();
}

TEST_P(ScheduleWindowTest, TheCaseAndAgencyWindowsOpenItThroughTheirHooks)
{
    // Registration fills the hooks that the case and agency windows call, so it has to run before
    // they are read.
    RegisterSchedulingWindows();
    const core::DetailWindowRef& fromCase = cases::caseWindowHooks().scheduleWindow;
    ASSERT_TRUE(bool(fromCase));
    ASSERT_TRUE(bool(agencies::agencyWindowHooks().workSchedule));
    int row = 0;
    core::ShowDetail(fromCase, nullptr, core::OpenRequest::newRecord().with(core::Parent::CaseID, case_), row, true);
    auto* w = ui::findForm<frmSchedClientMaint>();
    ASSERT_NE(w, nullptr);
    // Form_Activate is called by hand before the row is looked up; the row must then carry the
    // case passed in the request.
    w->Form_Activate();
    EXPECT_EQ(cell("Case ID", w->DataID()).toInt(), case_);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "That window is already open with another record.");
        // The window was opened for a new record. Asking for the row it has just added by its id
        // still counts as another record, so the request is refused and the window stays as it is.
        core::ShowDetail(agencies::agencyWindowHooks().workSchedule, nullptr,
                         core::OpenRequest::record(w->DataID()).with(core::Parent::CaseID, case_), row, true);
    }
    w->CancelButton_Click();
    // Cancel still removes the new row after the refused request.
    EXPECT_EQ(schedules(), 0);
}

TEST_P(ScheduleWindowTest, TheWindowFitsAScreen1280PixelsWide)
{
    // A new schedule shows the wizard tab as well, so the width is measured with that tab in
    // place.
    frmSchedClientMaint* w = openNew();
    ASSERT_NE(w, nullptr);
    testenv::ExpectFitsWidth(*w, testenv::kWideScreen);
    w->CancelButton_Click();
}

} // namespace
