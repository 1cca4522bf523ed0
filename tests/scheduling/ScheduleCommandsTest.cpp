// Unposting and printing from the work-schedule window on both engines: the
// summary row and the schedule written together or not at all, the
// refusals, and the letter with the photograph or the directions.
#include "platform/db/LayerSettings.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MsgBox.h"
#include "reports/ReportRequest.h"
#include "scheduling/ScheduleUnpost.h"
#include "scheduling/SchedulingHooks.h"
#include "scheduling/frmSchedClientMaint.h"

#include "SchedulingTest.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <array>

namespace {

using namespace scheduling;

// The ending date wins even when the schedule began in another year: 2025-12-28 to 2026-01-04
// counts for 2026. With neither date there is no year at all, the case that the window refuses in
// TheRefusals.
TEST(ScheduleUnpost, TheYearIsThatOfTheEndingDateElseOfTheStartingDate)
{
    EXPECT_EQ(SummaryYear(QStringLiteral("2026-01-04"), QStringLiteral("2025-12-28")), 2026);
    EXPECT_EQ(SummaryYear(QString(), QStringLiteral("2025-12-28")), 2025);
    EXPECT_EQ(SummaryYear(QString(), QString()), std::nullopt);
}

// Each test starts with one client, one case and one agency of its own, and runs against a real
// database, so the checks read the stored rows back as well as looking at the window.
class ScheduleCommandsTest : public scheduletest::SchedulingTest {
protected:
    void SetUp() override
    {
        SchedulingTest::SetUp();
        client_ = client(QStringLiteral("Carver"), QStringLiteral("Dana"));
        case_ = caseOf(client_, db::Value(40));
        agency_ = agency(QStringLiteral("Food Pantry"));
    }
    void TearDown() override
    {
        // A test that stops at a failed ASSERT can leave the window open. It is unloaded here,
        // before the base class tears down, so that the next test does not find it.
        if (auto* w = ui::findForm<frmSchedClientMaint>())
            w->unload();
        // The tests' hooks capture a local vector by reference, so a hook left in place would
        // point at a dead object once the test body has returned.
        schedulingHooks().showReport = {};
        SchedulingTest::TearDown();
    }
    // Looks the window up again after activation instead of returning the reference, so the result
    // is null if the window closed itself while loading. The request names the fixture's own case;
    // a test with another case has to build its request by hand.
    frmSchedClientMaint* open(int id)
    {
        auto& w = ui::form<frmSchedClientMaint>();
        w.setOpenRequest(core::OpenRequest::record(id).with(core::Parent::CaseID, case_));
        w.Form_Activate();
        return ui::findForm<frmSchedClientMaint>();
    }
    // A posted, completed schedule of 2 h 30 min ending 2026-03-05.
    int posted(int caseId, const QString& ending = QStringLiteral("2026-03-05"),
               const QString& starting = QStringLiteral("2025-12-29"))
    {
        const int id = schedule(caseId, db::Value(1), 2, 30, true, agency_);
        // The posting marks are written by SQL, not through the window, so a posted schedule does
        // not depend on the code under test. An empty date text is stored as NULL, and 2 h 30 min
        // gives the time 2.5.
        exec(QStringLiteral("UPDATE [Work Schedules] SET [When Posted] = ?, [Posted By] = 'BOB', [Date Starting] = ?, "
                            "[Date Ending] = ?, Time_Assigned = 2.5, Time_Completed = 2.5 WHERE ID = ?"),
             {db::Value(QDateTime(QDate(2026, 3, 9), QTime(9, 0))),
              starting.isEmpty() ? db::Value() : db::Value(QDate::fromString(starting, Qt::ISODate)),
              ending.isEmpty() ? db::Value() : db::Value(QDate::fromString(ending, Qt::ISODate)), db::Value(id)});
        return id;
    }
    // Writes the same figures on the assigned and the completed side and returns the new row's ID.
    // The time is in decimal hours: 10 h 15 min is 10 + 15 / 60.0 = 10.25.
    int summary(int year, const db::Value& type, int hours = 10, int minutes = 15)
    {
        return insert(
            QStringLiteral(
                "INSERT INTO [Agency Hours Summary] ([Agency ID], [Type], [Year], [Hours Assigned], Minutes_Assigned, "
                "Time_Assigned, [Hours Completed], Minutes_Completed, Time_Completed) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {db::Value(agency_), type, db::Value(year), db::Value(hours), db::Value(minutes), db::Value(hours + minutes / 60.0),
             db::Value(hours), db::Value(minutes), db::Value(hours + minutes / 60.0)});
    }
    // The column goes into the SQL text because a parameter cannot stand for a column name; only
    // the ID is bound.
    db::Value summaryCell(const char* column, int id)
    {
        return value(QStringLiteral("SELECT [%1] FROM [Agency Hours Summary] WHERE ID = ?").arg(QString::fromLatin1(column)),
                     {db::Value(id)});
    }
    // Whether another connection can claim the summary row.
    bool summaryFree(int id)
    {
        // A second connection plays the other workstation, so the answer tells whether others are
        // shut out of the row.
        db::Connection other;
        other.Open(connectionString());
        return other.TryClaim(QStringLiteral("Agency Hours Summary"), id);
    }
    // Relies on the defaults of the helpers above: 'BOB' from posted() and 10 h 15 min from
    // summary(). Pass 0 as summaryId when the test has no summary row to compare.
    void expectStillPosted(int scheduleId, int summaryId)
    {
        EXPECT_FALSE(cell("When Posted", scheduleId).isNull());
        EXPECT_EQ(cell("Posted By", scheduleId).toString(), u"BOB");
        if (summaryId) {
            EXPECT_EQ(summaryCell("Hours Assigned", summaryId).toInt(), 10);
            EXPECT_EQ(summaryCell("Minutes_Assigned", summaryId).toInt(), 15);
        }
    }

    int client_ = 0, case_ = 0, agency_ = 0;
};
INSTANTIATE_ENGINE_TESTS(ScheduleCommandsTest);

TEST_P(ScheduleCommandsTest, TheSummaryLosesTheScheduleBorrowingOneHour)
{
    // One subtraction: the figures before, what is taken out, and what must remain on both sides.
    struct Case {
        db::Value hours, minutes; // the summary row's, on both sides
        qint64 takenHours, takenMinutes;
        // The hours may go below zero, but the minutes left stay within 0 to 59.
        int hoursLeft, minutesLeft;
        float time;
    };
    // First row: 15 - 30 is -15 minutes, so one hour is borrowed, leaving 45 minutes and 10 - 2 -
    // 1 = 7 hours. The borrow also applies below zero: 1:10 less 2:30 gives -2 hours and +40
    // minutes, a time of about -1.33. The fifth row, 5:50 less 1:20, needs no borrow.
    const Case cases[] = {
        {db::Value(10), db::Value(15), 2, 30, 7, 45, 7.75f},
        {db::Value(3), db::Value(30), 0, 45, 2, 45, 2.75f},
        {db::Value(2), db::Value(0), 5, 0, -3, 0, -3.0f}, // no lower bound
        {db::Value(1), db::Value(10), 2, 30, -2, 40, -2.0f + 40.0f / 60.0f},
        {db::Value(5), db::Value(50), 1, 20, 4, 30, 4.5f},
        {db::Value(), db::Value(), 1, 20, -2, 40, -2.0f + 40.0f / 60.0f}, // empty counts as 0
    };
    db::Connection c;
    c.Open(connectionString());
    for (const Case& k : cases) {
        // The two time columns are left out, so the row starts without them. The 7.75 expected in
        // the first case must then come from the new hours and minutes, not from a stored time
        // reduced by 2.5.
        const int row = insert(QStringLiteral("INSERT INTO [Agency Hours Summary] ([Agency ID], [Type], [Year], "
                                              "[Hours Assigned], Minutes_Assigned, [Hours Completed], Minutes_Completed) "
                                              "VALUES (?, 'A', 2026, ?, ?, ?, ?)"),
                               {db::Value(agency_), k.hours, k.minutes, k.hours, k.minutes});
        // The caller owns the transaction. It is committed before the checks, which read through
        // the fixture's helpers and not through this connection.
        c.BeginTransaction();
        TakeOutOfSummary(c, row, k.takenHours, k.takenMinutes);
        c.CommitTransaction();
        // The assigned and the completed columns started equal and lose the same amount, so one
        // set of expected figures serves both.
        for (const auto& [h, m, t] : {std::array<const char*, 3>{"Hours Assigned", "Minutes_Assigned", "Time_Assigned"},
                                      std::array<const char*, 3>{"Hours Completed", "Minutes_Completed", "Time_Completed"}}) {
            EXPECT_EQ(summaryCell(h, row).toInt(), k.hoursLeft) << h << " of " << k.hours.toInt() << ":" << k.minutes.toInt();
            EXPECT_EQ(summaryCell(m, row).toInt(), k.minutesLeft) << m;
            EXPECT_FLOAT_EQ(float(summaryCell(t, row).toDouble()), k.time) << t;
        }
    }
    c.BeginTransaction();
    try {
        // An UPDATE that finds no row would otherwise pass unnoticed, and the schedule could be
        // unposted without its hours leaving any summary. The next line is reached only if nothing
        // was thrown.
        TakeOutOfSummary(c, 999999, 1, 0);
        ADD_FAILURE() << "a row that is gone is refused";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.number(), db::err::Command);
    }
    c.RollbackTransaction();
}

TEST_P(ScheduleCommandsTest, UnpostTakesTheScheduleOutOfItsSummaryAndLeavesItEditable)
{
    const int id = posted(case_);
    const int row = summary(2026, db::Value("A"));
    summary(2025, db::Value("A")); // the starting date's year is not the one
    frmSchedClientMaint* w = open(id);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->cmdUnpost->isEnabled());
    // An edit still unsaved at the click; unposting has to store it along with the cleared posting
    // marks.
    w->Text8->setText(QStringLiteral("Lee Park"));
    // Read right before the click, so that opening the window is not counted.
    const quint64 trips = db::layerCounters().roundTrips;
    w->cmdUnpost->click();
    // The exact count is checked on the engine other than SQLite only. Any further query on the
    // way through Unpost makes this fail.
    if (!isSqlite())
        EXPECT_EQ(db::layerCounters().roundTrips - trips, 5u)
            << "the case's type with its summary row; the claim; the checks; the summary's UPDATE; the schedule's with "
               "the COMMIT and the claim's release";
    EXPECT_EQ(ui::findForm<frmSchedClientMaint>(), nullptr) << "saved and closed";
    // 10:15 less the schedule's 2:30 is 7:45, on both sides.
    EXPECT_EQ(summaryCell("Hours Assigned", row).toInt(), 7);
    EXPECT_EQ(summaryCell("Minutes_Assigned", row).toInt(), 45);
    EXPECT_FLOAT_EQ(float(summaryCell("Time_Assigned", row).toDouble()), 7.75f);
    EXPECT_EQ(summaryCell("Hours Completed", row).toInt(), 7);
    EXPECT_EQ(summaryCell("Minutes_Completed", row).toInt(), 45);
    EXPECT_FLOAT_EQ(float(summaryCell("Time_Completed", row).toDouble()), 7.75f);
    EXPECT_TRUE(cell("When Posted", id).isNull());
    EXPECT_EQ(cell("Posted By", id).toString(), u"");
    EXPECT_EQ(cell("Supervisor", id).toString(), u"Lee Park");
    // Only the posting marks are cleared; the schedule keeps its own hours.
    EXPECT_FLOAT_EQ(float(cell("Time_Completed", id).toDouble()), 2.5f);
    EXPECT_EQ(count(QStringLiteral("CV_Lock_Queue")), 0);
    EXPECT_TRUE(summaryFree(row)) << "the summary row's claim given back";

    // Opened again, the schedule counts as not posted: Unpost is off and the fields can be edited.
    w = open(id);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->cmdUnpost->isEnabled());
    EXPECT_TRUE(w->Text9->isEnabled());
    EXPECT_TRUE(w->DataCombo1->isEnabled());
    w->CancelButton_Click();
}

TEST_P(ScheduleCommandsTest, TheYearComesFromTheStartingDateWithoutAnEndingDateAndAnEmptyCaseTypeIsTheEmptyText)
{
    const int noType = caseOf(client_, db::Value(40), db::Value());
    // Without an ending date the year comes from posted()'s default starting date, 2025-12-29,
    // hence the summary row for 2025.
    const int id = posted(noType, QString());
    // The case's type is NULL while the summary row holds an empty text. The two match only if the
    // lookup turns the one into the other.
    const int row = summary(2025, db::Value(""));
    auto& w = ui::form<frmSchedClientMaint>();
    w.setOpenRequest(core::OpenRequest::record(id).with(core::Parent::CaseID, noType));
    w.Form_Activate();
    w.cmdUnpost->click();
    EXPECT_EQ(ui::findForm<frmSchedClientMaint>(), nullptr);
    EXPECT_EQ(summaryCell("Hours Assigned", row).toInt(), 7);
    EXPECT_TRUE(cell("When Posted", id).isNull());
}

// The order of the blocks matters: R2 needs a database without a summary row, R1 then adds one,
// and R1 also deletes the case that the earlier blocks use.
TEST_P(ScheduleCommandsTest, TheRefusals)
{
    // R0: no dates at all; the window stays and nothing is written
    {
        const int id = posted(case_, QString(), QString());
        frmSchedClientMaint* w = open(id);
        // The expected boxes are set up before the click, because they come up while the click is
        // being handled.
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Cannot Unpost. This should never happen.\nSelect Administration|Posting");
        w->cmdUnpost->click();
        EXPECT_EQ(ui::findForm<frmSchedClientMaint>(), w);
        // This refusal leaves the window open, so it is closed here before the next block opens
        // its own.
        w->CancelButton_Click();
        expectStillPosted(id, 0);
    }
    // R2: no summary row; the edits are saved, the schedule stays posted
    {
        const int id = posted(case_);
        frmSchedClientMaint* w = open(id);
        w->Text8->setText(QStringLiteral("Lee Park"));
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Got an unexpected EOF on agency summary record for schedule. Cannot unpost.\n"
                               "Use Administration Posting");
        w->cmdUnpost->click();
        EXPECT_EQ(ui::findForm<frmSchedClientMaint>(), nullptr);
        expectStillPosted(id, 0);
        EXPECT_EQ(cell("Supervisor", id).toString(), u"Lee Park");
    }
    // R1: the case has gone meanwhile
    {
        const int id = posted(case_);
        // The matching summary row exists, so the refusal below can only come from the missing
        // case.
        const int row = summary(2026, db::Value("A"));
        frmSchedClientMaint* w = open(id);
        // Deleted after the window has loaded, which shows that the case is looked up at the
        // click.
        exec(QStringLiteral("DELETE FROM Cases WHERE ID = ?"), {db::Value(case_)});
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Unable to retreive case record for schedule. Cannot unpost.");
        w->cmdUnpost->click();
        EXPECT_EQ(ui::findForm<frmSchedClientMaint>(), nullptr);
        expectStillPosted(id, row);
    }
}

TEST_P(ScheduleCommandsTest, ASummaryRowHeldElsewhereIsRefused)
{
    const int id = posted(case_);
    const int row = summary(2026, db::Value("A"));
    db::Connection other;
    other.Open(connectionString());
    db::Recordset held;
    held.Open(QStringLiteral("SELECT * FROM [Agency Hours Summary] WHERE ID = ?"), other, db::CursorType::Keyset,
              db::LockType::Optimistic, {db::Value(row)});
    // Assigning a field starts an edit, and the edit holds the row until CancelUpdate. The 11 is
    // never written, so the check at the end still expects 10.
    held[u"Hours Assigned"] = db::Value(11);
    frmSchedClientMaint* w = open(id);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "being updated elsewhere");
        // SQLite brings up one more box, between the notice and the refusal.
        if (isSqlite())
            boxes.answer(ui::vbOK, "Current Computers In Use:");
        boxes.answer(ui::vbOK, "Unable to lock agency summary record of schedule. Cannot unpost.");
        w->cmdUnpost->click();
    }
    // The window closes although the unposting was refused, as it does when the summary row is
    // missing.
    EXPECT_EQ(ui::findForm<frmSchedClientMaint>(), nullptr);
    held.CancelUpdate();
    expectStillPosted(id, row);
}

// The summary's UPDATE runs before the schedule's, so when the schedule's write is refused the
// summary has already been changed within the transaction. Without the rollback it would stay at
// 7:45 with the schedule still posted.
TEST_P(ScheduleCommandsTest, AFailedWriteLeavesTheSummaryAndTheScheduleAsTheyWere)
{
    const int id = posted(case_);
    const int row = summary(2026, db::Value("A"));
    frmSchedClientMaint* w = open(id);
    ASSERT_NE(w, nullptr);
    // another workstation marks the schedule meanwhile: its write is refused
    exec(QStringLiteral("UPDATE [Work Schedules] SET [Posted By] = 'CAROL' WHERE ID = ?"), {db::Value(id)});
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "during record update");
        boxes.answer(ui::vbOK, "Nothing was saved.");
        w->cmdUnpost->click();
    }
    ASSERT_EQ(ui::findForm<frmSchedClientMaint>(), w) << "the window stays";
    // The claim has to be given back on the failing path too, or other workstations would be shut
    // out of the row for as long as this window stays open.
    EXPECT_TRUE(summaryFree(row)) << "the summary row's claim given back with the window open";
    EXPECT_EQ(summaryCell("Hours Assigned", row).toInt(), 10);
    EXPECT_EQ(summaryCell("Minutes_Assigned", row).toInt(), 15);
    EXPECT_FALSE(cell("When Posted", id).isNull());
    // expectStillPosted() cannot be used here, since it looks for 'BOB'.
    EXPECT_EQ(cell("Posted By", id).toString(), u"CAROL");
    w->CancelButton_Click();
    EXPECT_EQ(ui::findForm<frmSchedClientMaint>(), nullptr);
    // Checked once more after Cancel: closing the window must not write the failed change late.
    EXPECT_EQ(summaryCell("Hours Assigned", row).toInt(), 10);
    EXPECT_EQ(count(QStringLiteral("CV_Lock_Queue")), 0);
}

TEST_P(ScheduleCommandsTest, PrintingTheDirectionsSavesFirstAndLoadsTheScheduleAgain)
{
    std::vector<reports::ReportRequest> shown;
    // The hook takes the place of the report display and collects the requests, so the test can
    // count and inspect them.
    schedulingHooks().showReport = [&](const reports::ReportRequest& r) { shown.push_back(r); };
    auto& w = ui::form<frmSchedClientMaint>();
    w.setOpenRequest(core::OpenRequest::newRecord().with(core::Parent::CaseID, case_));
    w.Form_Activate();
    // A new schedule has its row, and so its ID, as soon as the window is activated. An empty
    // "Created By" is what shows that it has not been saved yet.
    const int id = w.DataID();
    w.optDirections->setChecked(true);
    {
        ScriptedBoxes boxes;
        // The agency is checked before the save, so the refusal leaves the row as it was.
        boxes.answer(ui::vbOK, "You must first enter an agency before printing.");
        w.cmdPrint->click();
    }
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(cell("Created By", id).isNull()) << "nothing saved";
    w.DataCombo1->setBoundText(db::Value(agency_));
    w.cmdPrint->click();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].SelectInfo, QStringLiteral("{Agencies.ID} = %1").arg(agency_));
    EXPECT_EQ(shown[0].ReportTitle, u"Agency Directions");
    EXPECT_EQ(cell("Created By", id).toString(), u"ANN");
    EXPECT_EQ(cell("Agency ID", id).toInt(), agency_);
    EXPECT_EQ(count(QStringLiteral("CV_Lock_Queue")), 0) << "released until the window is activated again";
    ASSERT_EQ(ui::findForm<frmSchedClientMaint>(), &w);
    // Activating loads the saved schedule and takes its lock again, hence one entry in the queue.
    w.Form_Activate();
    EXPECT_EQ(w.windowTitle(), u"Work Detail for Case");
    EXPECT_EQ(count(QStringLiteral("CV_Lock_Queue")), 1);
    // The save before printing made this an ordinary schedule, so Cancel closes the window without
    // removing the row.
    w.CancelButton_Click();
    EXPECT_EQ(schedules(), 1) << "a printed schedule stays at Cancel";
}

TEST_P(ScheduleCommandsTest, PrintingTheLetterStoresTheClientsPhotographFirst)
{
    core::session().DataFolder = folder().path() + u'/';
    QDir().mkpath(folder().path() + QStringLiteral("/Photos"));
    QFile photo(folder().path() + QStringLiteral("/Photos/%1.bmp").arg(client_));
    ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
    // Not a real bitmap: the bytes only have to come back from the database unchanged.
    const QByteArray bytes("BM-photograph-of-the-client");
    photo.write(bytes);
    // Closed before the window is used, so that all the bytes are in the file when it is read.
    photo.close();
    const int id = schedule(case_, db::Value(1), 4, 0, false, agency_);
    frmSchedClientMaint* w = open(id);
    ASSERT_NE(w, nullptr);
    // the letter itself is refused: its agency has gone meanwhile
    exec(QStringLiteral("DELETE FROM Agencies WHERE ID = ?"), {db::Value(agency_)});
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Unable to retrieve Agencies table. Schedule not generated.");
        // optDirections is left alone, so this prints the letter.
        w->cmdPrint->click();
    }
    // The photograph is stored even though the letter was then refused, which shows that it is
    // written first.
    EXPECT_EQ(value(QStringLiteral("SELECT Photograph FROM Clients WHERE ID = ?"), {db::Value(client_)}).toBytes(), bytes);
    EXPECT_EQ(cell("Client ID", id).toInt(), client_) << "saved before the letter";
    EXPECT_TRUE(w->OkButton->isEnabled());
}

TEST_P(ScheduleCommandsTest, APrintWhoseSaveFailsPrintsNothing)
{
    std::vector<reports::ReportRequest> shown;
    schedulingHooks().showReport = [&](const reports::ReportRequest& r) { shown.push_back(r); };
    const int id = schedule(case_, db::Value(1), 4, 0, false, agency_);
    frmSchedClientMaint* w = open(id);
    ASSERT_NE(w, nullptr);
    w->optDirections->setChecked(true);
    w->Text8->setText(QStringLiteral("Lee Park"));
    // Changes the same column behind the open window, so the save that comes before printing meets
    // a conflict and is refused.
    exec(QStringLiteral("UPDATE [Work Schedules] SET Supervisor = 'Kim Ray' WHERE ID = ?"), {db::Value(id)});
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "during record update");
        boxes.answer(ui::vbOK, "Nothing was saved.");
        w->cmdPrint->click();
    }
    // Directions need nothing but the agency, so they could be printed in spite of the failed
    // save; the hook must not have been called.
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(ui::findForm<frmSchedClientMaint>(), w);
    EXPECT_EQ(w->Text8->text(), u"Lee Park") << "what was typed stays";
    // The other workstation's value is kept and not overwritten by what was typed here.
    EXPECT_EQ(cell("Supervisor", id).toString(), u"Kim Ray");
    w->CancelButton_Click();
}

} // namespace
