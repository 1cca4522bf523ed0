// The agency hours worked report on both engines: the copy of the posted
// hours into the user's rows, its failures, the criteria window and the
// report it requests.
#include "OfficeFixture.h"

#include "platform/db/Connection.h"
#include "platform/report/Document.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MsgBox.h"
#include "reports/AgencyHoursReport.h"
#include "reports/frmCrystalXI.h"
#include "reports/frmRptCVR004.h"
#include "support/BuildPaths.h"
#include "support/ScriptedBoxes.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QFocusEvent>
#include <QKeyEvent>
#include <gmock/gmock.h>

using ::testing::Contains;
using ::testing::Not;
using reports::AgencyHoursCopy;

namespace {

// The tests seed the summary table with insert, run the copy through the copy helper and read the
// user's rows back with rowsOf. Each helper opens its own connection, so an assertion sees what a
// later reader would see, not state held by the connection that did the copying.
class AgencyHoursReport : public OfficeTest {
protected:
    void SetUp() override
    {
        OfficeTest::SetUp();
        // Each insert below lists its values in this order: hours and minutes assigned, then hours
        // and minutes completed. The names mix blanks and underscores and must match the table's
        // columns exactly.
        const QStringList cols = {"Agency ID", "Year", "Type", "Hours Assigned", "Minutes_Assigned", "Hours Completed",
                                  "Minutes_Completed"};
        // Year 2024 with type A matches three of these five rows, and two of them have completed
        // time. The last two rows repeat agency 1 with only the type or the year changed, so a
        // copy that ignored either criterion would give agency 1 an extra row.
        insert("Agency Hours Summary", cols, {1, 2024, "A", 10, 30, 3, 45});   // 3.75
        insert("Agency Hours Summary", cols, {2, 2024, "A", 2, 0, 0, 45});     // 0.75
        // Five hours are assigned but none completed, so leaving this agency out shows that the
        // filter looks at completed time and not at assigned time.
        insert("Agency Hours Summary", cols, {3, 2024, "A", 5, 0, 0, 0});      // nothing completed
        insert("Agency Hours Summary", cols, {1, 2024, "B", 4, 0, 4, 0});      // another type
        insert("Agency Hours Summary", cols, {1, 2023, "A", 8, 0, 8, 0});      // another year
    }

    // (agency, time assigned, time completed) of a user's rows, by agency
    std::vector<std::tuple<qint64, double, double>> rowsOf(const QString& user)
    {
        db::Connection c;
        c.Open(connectionString());
        // The user is bound as a parameter, so a name with an apostrophe needs no quoting here.
        // The ORDER BY is needed because the tests compare whole vectors, in which position
        // counts.
        const db::ResultTable t = c.Query(QStringLiteral("SELECT [Agency ID], Time_Assigned, Time_Completed FROM "
                                                         "[Agency Hours Report Table] WHERE [User] = ? ORDER BY [Agency ID]"),
                                          {user});
        std::vector<std::tuple<qint64, double, double>> out;
        for (const auto& r : t.rows)
            out.emplace_back(r[0].toLong(), r[1].toDouble(), r[2].toDouble());
        return out;
    }

    AgencyHoursCopy copy(const QString& user, int year, const QString& type)
    {
        db::Connection c;
        c.Open(connectionString());
        return reports::CopyAgencyHours(c, user, year, type);
    }
};

using Rows = std::vector<std::tuple<qint64, double, double>>;

TEST_P(AgencyHoursReport, EachUserGetsTheRowsWithCompletedTimeAsFractionalHours)
{
    const AgencyHoursCopy ann = copy(QStringLiteral("ANN"), 2024, QStringLiteral("A"));
    EXPECT_EQ(ann.outcome, AgencyHoursCopy::Outcome::Copied);
    // Agencies 1, 2 and 3 match the year and type, and agency 3 drops out with no completed time,
    // which leaves two.
    EXPECT_EQ(ann.rows, 2);
    // 3 h 45 min is 3.75, 0 h 45 min 0.75; 0 h 0 min is not copied
    EXPECT_EQ(rowsOf(QStringLiteral("ANN")), (Rows{{1, 10.5, 3.75}, {2, 2.0, 0.75}}));

    // The apostrophe has to survive the delete and the insert, and this is the only 2023 row of
    // type A.
    EXPECT_EQ(copy(QStringLiteral("O'Brien"), 2023, QStringLiteral("A")).rows, 1);
    EXPECT_EQ(rowsOf(QStringLiteral("O'Brien")), (Rows{{1, 8.0, 8.0}}));
    // a second run replaces the user's own rows only
    EXPECT_EQ(copy(QStringLiteral("ANN"), 2024, QStringLiteral("B")).rows, 1);
    // Agency 2 had a row from the first run and has none now, so a run clears all of the user's
    // rows first and does not merely update the agencies it copies.
    EXPECT_EQ(rowsOf(QStringLiteral("ANN")), (Rows{{1, 4.0, 4.0}}));
    EXPECT_EQ(rowsOf(QStringLiteral("O'Brien")), (Rows{{1, 8.0, 8.0}}));
    // no case type: nothing matches
    EXPECT_EQ(copy(QStringLiteral("ANN"), 2024, QString()).rows, 0);
    // A run that matches nothing still clears the user's earlier rows, so the table shows the
    // latest criteria and not the last ones that matched.
    EXPECT_TRUE(rowsOf(QStringLiteral("ANN")).empty());
}

TEST_P(AgencyHoursReport, AFailureMidCopyKeepsTheEarlierRowsAndRequestsNoReport)
{
    // This row, 8.0 hours for agency 1, is the earlier content that the failure must leave in
    // place. The rest of the test means nothing without it, hence the ASSERT.
    ASSERT_EQ(copy(QStringLiteral("ANN"), 2023, QStringLiteral("A")).rows, 1);
    {
        // one row per user and agency, and the summary holds agency 2 twice
        db::Connection c;
        c.Open(connectionString());
        db::IndexDef unique;
        unique.name = QStringLiteral("One_Per_Agency");
        // The key is the pair of user and agency, so a user may still hold several agencies and
        // several users the same one. Only a repeated pair is refused.
        unique.columns = QStringList{QStringLiteral("User"), QStringLiteral("Agency ID")};
        unique.unique = true;
        c.CreateIndex(QStringLiteral("Agency Hours Report Table"), unique);
    }
    // One hour completed gets this second row for agency 2 past the completed-time filter. The
    // copy then tries to write ANN with agency 2 twice and breaks the index.
    insert("Agency Hours Summary", {"Agency ID", "Year", "Type", "Hours Assigned", "Minutes_Assigned", "Hours Completed",
                                    "Minutes_Completed"},
           {2, 2024, "A", 1, 0, 1, 0});
    const AgencyHoursCopy failed = copy(QStringLiteral("ANN"), 2024, QStringLiteral("A"));
    EXPECT_EQ(failed.outcome, AgencyHoursCopy::Outcome::CopyFailed);
    EXPECT_FALSE(failed.error.isEmpty());
    // A copy that had gone through would show 10.5 and 3.75 for agency 1. The old 8.0 shows that
    // removing the earlier rows is undone together with the inserts.
    EXPECT_EQ(rowsOf(QStringLiteral("ANN")), (Rows{{1, 8.0, 8.0}}));

    // through the window: said, and no report window
    ScriptedBoxes boxes;
    // The answer is queued before the call because the box opens inside it. RunAgencyHoursReport
    // takes no user name, so the ANN in the message comes from the session.
    boxes.answer(ui::vbOK, "Unable to fill [Agency Hours Report Table] for user 'ANN' at this time.");
    EXPECT_FALSE(reports::RunAgencyHoursReport(QStringLiteral("2024"), QStringLiteral("A"), QStringLiteral("Adult")));
    EXPECT_EQ(ui::findForm<reports::frmCrystalXI>(), nullptr);
    EXPECT_EQ(rowsOf(QStringLiteral("ANN")), (Rows{{1, 8.0, 8.0}}));
}

TEST_P(AgencyHoursReport, TheRequestSelectsTheUsersOwnRowsAlsoWithAQuote)
{
    // The user must be set before the run, which takes the name from the session both for the copy
    // and for the selection.
    core::session().CurrentUserName = QStringLiteral("O'Brien");
    // ANN gets the same two agencies with the same figures, so a report that ignored the user
    // would count four rows and not two.
    copy(QStringLiteral("ANN"), 2024, QStringLiteral("A"));
    ASSERT_TRUE(reports::RunAgencyHoursReport(QStringLiteral("2024"), QStringLiteral("A"), QStringLiteral("Adult")));
    auto* w = ui::findForm<reports::frmCrystalXI>();
    ASSERT_NE(w, nullptr);
    const reports::ReportRequest& r = w->request();
    EXPECT_EQ(r.ReportTitle, QStringLiteral("Agency Hours Worked Listing"));
    EXPECT_EQ(r.Title3, QStringLiteral("2024 - Adult"));
    EXPECT_EQ(r.ReportSource, testenv::buildPath(CORVANE_SHARE_DIR "/reports/cvr004.rpt"));
    EXPECT_EQ(r.Tables, QStringLiteral("[Agency Hours Report Table]"));
    // Inside the quoted literal of the formula the apostrophe is doubled. Undoubled, it would end
    // the literal after the O.
    EXPECT_EQ(r.SelectInfo, QStringLiteral("{Agency_Hours_Report_Table.User} = 'O''Brien'"));
    EXPECT_EQ(r.SortInfo, QStringLiteral("{Agencies.Sort Name}"));
    const QStringList t = texts(*run(r));
    // Food Bank before Parks; only O'Brien's two rows, not ANN's
    EXPECT_LT(t.indexOf(QStringLiteral("Food Bank")), t.indexOf(QStringLiteral("Parks")));
    EXPECT_THAT(t, Contains(QStringLiteral("3.75")));
    EXPECT_THAT(t, Contains(QStringLiteral("0.75")));
    // The column total is 3.75 + 0.75 = 4.50.
    EXPECT_THAT(t, Contains(QStringLiteral("4.50")));
    EXPECT_THAT(t, Contains(QStringLiteral("Totals (2)")));
    EXPECT_THAT(t, Contains(QStringLiteral("2024 - Adult")));
}

TEST_P(AgencyHoursReport, TheCriteriaWindowAsksForANumericYearAndRequestsTheReport)
{
    auto& w = ui::form<reports::frmRptCVR004>();
    w.show();
    // Qt gives keyboard focus to the active window only, so the test activates the window itself.
    QApplication::setActiveWindow(&w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Agency Hours Worked Parameters"));
    auto* year = w.findChild<QLineEdit*>(QStringLiteral("txtYear"));
    auto* type = w.findChild<ui::DataCombo*>(QStringLiteral("DataCombo1"));
    ASSERT_TRUE(year && type);
    // the case types by description, none chosen
    ASSERT_EQ(type->count(), 2);
    EXPECT_EQ(type->itemText(0), QStringLiteral("Adult"));
    EXPECT_EQ(type->currentIndex(), -1);
    // entering the empty year box fills in the current year; only digits are typed
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(year, &in);
    // This holds only while the program's current date lies in 2026. The year is also selected, so
    // typing replaces it.
    EXPECT_EQ(year->text(), QStringLiteral("2026"));
    EXPECT_EQ(year->selectedText(), QStringLiteral("2026"));
    year->clear();
    // Of the nine characters, a, the dash, the blank and x are dropped. The digits 2, 0, 2 and 4
    // fill the box, and the 9 is refused as a fifth character.
    for (const QChar c : QStringLiteral("2a0-2 4x9")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(year, &press);
    }
    EXPECT_EQ(year->text(), QStringLiteral("2024")) << "four characters at most";
    year->clear();
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "The year must be numeric. Please check.");
        w.findChild<QPushButton*>(QStringLiteral("cmdProceed"))->click();
        // A refused year leaves the window loaded, so the user can correct the entry.
        EXPECT_EQ(ui::findForm<reports::frmRptCVR004>(), &w);
    }
    year->setText(QStringLiteral("2024"));
    // The list is set by its bound code A while it shows Adult. The copy filters on the code and
    // the title prints the description.
    type->setBoundText(db::Value(QStringLiteral("A")));
    w.findChild<QPushButton*>(QStringLiteral("cmdProceed"))->click();
    EXPECT_EQ(ui::findForm<reports::frmRptCVR004>(), nullptr);
    EXPECT_EQ(rowsOf(QStringLiteral("ANN")), (Rows{{1, 10.5, 3.75}, {2, 2.0, 0.75}}));
    auto* report = ui::findForm<reports::frmCrystalXI>();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->request().Title3, QStringLiteral("2024 - Adult"));
    // Here the report is run from the report window's own button and the document is taken from
    // its viewer, not produced by the run helper as in the other tests.
    report->findChild<QPushButton*>(QStringLiteral("ProceedButton"))->click();
    const report::Document* doc = report->findChild<report::ReportViewer*>(QStringLiteral("crv1"))->document();
    ASSERT_NE(doc, nullptr);
    const QStringList t = texts(*doc);
    EXPECT_THAT(t, Contains(QStringLiteral("Agency Hours Worked Listing")));
    EXPECT_THAT(t, Contains(QStringLiteral("Acme Community Service")));
    EXPECT_THAT(t, Contains(QStringLiteral("0.75")));
}

TEST_P(AgencyHoursReport, CancelRequestsNothingAndNoTypeGivesAnEmptyReport)
{
    auto& w = ui::form<reports::frmRptCVR004>();
    w.show();
    w.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
    EXPECT_EQ(ui::findForm<reports::frmCrystalXI>(), nullptr);
    // The copy belongs to Proceed, so cancelling leaves the table without rows as well.
    EXPECT_EQ(count(QStringLiteral("[Agency Hours Report Table]")), 0);

    auto& again = ui::form<reports::frmRptCVR004>();
    again.findChild<QLineEdit*>(QStringLiteral("txtYear"))->setText(QStringLiteral("2024"));
    again.findChild<QPushButton*>(QStringLiteral("cmdProceed"))->click();
    auto* report = ui::findForm<reports::frmCrystalXI>();
    // Copying no rows is not a failure: the report window still opens, unlike after a failed copy.
    ASSERT_NE(report, nullptr);
    // The separator stays even though the description after it is empty.
    EXPECT_EQ(report->request().Title3, QStringLiteral("2024 - "));
    const QStringList t = texts(*run(report->request()));
    EXPECT_THAT(t, Contains(QStringLiteral("Totals (0)")));
    EXPECT_THAT(t, Not(Contains(QStringLiteral("Food Bank"))));
}

// GoogleTest runs a TEST_P suite only once it is instantiated, and the engine is the parameter
// supplied here.
INSTANTIATE_ENGINE_TESTS(AgencyHoursReport);

} // namespace
