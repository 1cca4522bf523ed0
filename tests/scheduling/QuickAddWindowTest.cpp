// The quick-add window offscreen on both engines: the follow-on row written
// at once with the hours still open, the hours line, OK with what it stores,
// renumbering at the save (also when another quick add of the case saves at
// the same moment), the checks, the field rules, and every way out leaving
// neither a new row nor a lock behind, with message boxes answered by the
// test.
#include "cases/CaseHooks.h"
#include "core/GeneralDate.h"
#include "core/NotesBox.h"
#include "core/Openers.h"
#include "platform/db/LayerSettings.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MsgBox.h"
#include "scheduling/FollowOnSchedule.h"
#include "scheduling/Occurrences.h"
#include "scheduling/SchedulingWindows.h"
#include "scheduling/frmSchedQuickAddMaint.h"
#include "support/WindowInput.h"

#include "SchedulingTest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <latch>
#include <thread>

namespace {

using namespace scheduling;
using testenv::enter;
using testenv::leave;

QDateTime at(int m, int d, int h = 0) { return QDateTime(QDate(2026, m, d), QTime(h, 0)); }

class QuickAddWindowTest : public scheduletest::WindowTest<frmSchedQuickAddMaint> {
protected:
    // Record 0 asks for a new row of the case, which the window writes while it opens; case_ is
    // the fixture's case.
    frmSchedQuickAddMaint* openNew(int caseId) { return open(0, caseId, true); }
    frmSchedQuickAddMaint* openNew() { return openNew(case_); }
    // A completed schedule of the case.
    int done(int caseId, const db::Value& occurrence, int agencyId, const db::Value& supervisor, const db::Value& completedOn,
             int hours = 0, int minutes = 0)
    {
        // Completed is 1 even when no completion date is given, so a schedule can be marked
        // complete and still offer no date to follow on from.
        return insert(
            QStringLiteral("INSERT INTO [Work Schedules] ([Case ID], [Client ID], Occurance, [Agency ID], Supervisor, "
                           "Date_Completed, [Total Hours], Total_Minutes, Completed) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1)"),
            {db::Value(caseId), db::Value(client_), occurrence, db::Value(agencyId), supervisor, completedOn, db::Value(hours),
             db::Value(minutes)});
    }
    // Fills what OK requires: the two dates.
    static void dated(frmSchedQuickAddMaint* w)
    {
        // Year-month-day text reads the same whatever the regional date order is.
        w->Text11->setText(QStringLiteral("2026-03-11"));
        w->Text12->setText(QStringLiteral("2026-03-18"));
    }
};
INSTANTIATE_ENGINE_TESTS(QuickAddWindowTest);

TEST_P(QuickAddWindowTest, TheFollowOnTakesOverTheHighestNumberedSchedule)
{
    const int park = agency(QStringLiteral("Park"));
    const int pantry = agency(QStringLiteral("Pantry"));
    const struct {
        const char* what;
        std::vector<std::tuple<db::Value, int, db::Value, db::Value>> schedules; // number, agency, supervisor, completed
        // The expected defaults in the order number, agency, supervisor, last completion, client.
        // The client is left at 0 and not compared from here; the loop checks it against client_.
        FollowOnDefaults expected;
    } cases[] = {
        {"no schedule", {}, {1, 0, QString(), std::nullopt, 0}},
        {"the highest number decides, not the latest date",
         {{db::Value(4), park, db::Value("Pat Lee"), db::Value(at(3, 10, 14))},
          {db::Value(3), pantry, db::Value("Sam Roe"), db::Value(at(5, 1))},
          {db::Value(), pantry, db::Value(), db::Value(at(6, 1))}},
         {5, park, QStringLiteral("Pat Lee"), at(3, 10, 14), 0}},
        {"not completed, no agency, no supervisor",
         {{db::Value(2), 0, db::Value(), db::Value()}, {db::Value(1), park, db::Value("Pat Lee"), db::Value(at(3, 1))}},
         {3, 0, QString(), std::nullopt, 0}},
    };
    for (const auto& c : cases) {
        // A fresh case for each entry, so the numbers of one do not count in the next.
        const int caseId = caseOf(client_, db::Value(40));
        for (const auto& [number, agencyId, supervisor, completed] : c.schedules)
            done(caseId, number, agencyId, supervisor, completed);
        db::Connection conn;
        conn.Open(connectionString());
        // Taken after the connection is open, so that opening it is not counted. SQLite runs
        // inside the process, hence the 0 expected for it below.
        const quint64 before = db::layerCounters().roundTrips;
        const FollowOnDefaults d = GetLastScheduleDefaults(conn, caseId);
        EXPECT_EQ(db::layerCounters().roundTrips - before, isSqlite() ? 0u : 1u) << "both reads in one exchange";
        EXPECT_EQ(d.nextOccurrence, c.expected.nextOccurrence) << c.what;
        EXPECT_EQ(d.agencyId, c.expected.agencyId) << c.what;
        EXPECT_EQ(d.supervisor, c.expected.supervisor) << c.what;
        EXPECT_EQ(d.lastCompleted, c.expected.lastCompleted) << c.what;
        EXPECT_EQ(d.clientId, client_) << c.what;

        FollowOnDefaults used;
        // Writes the row that the defaults describe. Reading them above wrote nothing, so the
        // number it gets is the same one.
        const int id = AddFollowOnSchedule(conn, caseId, used);
        EXPECT_EQ(cell("Occurance", id).toInt(), c.expected.nextOccurrence) << c.what;
        EXPECT_EQ(cell("Agency ID", id).toInt(), c.expected.agencyId) << c.what;
        EXPECT_EQ(cell("Supervisor", id).toString(), c.expected.supervisor) << c.what;
        EXPECT_EQ(cell("Client ID", id).toInt(), client_) << c.what;
        EXPECT_TRUE(cell("Completed", id).toBool()) << c.what;
        EXPECT_EQ(cell("Project ID", id).toInt(), 0) << c.what;
        if (c.expected.lastCompleted) {
            // The follow-on starts a day after the last completion and ends a week later:
            // completed 10 March 14:00, starting 11 March 14:00, ending 18 March 14:00. Without a
            // completion date both stay NULL.
            EXPECT_EQ(cell("Date Starting", id).toDateTime(), c.expected.lastCompleted->addDays(1)) << "the time kept";
            EXPECT_EQ(cell("Date Ending", id).toDateTime(), c.expected.lastCompleted->addDays(8));
        } else {
            EXPECT_TRUE(cell("Date Starting", id).isNull()) << c.what;
            EXPECT_TRUE(cell("Date Ending", id).isNull()) << c.what;
        }
    }
    db::Connection conn;
    conn.Open(connectionString());
    EXPECT_EQ(GetLastScheduleDefaults(conn, 9999).clientId, 0) << "a case not on file";
}

TEST_P(QuickAddWindowTest, ANewQuickAddOpensAsTheNextScheduleWithTheHoursStillOpen)
{
    const int park = agency(QStringLiteral("Park"));
    // The time done is 12 h 30 plus 8 h 45, which is 21 h 15. Of the 40 hours that leaves 18 h 45,
    // shown as 18 and 45 in the boxes and as 21.25 and 18.75 in the hours line. The new row's
    // hours are not part of the sum.
    done(case_, db::Value(3), park, db::Value("Sam Roe"), db::Value(at(2, 1)), 12, 30);
    done(case_, db::Value(4), park, db::Value("pat lee"), db::Value(at(3, 10, 14)), 8, 45);
    frmSchedQuickAddMaint* w = openNew();
    ASSERT_NE(w, nullptr);
    const int id = w->DataID();
    EXPECT_EQ(cell("Occurance", id).toInt(), 5) << "written at once";
    EXPECT_EQ(w->windowTitle(), u"New Detail for Work Schedule");
    EXPECT_EQ(w->Text7->text(), u"5");
    EXPECT_EQ(w->DataCombo1->currentText(), u"Park (Dayton)");
    EXPECT_EQ(w->Text8->text(), u"pat lee") << "as stored";
    EXPECT_EQ(w->Text11->text(), core::ShortDateText(QDate(2026, 3, 11)));
    EXPECT_EQ(w->Text12->text(), core::ShortDateText(QDate(2026, 3, 18)));
    EXPECT_EQ(w->Text9->text(), u"18") << "40 h less 12 h 30 and 8 h 45";
    EXPECT_EQ(w->Combo1->currentText(), u"45");
    EXPECT_EQ(w->lblHours->text(), u"Completed Hrs: 21.25 Hrs Left: 18.75 (Not including this work schedule)");
    EXPECT_EQ(w->lblClientInfo[0]->text(), u"Dana Carver");
    // The case came with the request, so it cannot be changed here.
    EXPECT_FALSE(w->DataCombo2->isEnabled());
    EXPECT_EQ(locks(), 1);
    // The row was written when the window opened, so Cancel has to delete it and give up its lock;
    // the two completed schedules remain.
    w->CancelButton_Click();
    EXPECT_EQ(schedules(), 2);
    EXPECT_EQ(locks(), 0);
}

TEST_P(QuickAddWindowTest, TheHoursOfferedAreWhatIsStillOpenOnTheCase)
{
    // Minutes are summed across the schedules: 39 h 50 and 0 h 5 leave 5 minutes of 40 hours. More
    // time than assigned, as with 40 h 30, gives 0 and 0 rather than a negative rest.
    const struct {
        int assigned;
        std::vector<std::pair<int, int>> others;
        const char* hours;
        const char* minutes;
    } cases[] = {
        {40, {{12, 30}, {8, 45}}, "18", "45"}, {40, {{40, 0}}, "0", "0"}, {40, {{40, 30}}, "0", "0"},
        {40, {{39, 50}, {0, 5}}, "0", "5"},    {0, {{2, 0}}, "0", "0"},
    };
    for (const auto& c : cases) {
        const int caseId = caseOf(client_, db::Value(c.assigned));
        int number = 0;
        for (const auto& [h, m] : c.others)
            done(caseId, db::Value(++number), 0, db::Value(), db::Value(), h, m);
        frmSchedQuickAddMaint* w = openNew(caseId);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->Text9->text(), QString::fromLatin1(c.hours)) << c.assigned << " " << c.others.size();
        EXPECT_EQ(w->Combo1->currentText(), QString::fromLatin1(c.minutes)) << c.assigned << " " << c.others.size();
        if (c.assigned == 0) {
            EXPECT_TRUE(w->lblHours->text().isEmpty()) << "no hours assigned: no hours line";
        }
        // Closes the window and deletes its row, so that the next pass opens a new one instead of
        // finding this.
        w->CancelButton_Click();
    }
}

TEST_P(QuickAddWindowTest, OkStoresTheCompletedScheduleAndClosesOnlyOnceWritten)
{
    setParameter("Work_Increment_Minutes", db::Value(15));
    const int park = agency(QStringLiteral("Park"));
    frmSchedQuickAddMaint* w = openNew();
    ASSERT_NE(w, nullptr);
    const int id = w->DataID();
    EXPECT_EQ(w->Text7->text(), u"1");
    w->DataCombo1->setBoundText(db::Value(park));
    w->Text8->setText(QStringLiteral("Pat Lee"));
    dated(w);
    w->Text9->setText(QStringLiteral("7"));
    w->Combo1->setCurrentText(QStringLiteral("30"));
    // Index 0 is the empty entry and is stored as NULL, while the indexes 1 and 5 are stored as
    // those ratings. The punctuality box is not touched and ends as NULL too.
    w->cboAttendance->setCurrentIndex(1);
    w->cboQuality->setCurrentIndex(5);
    w->cboAttitude->setCurrentIndex(0);
    w->Text2->setPlainText(QStringLiteral("Raked leaves."));
    w->OkButton_Click();
    EXPECT_EQ(ui::findForm<frmSchedQuickAddMaint>(), nullptr);
    EXPECT_EQ(cell("Occurance", id).toInt(), 1);
    EXPECT_EQ(cell("Agency ID", id).toInt(), park);
    EXPECT_EQ(cell("Supervisor", id).toString(), u"Pat Lee");
    EXPECT_EQ(cell("Client ID", id).toInt(), client_);
    EXPECT_EQ(cell("Date Starting", id).toDate(), QDate(2026, 3, 11));
    EXPECT_EQ(cell("Date Ending", id).toDate(), QDate(2026, 3, 18));
    EXPECT_EQ(cell("Date_Completed", id).toDate(), QDate(2026, 3, 18)) << "the ending date";
    EXPECT_EQ(cell("Total Hours", id).toInt(), 7);
    EXPECT_EQ(cell("Total_Minutes", id).toInt(), 30);
    // 7 h 30 is also stored as 7.5 hours, once as assigned and once as completed. The comparison
    // is in float, so a column of single precision passes as well.
    EXPECT_FLOAT_EQ(float(cell("Time_Assigned", id).toDouble()), 7.5f);
    EXPECT_FLOAT_EQ(float(cell("Time_Completed", id).toDouble()), 7.5f);
    EXPECT_TRUE(cell("Completed", id).toBool());
    EXPECT_EQ(cell("Rating_Attendance", id).toInt(), 1);
    EXPECT_EQ(cell("Rating_Work_Quality", id).toInt(), 5);
    EXPECT_TRUE(cell("Rating_Attitude", id).isNull()) << "the empty entry";
    EXPECT_TRUE(cell("Rating_Punctuality", id).isNull()) << "nothing chosen";
    EXPECT_EQ(cell("Notes", id).toString(), u"Raked leaves.");
    // The first save stamps the creation, though the row has existed since the window opened; the
    // update fields stay empty.
    EXPECT_EQ(cell("Created By", id).toString(), u"ANN");
    EXPECT_EQ(cell("Date Created", id).toDateTime(), QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
    EXPECT_EQ(cell("Updated By", id).toString(), u"");
    EXPECT_TRUE(cell("Last Updated", id).isNull());
    EXPECT_EQ(locks(), 0);

    // a save that cannot be written keeps the window open with its values
    w = openNew();
    ASSERT_NE(w, nullptr);
    const int second = w->DataID();
    dated(w);
    w->Text8->setText(QStringLiteral("Sam Roe"));
    // Changed behind the window's back, so the row no longer matches what the window loaded and
    // the save is refused. Two boxes follow, the second saying that nothing was saved.
    exec(QStringLiteral("UPDATE [Work Schedules] SET Supervisor = 'Changed elsewhere' WHERE ID = ?"), {db::Value(second)});
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK).answer(ui::vbOK, "Nothing was saved.");
        w->OkButton_Click();
    }
    ASSERT_EQ(ui::findForm<frmSchedQuickAddMaint>(), w) << "nothing written: the window stays";
    EXPECT_EQ(w->Text8->text(), u"Sam Roe");
    // OK must be usable again and the lock still held, so that the user can try again or cancel.
    EXPECT_TRUE(w->OkButton->isEnabled());
    EXPECT_EQ(locks(), 1);
    w->CancelButton_Click();
    EXPECT_EQ(locks(), 0);
}

TEST_P(QuickAddWindowTest, ATakenNumberIsRenumberedWithTheFollowOnDefaults)
{
    const int park = agency(QStringLiteral("Park"));
    const int pantry = agency(QStringLiteral("Pantry"));
    // Schedules 1 and 2 exist, so a new window opens as number 3 with Pantry and Sam Roe from
    // number 2, and its row is written with them at once. Park and Jo Typed are then put in the
    // boxes and reach the row no earlier than OK.
    done(case_, db::Value(1), park, db::Value("Pat Lee"), db::Value(at(3, 1)));
    done(case_, db::Value(2), pantry, db::Value("Sam Roe"), db::Value(at(3, 10)));
    const struct {
        const char* what;
        const char* typed;
        int number;
        int agencyId;
        const char* supervisor;
    } cases[] = {
        {"its own number is free", "3", 3, park, "Jo Typed"},
        {"a free number stays as typed", "9", 9, park, "Jo Typed"},
        {"taken: one past the highest, whose defaults it takes", "1", 4, pantry, "Sam Roe"},
        {"an empty box takes the next number only", "", 4, park, "Jo Typed"},
    };
    // Typing 1 hits a taken number. The highest is then the window's own stored row, number 3, so
    // the schedule becomes 4 and takes that row's Pantry and Sam Roe over what was typed. An empty
    // box gets the 4 too but keeps the typed agency and supervisor.
    for (const auto& c : cases) {
        frmSchedQuickAddMaint* w = openNew();
        ASSERT_NE(w, nullptr);
        const int id = w->DataID();
        EXPECT_EQ(w->Text7->text(), u"3") << c.what;
        w->DataCombo1->setBoundText(db::Value(park));
        w->Text8->setText(QStringLiteral("Jo Typed"));
        w->Text7->setText(QString::fromLatin1(c.typed));
        dated(w);
        w->OkButton_Click();
        EXPECT_EQ(ui::findForm<frmSchedQuickAddMaint>(), nullptr) << c.what;
        EXPECT_EQ(cell("Occurance", id).toInt(), c.number) << c.what;
        EXPECT_EQ(cell("Agency ID", id).toInt(), c.agencyId) << c.what;
        EXPECT_EQ(cell("Supervisor", id).toString(), QString::fromLatin1(c.supervisor)) << c.what;
        // Removed so that the next window is offered 3 again.
        exec(QStringLiteral("DELETE FROM [Work Schedules] WHERE ID = ?"), {db::Value(id)});
    }

    // the offered number typed over with a taken one: the offered one is skipped
    frmSchedQuickAddMaint* w = openNew();
    ASSERT_NE(w, nullptr);
    const int id = w->DataID();
    w->Text7->setText(QStringLiteral("2"));
    dated(w);
    w->OkButton_Click();
    EXPECT_EQ(cell("Occurance", id).toInt(), 4);
    EXPECT_EQ(cell("Agency ID", id).toInt(), pantry) << "its own row, as loading wrote it";
}

// Opened without a case, the case chosen in the list: a taken number is
// renumbered from the row's case, so the renumbering ends.
TEST_P(QuickAddWindowTest, WithoutACaseTheNumberComesFromTheCaseChosen)
{
    const int park = agency(QStringLiteral("Park"));
    done(case_, db::Value(1), park, db::Value("Pat Lee"), db::Value(at(3, 1)));
    done(case_, db::Value(2), park, db::Value("Pat Lee"), db::Value(at(3, 10)));
    // Case 0: the row is written without a case, so there is nothing to follow on from and no
    // hours line.
    frmSchedQuickAddMaint* w = openNew(0);
    ASSERT_NE(w, nullptr);
    const int id = w->DataID();
    EXPECT_TRUE(w->DataCombo2->isEnabled()) << "the case to be chosen";
    EXPECT_TRUE(w->lblHours->text().isEmpty());
    w->DataCombo2->setBoundText(db::Value(case_));
    // 2 is taken in the chosen case. The new row was not stored under that case, so the highest
    // there is 2 and the number becomes 3, not 4. The agency then comes from schedule 2 and the
    // client from the case.
    w->Text7->setText(QStringLiteral("2"));
    dated(w);
    w->OkButton_Click();
    EXPECT_EQ(ui::findForm<frmSchedQuickAddMaint>(), nullptr);
    EXPECT_EQ(cell("Case ID", id).toInt(), case_);
    EXPECT_EQ(cell("Occurance", id).toInt(), 3);
    EXPECT_EQ(cell("Agency ID", id).toInt(), park);
    EXPECT_EQ(cell("Client ID", id).toInt(), client_);
}

TEST_P(QuickAddWindowTest, AManualDisqualificationRefusesAndAnAutomaticOneWarns)
{
    const int barred = agency(QStringLiteral("Barred"));
    const int warned = agency(QStringLiteral("Warned"));
    // The flag marks a manual entry, which blocks the save; the automatic one on the next line
    // just warns.
    disqualification(barred, client_, true, db::Value("Threatened staff"));
    disqualification(warned, client_, false);
    queueAgency(warned);
    // The last schedule was with the barred agency, so the follow-on proposes it without anyone
    // choosing it, and the check at OK has to catch it.
    done(case_, db::Value(1), barred, db::Value(), db::Value(at(3, 1)));
    frmSchedQuickAddMaint* w = openNew();
    ASSERT_NE(w, nullptr);
    const int id = w->DataID();
    EXPECT_EQ(w->DataCombo1->boundText().toInt(), barred);
    dated(w);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "This client has been disqualified from this agency.\nNotes on file:\nThreatened staff");
        w->OkButton_Click();
    }
    ASSERT_EQ(ui::findForm<frmSchedQuickAddMaint>(), w) << "refused";
    EXPECT_EQ(cell("Updated By", id).toString(), QString()) << "nothing saved";
    // The row exists since the window opened, so an unsaved one is told by its empty creation
    // stamp.
    EXPECT_TRUE(cell("Created By", id).isNull());
    w->DataCombo1->setBoundText(db::Value(warned));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "automatic disqualification entry for this Agency.");
        // Leaving the agency box runs the check at once, before OK. The queue status is filled
        // because this agency was put in the queue above.
        leave(w->DataCombo1);
    }
    EXPECT_EQ(w->lblQueueStatus->text(), u"Agency is scheduled to have disqualifications rebuilt. Verify manually.");
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Make sure this is the agency").answer(ui::vbOK, "Make sure this is the agency");
        w->OkButton_Click(); // checked before the save and again in it
    }
    EXPECT_EQ(ui::findForm<frmSchedQuickAddMaint>(), nullptr);
    EXPECT_EQ(cell("Agency ID", id).toInt(), warned);
    EXPECT_EQ(locks(), 0);
}

TEST_P(QuickAddWindowTest, BothDatesAreRequiredAndTheEndingNotBeforeTheStart)
{
    frmSchedQuickAddMaint* w = openNew();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Text11->text().isEmpty()) << "no schedule to follow: no dates";
    {
        // No answer is prepared because no box should come up here: a missing date is reported at
        // OK, not on leaving.
        ScriptedBoxes boxes;
        leave(w->Text11); // an empty box may be left
        leave(w->Text12);
    }
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "A date is required for this field.").answer(ui::vbOK, "A date is required for this field.");
        w->OkButton_Click();
    }
    w->Text11->setText(QStringLiteral("2026-03-11"));
    w->Text12->setText(QStringLiteral("2026-03-10"));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Ending date cannot preceed start date.");
        // The order of the dates, unlike a missing one, is checked both on leaving the box and at
        // OK.
        leave(w->Text12);
        boxes.answer(ui::vbOK, "Ending date cannot preceed start date.");
        w->OkButton_Click();
    }
    ASSERT_EQ(ui::findForm<frmSchedQuickAddMaint>(), w);
    w->Text12->setText(QStringLiteral("2026-03-11"));
    w->OkButton_Click();
    EXPECT_EQ(ui::findForm<frmSchedQuickAddMaint>(), nullptr) << "the same day is accepted";
}

TEST_P(QuickAddWindowTest, TheFieldRules)
{
    // Characters such as +, % and ~ must reach the notes stamp as they are.
    core::session().CurrentUserName = QStringLiteral("A+B%C~");
    const int park = agency(QStringLiteral("Park"));
    // In lower case, so that the box shows whether the name is capitalised when it is taken over:
    // lee park becomes Lee Park.
    exec(QStringLiteral("UPDATE Agencies SET [Contact Name] = 'lee park' WHERE ID = ?"), {db::Value(park)});
    const int bare = agency(QStringLiteral("Bare"));
    frmSchedQuickAddMaint* w = openNew();
    ASSERT_NE(w, nullptr);

    for (QLineEdit* box : {w->Text7, w->Text9}) {
        // Typing 7a leaves 7, Backspace empties the box, and 2x leaves 2: the letters are dropped
        // while Backspace still gets through.
        box->clear();
        testenv::type(box, QStringLiteral("7a"));
        testenv::key(box, Qt::Key_Backspace);
        testenv::type(box, QStringLiteral("2x"));
        EXPECT_EQ(box->text(), u"2") << box->objectName().toStdString();
    }

    w->Text2->setPlainText(QStringLiteral("Called."));
    w->Text2->moveCursor(QTextCursor::End);
    // While a notes box has the focus the window has no default button, otherwise Enter would
    // press OK instead of starting a line. Leaving the box must bring it back.
    enter(w->Text2);
    EXPECT_EQ(w->defaultButton(), nullptr) << "Enter makes a new line";
    testenv::key(w->Text2, Qt::Key_F12);
    EXPECT_EQ(w->Text2->toPlainText(),
              u"Called." + core::NotesStamp(QDateTime(QDate(2026, 12, 13), QTime(10, 0)), QStringLiteral("A+B%C~")));
    leave(w->Text2);
    EXPECT_EQ(w->defaultButton(), w->OkButton);
    enter(w->Text1);
    EXPECT_EQ(w->defaultButton(), nullptr);
    testenv::key(w->Text1, Qt::Key_F12);
    EXPECT_TRUE(w->Text1->toPlainText().isEmpty()) << "F12 stamps the notes only";
    leave(w->Text1);
    EXPECT_EQ(w->defaultButton(), w->OkButton);

    // the supervisor: the agency's contact when entered empty
    w->DataCombo1->setBoundText(db::Value(park));
    w->Text8->clear();
    // Entering the empty box fetches the contact of the agency now chosen and selects it, so that
    // typing replaces it. Text already there is left alone, and Bare has no contact to offer.
    enter(w->Text8);
    EXPECT_EQ(w->Text8->text(), u"Lee Park");
    EXPECT_EQ(w->Text8->selectedText(), u"Lee Park");
    w->Text8->setText(QStringLiteral("Sam"));
    enter(w->Text8);
    EXPECT_EQ(w->Text8->text(), u"Sam") << "a supervisor entered stays";
    w->DataCombo1->setBoundText(db::Value(bare));
    w->Text8->clear();
    enter(w->Text8);
    EXPECT_TRUE(w->Text8->text().isEmpty()) << "no contact name";
    w->Text8->clear();
    w->Text8->setCursorPosition(0);
    // Typed key by key, because the capitals are put in while typing. Just the first letter of a
    // word is raised: Mcdonald, not McDonald.
    testenv::type(w->Text8, QStringLiteral("mcdonald smith"));
    EXPECT_EQ(w->Text8->text(), u"Mcdonald Smith");

    w->Text9->setText(QStringLiteral("18"));
    enter(w->Text9);
    EXPECT_EQ(w->Text9->selectedText(), u"18");

    // the occurrence box entered empty: the follow-on defaults of the case
    // (its only schedule is the new row: number 2, no agency, no supervisor)
    w->Text7->clear();
    // Bare, chosen above, gives way too: the defaults replace the agency and supervisor along with
    // the number.
    enter(w->Text7);
    EXPECT_EQ(w->Text7->text(), u"2");
    EXPECT_TRUE(w->DataCombo1->boundText().isNull());
    EXPECT_TRUE(w->Text8->text().isEmpty());
    w->Text7->setText(QStringLiteral("6"));
    enter(w->Text7);
    EXPECT_EQ(w->Text7->text(), u"6") << "a number stays";
    w->CancelButton_Click();
}

TEST_P(QuickAddWindowTest, NoRowOrLockSurvivesAnyWayOut)
{
    // Two ways to close the window, each tried straight after opening and after a refused OK. The
    // refusal must not make the window treat its row as saved and leave it behind.
    enum class Out { Cancel, CloseBox, RefusedThenCancel, RefusedThenCloseBox };
    const int barred = agency(QStringLiteral("Barred"));
    // A manual entry without notes, which gives the box its other text.
    disqualification(barred, client_, true);
    for (Out out : {Out::Cancel, Out::CloseBox, Out::RefusedThenCancel, Out::RefusedThenCloseBox}) {
        frmSchedQuickAddMaint* w = openNew();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(schedules(), 1);
        EXPECT_EQ(locks(), 1);
        if (out == Out::RefusedThenCancel || out == Out::RefusedThenCloseBox) {
            // The dates are filled so that the disqualification, not a missing date, is what stops
            // OK.
            dated(w);
            w->DataCombo1->setBoundText(db::Value(barred));
            ScriptedBoxes boxes;
            boxes.answer(ui::vbOK, "No notes on file as to why.");
            w->OkButton_Click();
            ASSERT_EQ(ui::findForm<frmSchedQuickAddMaint>(), w);
        }
        if (out == Out::Cancel || out == Out::RefusedThenCancel)
            w->CancelButton_Click();
        else
            w->close();
        EXPECT_EQ(ui::findForm<frmSchedQuickAddMaint>(), nullptr) << int(out);
        EXPECT_EQ(schedules(), 0) << int(out);
        EXPECT_EQ(locks(), 0) << int(out);
    }

    // a schedule held elsewhere opens read-only and leaves the other lock
    const int held = done(case_, db::Value(1), 0, db::Value(), db::Value());
    lockedElsewhere(held);
    auto& r = ui::form<frmSchedQuickAddMaint>();
    // The request has to be set before Form_Activate, which opens the record and reports the lock.
    r.setOpenRequest(core::OpenRequest::record(held).with(core::Parent::CaseID, case_));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "started updating this record");
        r.Form_Activate();
    }
    frmSchedQuickAddMaint* w = ui::findForm<frmSchedQuickAddMaint>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->OkButton->isHidden() || !w->OkButton->isEnabled());
    EXPECT_FALSE(w->Text8->isEnabled());
    w->CancelButton_Click();
    EXPECT_EQ(locks(), 1) << "the other person's lock stays";
    EXPECT_EQ(schedules(), 1);
}

// Another quick add of the case takes the typed number between the check
// and the write: the save waits for its numbering, then renumbers with the
// follow-on defaults, checked again when they change the agency.
TEST_P(QuickAddWindowTest, TwoQuickAddsOfOneCaseSavedAtOnceNeverShareANumber)
{
    const int park = agency(QStringLiteral("Park"));
    const int pantry = agency(QStringLiteral("Pantry"));
    // With park the renumbering leaves the chosen agency as it is; with pantry it replaces it, so
    // both outcomes are covered.
    for (int otherAgency : {park, pantry}) {
        const int caseId = caseOf(client_, db::Value(40));
        frmSchedQuickAddMaint* w = openNew(caseId);
        ASSERT_NE(w, nullptr);
        const int id = w->DataID();
        w->DataCombo1->setBoundText(db::Value(park));
        // The new row is the case's only schedule, so 7 is free when it is typed; the thread below
        // takes it before OK.
        w->Text7->setText(QStringLiteral("7"));
        dated(w);
        std::latch numbered(1);
        std::thread other([&] {
            db::Connection c;
            c.Open(connectionString());
            NumberSchedule(c, caseId, 0, Numbering::KeepUnlessTaken, 7, [&](db::Connection& t, int n) {
                t.Execute(QStringLiteral("INSERT INTO [Work Schedules] ([Case ID], Occurance, [Agency ID], Supervisor) "
                                         "VALUES (?, ?, ?, 'Other Window')"),
                          {db::Value(caseId), db::Value(n), db::Value(otherAgency)});
                // Counted down after the insert but before the transaction ends. The sleep then
                // holds the numbering open, so OK below starts while 7 is written but not yet
                // committed, has to wait, and then finds it taken: 7 + 1 = 8, with the other row's
                // agency and supervisor.
                numbered.count_down();
                std::this_thread::sleep_for(std::chrono::milliseconds(700));
            });
        });
        numbered.wait();
        w->OkButton_Click();
        other.join();
        EXPECT_EQ(ui::findForm<frmSchedQuickAddMaint>(), nullptr);
        EXPECT_EQ(cell("Occurance", id).toInt(), 8);
        EXPECT_EQ(cell("Agency ID", id).toInt(), otherAgency) << "the follow-on defaults";
        EXPECT_EQ(cell("Supervisor", id).toString(), u"Other Window");
        // The other row kept 7, so exactly one schedule of the case has it.
        EXPECT_EQ(count(QStringLiteral("[Work Schedules]"), QStringLiteral("WHERE [Case ID] = ? AND Occurance = 7"),
                        {db::Value(caseId)}),
                  1);
    }
}

TEST_P(QuickAddWindowTest, TheCaseWindowOpensItThroughItsHook)
{
    // Puts the quick-add window behind the case window's hook, through which the test then opens
    // it as the case window would.
    RegisterSchedulingWindows();
    const core::DetailWindowRef& fromCase = cases::caseWindowHooks().quickAddScheduleWindow;
    ASSERT_TRUE(bool(fromCase));
    int row = 0;
    core::ShowDetail(fromCase, nullptr, core::OpenRequest::newRecord().with(core::Parent::CaseID, case_), row, true);
    auto* w = ui::findForm<frmSchedQuickAddMaint>();
    ASSERT_NE(w, nullptr);
    // Run by hand, so the test does not depend on the window being activated; after it the row
    // exists.
    w->Form_Activate();
    EXPECT_EQ(cell("Case ID", w->DataID()).toInt(), case_);
    EXPECT_TRUE(cell("Completed", w->DataID()).toBool());
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "That window is already open with another record.");
        // A second request while the window is open with its new row gets the message and does not
        // replace that row or add another, so Cancel leaves no schedule at all.
        core::ShowDetail(fromCase, nullptr, core::OpenRequest::newRecord().with(core::Parent::CaseID, case_), row, true);
    }
    w->CancelButton_Click();
    EXPECT_EQ(schedules(), 0);
}

} // namespace
