// Every request these reports are run with, on a small office on both
// engines: the menu's R1 to R8 through the report window, the agency and
// work-schedule windows' requests, the letters and the hours report, each
// selecting and sorting the rows it should; and a listing requested while a
// letter waits.
#include "OfficeFixture.h"

#include "mainwindow/MenuCommands.h"
#include "mainwindow/ReportRequests.h"
#include "platform/report/Document.h"
#include "platform/report/Output.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/FormRegistry.h"
#include "reports/AgencyHoursReport.h"
#include "reports/AgencyReports.h"
#include "reports/ReportWindows.h"
#include "reports/WorkScheduleLetter.h"
#include "reports/frmCrystalXI.h"
#include "support/QtPrinters.h"
#include "support/ScriptedBoxes.h"

#include <QApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <gmock/gmock.h>

using ::testing::Contains;
using ::testing::Not;
using reports::ReportRequest;
using reports::ScheduleOption;

namespace {

// Two routes are used on the same data. run() takes a menu request without a window, which is
// enough to check rows and their order; other tests drive the real report window, found through
// the form registry, by the names of its controls.
class MenuReports : public OfficeTest {
protected:
    void SetUp() override
    {
        OfficeTest::SetUp();
        reports::RegisterReportWindows();
    }
    void TearDown() override
    {
        // The hook set by the printer test captures that test's local variables by reference, so
        // it must not outlive the test.
        report::setPrintDialogHook(nullptr);
        OfficeTest::TearDown();
    }
    // Builds the request as a menu click would, but opens no window. Only R4 is given a date here.
    static ReportRequest fromMenu(const QString& id, const QDate& date = QDate())
    {
        return reports::ReportWindowRequest(mainwindow::menuReportRequest(id, date));
    }
    // The texts in the order printed, of those given.
    static QStringList order(const QStringList& printed, const QStringList& wanted)
    {
        // The sequence comes from printed; wanted only filters. With {Parks, Smith, Parks} printed
        // and {Smith, Parks} wanted the result is {Parks, Smith}. A repeated heading keeps its
        // first place and a text that was not printed is missing, so one comparison checks both
        // selection and sorting.
        QStringList out;
        for (const QString& t : printed)
            if (wanted.contains(t) && !out.contains(t))
                out << t;
        return out;
    }
    static const report::Document* preview(QWidget& w)
    {
        return w.findChild<report::ReportViewer*>(QStringLiteral("crv1"))->document();
    }
};

TEST_P(MenuReports, EachMenuListingOpensWithTheOrganisationName)
{
    const struct {
        const char* id;
        const char* title;
        // A value from the fixture's rows, so a report that printed only its headings would fail.
        // 2004-117, for instance, is the docket number of case 10.
        const char* shows;
    } items[] = {
        {"R1", "Active Workers by Listing", "Food Bank"},  {"R2", "Cases Listing", "2004-117"},
        {"R3", "Jurisdictions Listing", "County Court"}, {"R5", "Probation Officers Listing", "Ms. Kim Young"},
        {"R7", "Agency Address Listing", "5 Dock Rd"},  {"R8", "Client Address Listing", "O'Brien, Pat"},
    };
    for (const auto& item : items) {
        SCOPED_TRACE(item.id);
        ASSERT_TRUE(mainwindow::RunMenuReport(QString::fromLatin1(item.id)));
        QApplication::processEvents();
        auto* w = ui::findForm<reports::frmCrystalXI>();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), QString::fromLatin1(item.title));
        // click() emits its signal before it returns, so the preview can be read on the next line.
        w->findChild<QPushButton*>(QStringLiteral("ProceedButton"))->click();
        ASSERT_NE(preview(*w), nullptr);
        const QStringList t = texts(*preview(*w));
        EXPECT_THAT(t, Contains(QString::fromLatin1(item.title)));
        EXPECT_THAT(t, Contains(QStringLiteral("Acme Community Service")));
        EXPECT_THAT(t, Contains(QString::fromLatin1(item.shows)));
        w->unload();
        // Deferred deletions are carried out on return to an event loop, and this test runs none.
        // Flushing them here keeps a closed window from lingering into the next pass.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // R4 after its date prompt
    ScriptedBoxes boxes;
    // The answer has to be queued before the command runs, because the prompt is answered inside
    // that call.
    boxes.input(QStringLiteral("2024-03-07"), "Enter Date to Report:");
    mainwindow::RunSummaryByEntryPerson();
    QApplication::processEvents();
    auto* w = ui::findForm<reports::frmCrystalXI>();
    ASSERT_NE(w, nullptr);
    w->findChild<QPushButton*>(QStringLiteral("ProceedButton"))->click();
    const QStringList t = texts(*preview(*w));
    EXPECT_THAT(t, Contains(QStringLiteral("Daily Receipts by Person")));
    EXPECT_THAT(t, Contains(QStringLiteral("Acme Community Service")));
    EXPECT_THAT(t, Contains(QStringLiteral("Receipts of 3/7/2024")));
}

TEST_P(MenuReports, TheMenuRequestsSelectAndSortTheirRows)
{
    // R1: schedules not completed, by agency sort name, then client
    QStringList t = texts(*run(fromMenu(QStringLiteral("R1"))));
    // Schedules 100 (Food Bank, O'Brien) and 102 (Parks, Smith) are open. Library is absent
    // because its only schedule, 103, is completed, and the count of 2 below leaves out O'Brien's
    // completed schedule 101 at Parks.
    EXPECT_EQ(order(t, {"Food Bank", "Parks", "Library", "O'Brien, Pat", "Smith"}),
              (QStringList{"Food Bank", "O'Brien, Pat", "Parks", "Smith"}));
    EXPECT_THAT(t, Contains(QStringLiteral("Work schedules listed: 2")));
    EXPECT_THAT(t, Contains(QStringLiteral("8:00 AM - 12:00 PM")));
    EXPECT_THAT(t, Contains(QStringLiteral("County Court")));
    EXPECT_EQ(t.count(QStringLiteral("Workers: 1")), 2);

    // R2: every case by docket, its notice dates beneath, once each
    t = texts(*run(fromMenu(QStringLiteral("R2"))));
    // ", Jo" is client 3, who has no last name; the case is 12, which has no docket number.
    EXPECT_EQ(order(t, {"2004-117", "D-2", ", Jo", "first reminder"}),
              (QStringList{", Jo", "2004-117", "first reminder", "D-2"}))
        << "a case without a docket sorts first";
    // Case 10 has two rows in Case Notice Dates. A join that repeated the case for each of them
    // would print the docket number twice.
    EXPECT_EQ(t.count(QStringLiteral("2004-117")), 1);
    EXPECT_EQ(t.count(QStringLiteral("Notice")), 2);
    EXPECT_THAT(t, Contains(QStringLiteral("Petty theft")));
    EXPECT_THAT(t, Contains(QStringLiteral("Reminder")));

    // R3, R5, R7, R8: every row in their sort
    t = texts(*run(fromMenu(QStringLiteral("R3"))));
    // City Court is stored as inactive and still appears: R3 does not filter on that flag. The
    // same goes for the inactive officer Al Brown in R5.
    EXPECT_EQ(order(t, {"County Court", "City Court"}), (QStringList{"City Court", "County Court"}));
    EXPECT_THAT(t, Contains(QStringLiteral("Judge Ann Law")));
    t = texts(*run(fromMenu(QStringLiteral("R5"))));
    EXPECT_EQ(order(t, {"Ms. Kim Young", "Al Brown"}), (QStringList{"Al Brown", "Ms. Kim Young"}));
    t = texts(*run(fromMenu(QStringLiteral("R7"))));
    EXPECT_EQ(order(t, {"Food Bank", "Library", "Parks"}), (QStringList{"Food Bank", "Library", "Parks"}));
    EXPECT_THAT(t, Contains(QStringLiteral("Listed: 3")));
    t = texts(*run(fromMenu(QStringLiteral("R8"))));
    // A missing last name sorts ahead of the others, on both engines alike.
    EXPECT_EQ(order(t, {"O'Brien, Pat", "Smith", ", Jo"}), (QStringList{", Jo", "O'Brien, Pat", "Smith"}));
    EXPECT_THAT(t, Contains(QStringLiteral("Clients listed: 3")));

    // R4: the day's receipts by person and payment type
    t = texts(*run(fromMenu(QStringLiteral("R4"), QDate(2024, 3, 7))));
    EXPECT_EQ(order(t, {"ANN", "Type A", "Type B", "Total for ANN", "O'BRIEN", "Total for O'BRIEN", "Total for the day"}),
              (QStringList{"ANN", "Type A", "Type B", "Total for ANN", "O'BRIEN", "Total for O'BRIEN", "Total for the day"}));
    // ANN took 10.00 and 5.25, which makes 15.25; O'BRIEN's 2.00 brings the day to 17.25. The
    // receipt of 99.00 is dated March 8 and must stay out.
    EXPECT_THAT(t, Contains(QStringLiteral("$15.25")));
    EXPECT_THAT(t, Contains(QStringLiteral("$17.25")));
    EXPECT_THAT(t, Not(Contains(QStringLiteral("$99.00"))));
}

TEST_P(MenuReports, TheAgencyAndScheduleWindowsRequestsSelectTheirRows)
{
    // agency 2 (Parks): schedule 101 completed, 102 not
    const struct {
        ScheduleOption option;
        // The two reports treat Complete differently: the listing keeps only O'Brien's completed
        // schedule, while the workers report prints the same two clients as for All.
        QStringList workers;   // clients of the workers report
        QStringList listing;   // clients of the listing
    } options[] = {
        {ScheduleOption::Active, {"Smith"}, {"Smith"}},
        {ScheduleOption::All, {"O'Brien, Pat", "Smith"}, {"Smith", "O'Brien, Pat"}},
        {ScheduleOption::Complete, {"O'Brien, Pat", "Smith"}, {"O'Brien, Pat"}},
    };
    for (const auto& o : options) {
        SCOPED_TRACE(reports::ScheduleOptionTitle(o.option).toStdString());
        QStringList t = texts(*run(reports::AgencyWorkersRequest(2, o.option)));
        EXPECT_EQ(order(t, {"O'Brien, Pat", "Smith"}), o.workers);
        // O'Brien also has schedule 100 at Food Bank, so a selection by client alone would let
        // that agency in.
        EXPECT_THAT(t, Not(Contains(QStringLiteral("Food Bank"))));
        t = texts(*run(reports::AgencyWorkersListingRequest(2, QStringLiteral("Parks"), o.option, QString(),
                                                            QDateTime(QDate(2026, 3, 4), QTime(9, 0)))));
        // the latest assigned completion first: Smith's case (9/30) before O'Brien's (6/30)
        EXPECT_EQ(order(t, {"O'Brien, Pat", "Smith"}), o.listing);
        EXPECT_THAT(t, Contains(reports::ScheduleOptionTitle(o.option)));
        EXPECT_THAT(t, Contains(QStringLiteral("Parks")));
    }
    // the directions of one agency (the agency window and the work-schedule window)
    const QStringList t = texts(*run(reports::AgencyDirectionsRequest(3)));
    EXPECT_THAT(t, Contains(QStringLiteral("Library")));
    EXPECT_THAT(t, Not(Contains(QStringLiteral("Food Bank"))));
    // One Closed for each day of the week: agency 3 has Monday's flag false, and the fixture
    // stores nothing for the other days.
    EXPECT_EQ(t.count(QStringLiteral("Closed")), 7);
}

TEST_P(MenuReports, TheLettersAndTheHoursReportSelectTheirRows)
{
    // Case 10 has two schedules, Monday at Food Bank and Saturday at Parks. The letter for 101
    // must print only the second.
    QStringList t = texts(*run(reports::PrepareWorkScheduleLetter(101, 10).request));
    EXPECT_THAT(t, Contains(QStringLiteral("Parks")));
    EXPECT_THAT(t, Contains(QStringLiteral("Saturday")));
    EXPECT_THAT(t, Not(Contains(QStringLiteral("Monday"))));
    setParameter("Work Schedule Report", QString());
    t = texts(*run(reports::PrepareWorkScheduleLetter(101, 10).request));
    EXPECT_EQ(order(t, {"Food Bank", "Parks"}), QStringList{"Parks"}) << "cvr028.rpt with the one schedule";

    // Case 12 has the single schedule 103, at Library.
    t = texts(*run(reports::PrepareWorkScheduleReport(12, true).request));
    EXPECT_EQ(order(t, {"Food Bank", "Parks", "Library"}), QStringList{"Library"});

    db::Connection c;
    c.Open(connectionString());
    insert("Agency Hours Summary", {"Agency ID", "Year", "Type", "Hours Assigned", "Minutes_Assigned", "Hours Completed",
                                    "Minutes_Completed"},
           {3, 2024, "B", 1, 0, 0, 45});
    // Each user gets a copy of the type B hours for 2024. The report is then run for ANN, and
    // Totals (1) shows that BOB's copy is not counted with it. The copies must exist before the
    // report runs.
    reports::CopyAgencyHours(c, QStringLiteral("ANN"), 2024, QStringLiteral("B"));
    reports::CopyAgencyHours(c, QStringLiteral("BOB"), 2024, QStringLiteral("B"));
    c.Close();
    t = texts(*run(reports::AgencyHoursReportRequest(QStringLiteral("ANN"), QStringLiteral("2024"), QStringLiteral("Juvenile"))));
    EXPECT_THAT(t, Contains(QStringLiteral("Library")));
    EXPECT_THAT(t, Contains(QStringLiteral("Totals (1)")));
    // 0 hours and 45 minutes completed print as 45 / 60 = 0.75 hours.
    EXPECT_THAT(t, Contains(QStringLiteral("0.75")));
}

TEST_P(MenuReports, ActiveWorkersToThePrinterShowsThePrintDialogThenCloses)
{
    int dialogs = 0;
    const QString pdf = folder().file(QStringLiteral("printed.pdf"));
    // Takes the place of the print dialog: it points the printer at a PDF file in the test's
    // folder, and returning true counts as OK.
    report::setPrintDialogHook([&](QPrinter& printer) {
        ++dialogs;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    ASSERT_TRUE(mainwindow::RunMenuReport(QStringLiteral("R1")));
    QApplication::processEvents();
    auto* w = ui::findForm<reports::frmCrystalXI>();
    ASSERT_NE(w, nullptr);
    w->findChild<QRadioButton*>(QStringLiteral("Option2"))->setChecked(true);
    w->findChild<QPushButton*>(QStringLiteral("ProceedButton"))->click();
    EXPECT_EQ(dialogs, 1);
    // size() is 0 for a file that does not exist, so this covers a missing file as well as an
    // empty one.
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);
    // The window has closed itself, so w must not be used from here on.
    EXPECT_EQ(ui::findForm<reports::frmCrystalXI>(), nullptr);
}

TEST_P(MenuReports, AListingRequestedWhileALetterWaitsShowsNoneOfItsEmailValues)
{
    // Schedule 100 is at Food Bank, the one agency with an e-mail address in the fixture.
    reports::CreateWorkScheduleLetter(100, 10);
    QApplication::processEvents();
    auto* w = ui::findForm<reports::frmCrystalXI>();
    ASSERT_NE(w, nullptr);
    w->findChild<QRadioButton*>(QStringLiteral("Option3"))->setChecked(true);
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("txtEmailTo"))->text(), QStringLiteral("fb@example.org"));

    ASSERT_TRUE(mainwindow::RunMenuReport(QStringLiteral("R8")));
    QApplication::processEvents();
    // The listing takes over the waiting window instead of opening a second one, so a control that
    // was not reset would still hold the letter's value.
    EXPECT_EQ(ui::findForm<reports::frmCrystalXI>(), w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Client Address Listing"));
    EXPECT_TRUE(w->findChild<QRadioButton*>(QStringLiteral("Option1"))->isChecked());
    EXPECT_FALSE(w->findChild<QGroupBox*>(QStringLiteral("fraEmail"))->isVisible());
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("txtEmailTo"))->text(), QString());
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("txtEmailSubject"))->text(), QStringLiteral("Client Address Listing"));
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("Text1_0"))->text(), QStringLiteral("Client Address Listing"));
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("Text1_2"))->text(), QString());
    EXPECT_EQ(w->request().Aux5, QString());
    w->findChild<QPushButton*>(QStringLiteral("ProceedButton"))->click();
    const QStringList t = texts(*preview(*w));
    EXPECT_THAT(t, Contains(QStringLiteral("Clients listed: 3")));
    // The salutation is made from the title and name of the contact at County Court, which
    // referred case 10. Finding it here would mean that the letter was printed.
    EXPECT_THAT(t, Not(Contains(QStringLiteral("Dear Judge Ann Law,"))));
}

// TEST_P only defines the tests; this line creates them for the engines, and without it none would
// run.
INSTANTIATE_ENGINE_TESTS(MenuReports);

} // namespace
