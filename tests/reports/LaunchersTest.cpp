// The launchers without criteria dialogs: the selectable-tables splitter, the
// Daily Action Report, the detail listings, and the agency window's and
// work-schedule window's requests; on both engines.
#include "OfficeFixture.h"

#include "core/GeneralDate.h"
#include "platform/report/Document.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MsgBox.h"
#include "reports/AgencyReports.h"
#include "reports/CrystalTables.h"
#include "reports/Launchers.h"
#include "reports/frmCrystalXI.h"
#include "support/BuildPaths.h"
#include "support/ScriptedBoxes.h"

#include <QApplication>
#include <QComboBox>
#include <gmock/gmock.h>

using ::testing::Contains;
using ::testing::Not;
using reports::ReportRequest;
using reports::ScheduleOption;

namespace {

// Reads the entries by index, so comparing the result checks their order and any duplicates as
// well as their names.
QStringList items(const QComboBox& box)
{
    QStringList out;
    for (int i = 0; i < box.count(); ++i)
        out << box.itemText(i);
    return out;
}

TEST(GetCrystalTables, SplitsTheListIntoTheControl)
{
    // The square brackets and the blanks around an entry go, while blanks inside a name stay: the
    // third list, with its uneven spacing, gives Work Schedules, Agencies and Cases. A name
    // without brackets is taken whole, and curly braces are kept as part of it.
    const struct {
        const char* tables;
        QStringList names;
    } cases[] = {
        {"[Receipts],[Payments Received],[Cases],[Clients]", {"Receipts", "Payments Received", "Cases", "Clients"}},
        {"Mail Merge Notices", {"Mail Merge Notices"}},
        {"[Work Schedules], [Agencies],  [Cases] ", {"Work Schedules", "Agencies", "Cases"}},
        {"{Odd},[Skills]", {"{Odd}", "Skills"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tables);
        // A new box for each row, because the call adds to what the box already holds.
        QComboBox box;
        reports::GetCrystalTables(QString::fromLatin1(c.tables), &box);
        EXPECT_EQ(items(box), c.names);
    }
    // a second call appends again; an empty list says so and adds nothing
    QComboBox box;
    reports::GetCrystalTables(QStringLiteral("[Skills]"), &box);
    reports::GetCrystalTables(QStringLiteral("[Skills]"), &box);
    // The answer has to be set up before the call that raises the message.
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "List of selectable tables not passed to GetCrystalTables");
    reports::GetCrystalTables(QString(), &box);
    EXPECT_EQ(items(box), (QStringList{QStringLiteral("Skills"), QStringLiteral("Skills")}));
    // The mask keeps the icon part of the style and drops the buttons, so only the critical icon
    // is checked.
    EXPECT_EQ(boxes.shown().front().style & 0x70, ui::vbCritical);
}

// Adds nothing to the office; it gives these tests a suite of their own to instantiate for the
// engines.
class Launchers : public OfficeTest {};

TEST_P(Launchers, DetailListingsGetTheirKeyAndTitleLines)
{
    // The openers below append each request here in call order. The two calls made before they are
    // set must leave no trace, which the later count of two agency requests confirms.
    std::vector<reports::DetailListingRequest> agencies, cases;
    // not registered yet: nothing happens
    reports::ShowAgencyDetailReport(1, QStringLiteral("Food Bank"));
    reports::ShowCaseDetailReport(10, QStringLiteral("Pat O'Brien"), QStringLiteral("2004-117"));
    reports::setAgencyDetailListOpener([&](const reports::DetailListingRequest& r) { agencies.push_back(r); });
    reports::setCaseDetailListOpener([&](const reports::DetailListingRequest& r) { cases.push_back(r); });

    reports::ShowAgencyDetailReport(1, QStringLiteral("Food Bank"));
    // Changed between two calls on purpose: the first title says Agency and the second Worksite,
    // so the word has to be read afresh for each request.
    setParameter("Agency_Name", db::Value(QStringLiteral("Worksite")));
    reports::ShowAgencyDetailReport(3, QStringLiteral("Library"));
    // Fatal because both entries are indexed below.
    ASSERT_EQ(agencies.size(), 2u);
    EXPECT_EQ(agencies[0].id, 1);
    EXPECT_EQ(agencies[0].TitleLine1, QStringLiteral("Acme Community Service"));
    EXPECT_EQ(agencies[0].TitleLine2, QStringLiteral("Agency Detail Report"));
    EXPECT_EQ(agencies[0].TitleLine3, QStringLiteral("Food Bank"));
    EXPECT_EQ(agencies[0].TitleLine4, QString());
    EXPECT_EQ(agencies[1].TitleLine2, QStringLiteral("Worksite Detail Report"));

    // An empty docket must leave the fourth line empty rather than print the words Docket Number
    // with nothing after them.
    const struct {
        const char* docket;
        const char* line4;
    } dockets[] = {{"2004-117", "Docket Number 2004-117"}, {"", ""}};
    for (const auto& d : dockets) {
        reports::ShowCaseDetailReport(10, QStringLiteral("Pat O'Brien"), QString::fromLatin1(d.docket));
        EXPECT_EQ(cases.back().id, 10);
        EXPECT_EQ(cases.back().TitleLine1, QStringLiteral("Acme Community Service"));
        EXPECT_EQ(cases.back().TitleLine2, QStringLiteral("Case Detail Report"));
        EXPECT_EQ(cases.back().TitleLine3, QStringLiteral("Pat O'Brien"));
        EXPECT_EQ(cases.back().TitleLine4, QString::fromLatin1(d.line4));
    }
}

// Checks the request through the window the launcher opens, then runs that same request to check
// the order and the totals in the printed text.
TEST_P(Launchers, TheDailyActionReportListsTheNoticesByTypeAndDate)
{
    reports::ShowDailyActionReport();
    // Lets events posted by the launch be handled before the window is looked up.
    QApplication::processEvents();
    auto* w = ui::findForm<reports::frmCrystalXI>();
    ASSERT_NE(w, nullptr);
    // A reference into the window, so the window has to stay alive as long as it is used.
    const ReportRequest& r = w->request();
    EXPECT_EQ(r.ReportTitle, QStringLiteral("Daily Action Report"));
    EXPECT_EQ(r.ReportSource, testenv::buildPath(CORVANE_SHARE_DIR "/reports/cvr005.rpt"));
    EXPECT_EQ(r.Tables, QStringLiteral("Mail Merge Notices"));
    // With no selection and no sort in the request, the report lists all the notices, and the
    // order checked below has to come from the report file itself.
    EXPECT_EQ(r.SelectInfo, QString());
    EXPECT_EQ(r.SortInfo, QString());
    EXPECT_EQ(r.ConnectionString, connectionString());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Daily Action Report"));

    const QStringList t = texts(*run(r));
    EXPECT_THAT(t, Contains(QStringLiteral("Acme Community Service")));
    // Reminder before Warning; within Reminder 3/2 before 3/4
    const auto at = [&t](const char* s) { return t.indexOf(QString::fromUtf8(s)); };
    EXPECT_LT(at("Reminder"), at("Notice date 3/2/2026"));
    EXPECT_LT(at("Notice date 3/2/2026"), at("Smith"));
    EXPECT_LT(at("Smith"), at("Notice date 3/4/2026"));
    EXPECT_LT(at("Notice date 3/4/2026"), at("Jo"));
    EXPECT_LT(at("Jo"), at("Warning"));
    EXPECT_LT(at("Warning"), at("Pat O'Brien"));
    // The totals nest: Reminder has one notice of 3/2 and one of 3/4, which makes two of its type,
    // and the single Warning brings the file to three.
    EXPECT_THAT(t, Contains(QStringLiteral("1 notice(s) of 3/4/2026")));
    EXPECT_THAT(t, Contains(QStringLiteral("2 notice(s) of this type")));
    EXPECT_THAT(t, Contains(QStringLiteral("$25.00")));
    EXPECT_THAT(t, Contains(QStringLiteral("27.50")));
    EXPECT_THAT(t, Contains(QStringLiteral("Notices on file: 3")));
}

TEST_P(Launchers, TheAgencyWindowsRequests)
{
    // Must come before the request is built, since its title takes the word at that moment.
    setParameter("Agency_Name", db::Value(QStringLiteral("Worksite")));
    const ReportRequest directions = reports::AgencyDirectionsRequest(1);
    EXPECT_EQ(directions.UseAddress, 1);
    EXPECT_EQ(directions.ReportTitle, QStringLiteral("Worksite Directions"));
    EXPECT_EQ(directions.ReportSource, testenv::buildPath(CORVANE_SHARE_DIR "/reports/cvr016.rpt"));
    EXPECT_EQ(directions.Tables, QStringLiteral("[Agencies]"));
    EXPECT_EQ(directions.SelectInfo, QStringLiteral("{Agencies.ID} = 1"));
    EXPECT_EQ(directions.SortInfo, QString());
    EXPECT_EQ(directions.OutputDestination, 0);

    // The time is passed in rather than read from the clock, so the subject line can be predicted.
    const QDateTime now(QDate(2026, 3, 4), QTime(14, 5, 9));
    // The two selections agree for Active and All. For Complete only the listing asks for finished
    // schedules; the workers request then takes all of the agency's schedules, as it does for All.
    const struct {
        ScheduleOption option;
        const char* workers;
        const char* listing;
        const char* title4;
    } options[] = {
        {ScheduleOption::Active, "{Work_Schedules.Completed} = False AND {Work_Schedules.Agency ID} = 2",
         "{Work_Schedules.Completed} = False AND {Work_Schedules.Agency ID} = 2", "Active Workers"},
        {ScheduleOption::All, "{Work_Schedules.Agency ID} = 2", "{Work_Schedules.Agency ID} = 2", "All Workers"},
        {ScheduleOption::Complete, "{Work_Schedules.Agency ID} = 2",
         "{Work_Schedules.Completed} = True AND {Work_Schedules.Agency ID} = 2", "Completed Schedules"},
    };
    for (const auto& o : options) {
        SCOPED_TRACE(o.title4);
        const ReportRequest workers = reports::AgencyWorkersRequest(2, o.option);
        // The title is the same for all three options; only the selection tells them apart.
        EXPECT_EQ(workers.ReportTitle, QStringLiteral("Active Workers by Listing"));
        EXPECT_EQ(workers.ReportSource, testenv::buildPath(CORVANE_SHARE_DIR "/reports/cvr013.rpt"));
        EXPECT_EQ(workers.Tables, QStringLiteral("[Work Schedules]"));
        EXPECT_EQ(workers.SelectInfo, QString::fromLatin1(o.workers));
        EXPECT_EQ(workers.SortInfo, QStringLiteral("{Agencies.Name},{Clients.Last Name},{Clients.First Name}"));
        EXPECT_EQ(workers.UseAddress, 0);

        // The name reaches only the third title line. The selection goes by ID, so the apostrophe
        // in O'Hare needs no doubling.
        const ReportRequest listing = reports::AgencyWorkersListingRequest(2, QStringLiteral("O'Hare Parks"), o.option,
                                                                           QStringLiteral("parks@example.org"), now);
        EXPECT_EQ(listing.ReportTitle, QStringLiteral("Workers by Agency Listing"));
        EXPECT_EQ(listing.ReportSource, testenv::buildPath(CORVANE_SHARE_DIR "/reports/AgencyWorkers.rpt"));
        EXPECT_EQ(listing.Tables, QStringLiteral("[Work Schedules],[Cases],[Clients]"));
        EXPECT_EQ(listing.Title3, QStringLiteral("O'Hare Parks"));
        EXPECT_EQ(listing.Title4, QString::fromLatin1(o.title4));
        EXPECT_EQ(listing.SelectInfo, QString::fromLatin1(o.listing));
        EXPECT_EQ(listing.SortInfo, QStringLiteral("{Cases.Assigned Completion} DESC,{Clients.Last Name},{Clients.First Name}"));
        EXPECT_EQ(listing.EmailTo, QStringLiteral("parks@example.org"));
        // The expected text uses the same date function as the rest of the program, so this checks
        // the wording and the time passed in, not the date format.
        EXPECT_EQ(listing.EmailSubject, QString::fromLatin1(o.title4) + QStringLiteral(" as of ") + core::GeneralDateText(now));
        EXPECT_EQ(listing.EmailMessage, QStringLiteral("The attached PDF shows the list of ") + QString::fromLatin1(o.title4)
                                            + QStringLiteral(" in decending order of their assigned completion."));
    }
}

// Without the table the word cannot be read. The user must be told, and the request must still
// come back with the word Agency in its title.
TEST_P(Launchers, AnAgencyWordThatCannotBeReadIsToldAndTheDefaultTaken)
{
    exec(QStringLiteral("DROP TABLE [Parameters]"));
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "has occurred.");
    EXPECT_EQ(reports::AgencyDirectionsRequest(1).ReportTitle, QStringLiteral("Agency Directions"));
    // The whole style is compared here, so the box must have the critical icon and no other flag.
    EXPECT_EQ(boxes.shown().at(0).style, int(ui::vbCritical));
}

TEST_P(Launchers, TheDirectionsShowTheOpenDaysAndTheDirections)
{
    const QStringList t = texts(*run(reports::AgencyDirectionsRequest(1)));
    EXPECT_THAT(t, Contains(QStringLiteral("Food Bank")));
    EXPECT_THAT(t, Contains(QStringLiteral("8:00 AM to 4:30 PM")));
    // Agency 1 has hours on one day, and the other six days of the week each print Closed.
    EXPECT_EQ(t.count(QStringLiteral("Closed")), 6);
    EXPECT_THAT(t, Contains(QStringLiteral("Take Route 4 north.")));
    // The match is on a whole text, so this checks that no entry is exactly Parks, which would
    // mean the selection by ID let another agency in.
    EXPECT_THAT(t, Not(Contains(QStringLiteral("Parks"))));
}

// Without this the tests of the suite would be defined but never run.
INSTANTIATE_ENGINE_TESTS(Launchers);

} // namespace
