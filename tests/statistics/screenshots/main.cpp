// Screenshots of the statistics windows and the pages of a Case Detail
// Report, made offscreen:
//   statistics_screenshots <output folder>
// Writes jurisdiction-success.png (the window during its run, with its
// progress), processing-stats.png, case-detail-list.png, and the report of
// one case printed to case-detail-report.pdf and its pages as
// case-detail-report-1.png and case-detail-report-2.png (pdftoppm); with
// CORVANE_SHOT_WORKBOOK set, also jurisdiction-success-workbook.png, the
// workbook of a run as LibreOffice prints it.
#include "core/PrintingModel.h"
#include "core/Session.h"
#include "platform/base/AppContext.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/FormRegistry.h"
#include "schema/Schema.h"
#include "statistics/CaseDetailReport.h"
#include "statistics/SuccessRun.h"
#include "statistics/frmCaseDetailList.h"
#include "statistics/frmRptCVR026.h"
#include "statistics/frmStatsWorksheets.h"
#include "support/Screenshots.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QUrl>

namespace {

using db::Value;
using shots::insert;

// Midnight of the given date, in local time; it serves the columns where only the date counts.
QDateTime day(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0)); }

// Fills the empty database behind the connection string `main` and gives back the ID of the case
// the report is printed for. Rows refer to each other by literal numbers (People ID 1, Court
// Charge 2, Agency ID 2), which count the inserts into each table from 1, so a row put in ahead of
// others shifts what those numbers mean.
qint64 fill(const QString& main)
{
    db::Connection c;
    c.Open(main);
    c.InsertWithId(QStringLiteral("Parameters"), 1);
    c.Execute(QStringLiteral("UPDATE [Parameters] SET [Use File Number] = ? WHERE ID = 1"), {Value(true)});
    // This row becomes completion code 1, a success. Code 2, the failure, is added at the end of
    // the function, after the cases that already carry its number.
    insert(c, "Completion Codes", {{"Description", Value("Successfully Completed")}, {"Failure", Value(false)}});
    insert(c, "Court Charges", {{"Description", Value("Disorderly Conduct")}});
    insert(c, "Court Charges", {{"Description", Value("Driving Under Suspension")}});
    insert(c, "Jurisdictions", {{"Office Name", Value("Greene County Municipal Court")}, {"Sort Name", Value("GREENE")}});
    insert(c, "Probation_Officers",
           {{"Title", Value("Ms.")}, {"First_Name", Value("Renee")}, {"Last_Name", Value("Castellano")}});
    insert(c, "Agencies", {{"Name", Value("Riverside Food Pantry")}});
    insert(c, "Agencies", {{"Name", Value("Xenia Animal Shelter")}});
    insert(c, "Notice Types", {{"Name", Value("Failure to Report")}});
    QString addresses, phones;
    // Forty log lines, all in 2025 and with real dates, since the day stays within 1 to 28: i = 0
    // gives 12/1/2025 and 100 Maple Avenue, i = 12 gives 12/13/2025 and 244, i = 39 gives
    // 9/12/2025 and 568. Each ends in a line break, the last one too, unlike the phone log below.
    for (int i = 0; i < 40; ++i)
        addresses += QStringLiteral("%1/%2/2025 DSMITH changed the address from %3 Maple Avenue, Xenia OH 45385\r\n")
                         .arg(12 - i % 12)
                         .arg(1 + i % 28)
                         .arg(100 + i * 12);
    phones = QStringLiteral("11/4/2025 DSMITH changed the home phone from 937-555-0144 to 937-555-0187\r\n"
                            "2/19/2025 DSMITH changed the home phone from 937-555-0102 to 937-555-0144");
    // Client 1, the one both cases below point to with People ID 1.
    insert(c, "Clients",
           {{"First Name", Value("Marguerite")},
            {"Middle_Name", Value("A")},
            {"Last Name", Value("Delacroix-Whitfield")},
            {"Address Line 1", Value("1427 Old Springfield Pike")},
            {"Address Line 2", Value("Apartment 3B")},
            {"City", Value("Xenia")},
            {"State", Value("OH")},
            {"Postal Code", Value("45385")},
            {"Gender", Value("F")},
            {"Birthdate", Value(day(1984, 7, 19))},
            {"Social Security Number", Value("287654321")},
            {"Home Phone Number", Value("937-555-0187")},
            {"Other Phone", Value("937-555-0199")},
            {"Other Phone Description", Value("Cell")},
            {"Education Level", Value(12)},
            {"Employer", Value("Kroger Marketplace")},
            {"Employer Phone", Value("937-555-0300")},
            {"Employer Phone Extension", Value("214")},
            {"Public_Limitations", Value("No heavy lifting")},
            {"Address_Audit_Log", Value(addresses)},
            {"Phone_Audit_Log", Value(phones)}});
    // Notes are RTF: each \par ends a paragraph, so this makes two.
    const QString notes = QStringLiteral(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Client called on 2/3 to ask whether the hours at the food pantry "
        "can count toward the March schedule. Told her the hours count once the supervisor signs the sheet.\\par "
        "Sentencing judge asked for a progress letter before the continuance date.\\par}");
    // Case 1, the subject of the report, still open: completion code 0 matches no row and there is
    // no Date Completed. Its sums fit the rows below: 40 hours assigned are the 24 and 16 of the
    // two schedules, the fee of 150 has 100 paid in three payments, and of 275.50 restitution 100
    // has come in.
    insert(c, "Cases",
           {{"People ID", Value(1)},
            {"Docket Number", Value("2026-CRB-00417")},
            {"File Number", Value(26017)},
            {"Court Charge", Value(1)},
            {"Referred By", Value(1)},
            {"Hours Assigned", Value(40)},
            {"Date Referred", Value(day(2026, 1, 6))},
            {"Probation_Officer_ID", Value(1)},
            {"Registration Date", Value(day(2026, 1, 9))},
            {"Probation Type", Value("B")},
            {"Assigned Completion", Value(day(2026, 4, 30))},
            {"Interviewer", Value("DSMITH")},
            {"Case Type", Value("A")},
            {"Records Check Code", Value("C")},
            {"Completion Code", Value(0)},
            {"Total Fee", Value(db::Currency::fromDouble(150))},
            {"Total Restitution", Value(db::Currency::fromDouble(275.5))},
            {"Notes", Value(notes)}});
    // A finished case of the same client, so that the report has another case to list. It ended in
    // 2023, outside the February of the workbook.
    insert(c, "Cases",
           {{"People ID", Value(1)},
            {"Docket Number", Value("2023-TRC-1180")},
            {"Court Charge", Value(2)},
            {"Referred By", Value(1)},
            {"Date Referred", Value(day(2023, 5, 2))},
            {"Date Completed", Value(day(2023, 9, 14))},
            {"Completion Code", Value(1)}});
    // The first element spells out std::pair to give the list its type; the bare braces after it
    // are converted to the same pair.
    for (auto [d, amount] : {std::pair{day(2026, 1, 9), 50.0}, {day(2026, 2, 6), 25.0}, {day(2026, 3, 6), 25.0}})
        insert(c, "Payments Received",
               {{"Case ID", Value(1)}, {"Payment Date", Value(d)}, {"Payment Amount", Value(db::Currency::fromDouble(amount))}});
    insert(c, "Restitution Received",
           {{"Case ID", Value(1)},
            {"Date Received", Value(day(2026, 2, 6))},
            {"Amount Received", Value(db::Currency::fromDouble(100))}});
    insert(c, "Case Notice Dates",
           {{"Case ID", Value(1)}, {"Notice Type ID", Value(1)}, {"Date", Value(day(2026, 3, 2))}, {"Code", Value("M")}});
    insert(c, "Work Schedules",
           {{"Case ID", Value(1)},
            {"Agency ID", Value(1)},
            {"Date Starting", Value(day(2026, 1, 17))},
            {"Date Ending", Value(day(2026, 2, 28))},
            {"Time_Assigned", Value(24.0)},
            {"Completed", Value(true)},
            {"Supervisor", Value("Dana Whitfield")},
            {"Notes", Value("Saturdays 9-1 at the loading dock.\r\nBring closed-toe shoes.")}});
    // The schedule still running: no ending date and not completed, beside the finished one above.
    insert(c, "Work Schedules",
           {{"Case ID", Value(1)},
            {"Agency ID", Value(2)},
            {"Date Starting", Value(day(2026, 3, 7))},
            {"Time_Assigned", Value(16.0)},
            {"Completed", Value(false)}});
    // a few more jurisdictions with cases completed in February, for the workbook
    // (of another client: the report lists the client's other cases)
    insert(c, "Clients", {{"First Name", Value("Paul")}, {"Last Name", Value("Barnes")}});
    // Has to be read before the next insert, which would replace it with an ID from another table.
    const qint64 other = c.LastInsertId();
    const char* courts[] = {"Beavercreek Mayor's Court", "Fairborn Municipal Court", "Xenia Juvenile Court"};
    for (int j = 0; j < 3; ++j) {
        insert(c, "Jurisdictions",
               {{"Office Name", Value(courts[j])},
                {"Sort Name", Value(QString::fromLatin1(courts[j]).toUpper())},
                {"Contact's Title", Value("Clerk")},
                {"Contact's Name", Value(j == 1 ? "Tomas Okafor" : "Lynn Brandt")},
                {"Address Line 1", Value(QStringLiteral("%1 Main Street").arg(100 + j))},
                {"City", Value("Xenia")},
                {"State", Value("OH")},
                {"Postal Code", Value("45385")}});
        // The courts get 4, 7 and 10 cases, completed from February 1 to February 10 at the
        // latest. Referred By 2 + j skips jurisdiction 1, which was inserted further up. Every
        // third case from k = 0 on takes code 2, the failure: 2 of 4, 3 of 7 and 4 of 10, so the
        // success rates differ.
        for (int k = 0; k < 4 + 3 * j; ++k) {
            insert(c, "Cases",
                   {{"People ID", Value(other)},
                    {"Referred By", Value(2 + j)},
                    {"Completion Code", Value(1 + (k % 3 == 0))},
                    {"Date Completed", Value(day(2026, 2, 1 + k))}});
            // The argument is evaluated before this insert runs, so it is the ID of the case just
            // added; nothing may be inserted between the two.
            insert(c, "Work Schedules",
                   {{"Case ID", Value(c.LastInsertId())}, {"Total Hours", Value(8 + k)}, {"Completed", Value(true)}});
        }
    }
    insert(c, "Completion Codes", {{"Description", Value("Failed to Report")}, {"Failure", Value(true)}});
    // The open case was the first row put into Cases; this number has to change if another case is
    // inserted before it.
    return 1;
}

// Shows a workbook as LibreOffice prints it, page 1 as a PNG.
void workbookPicture(const QString& xlsx, const QString& png)
{
    // Serves as LibreOffice's user profile as well as the output folder. A profile of its own
    // keeps the conversion apart from a LibreOffice already running; both go when the function
    // returns.
    QTemporaryDir work;
    QProcess::execute(QStringLiteral("soffice"),
                      {QStringLiteral("-env:UserInstallation=file://") + work.path(), QStringLiteral("--headless"),
                       QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"), work.path(), xlsx});
    // LibreOffice names the PDF after the workbook with only the last suffix replaced: a.b.xlsx
    // becomes a.b.pdf.
    const QString pdf = work.path() + u'/' + QFileInfo(xlsx).completeBaseName() + QStringLiteral(".pdf");
    // pdftoppm adds ".png" to the name itself, so the four characters are cut off here, and `png`
    // must end in them. With -singlefile it writes just the first page and puts no page number in
    // the name.
    QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("90"),
                                                   QStringLiteral("-singlefile"), pdf, png.chopped(4)});
    std::printf("%s\n", qPrintable(png));
}

} // namespace

// Sets up locale, databases and clock first, then fills in the data, since the windows and the
// report work from these. Ends with 2 when there is no output folder to write to.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString out = shots::outputFolder(argc, argv, "statistics_screenshots");
    if (out.isEmpty())
        return 2;
    // Holds the databases and, further down, the workbook; it is deleted when main returns, so it
    // has to outlive every use of them.
    QTemporaryDir dir;
    // Names each table that fill() writes to, and Clients_Processed_Stats, which it leaves empty.
    shots::useFileDatabases(dir.path(), {"Parameters", "Jurisdictions", "Cases", "Completion Codes", "Work Schedules", "Clients",
                                         "Clients_Processed_Stats", "Payments Received", "Restitution Received",
                                         "Case Notice Dates", "Notice Types", "Agencies", "Court Charges", "Probation_Officers"});
    core::session().OrganizationName = QStringLiteral("Greene County Community Service Program");
    // A fixed time keeps the pictures the same from day to day. The data is laid around it: the
    // last payment is ten days old, the assigned completion of April 30 lies ahead and February is
    // over.
    platform::clock().fixNow(QDateTime(QDate(2026, 3, 16), QTime(14, 5)));
    const qint64 caseId = fill(core::session().MainConnectionString);

    {
        auto& w = ui::form<statistics::frmRptCVR026>();
        w.optThreshold[1]->setChecked(true);
        w.show();
        // as during a run
        w.lblPrompts[4]->setText(QStringLiteral("1874 possible case(s) for jurisdictions."));
        w.jurisdictionProgress.setVisible(true);
        w.caseProgress.setVisible(true);
        // No run takes place; the bars are set by hand to 5 of 12 jurisdictions and 120 of 310
        // cases.
        w.jurisdictionProgress.bar->setRange(0, 12);
        w.jurisdictionProgress.bar->setValue(5);
        // The range goes first: a progress bar ignores a value outside its range, and 120 lies
        // beyond the default maximum of 100.
        w.caseProgress.bar->setRange(0, 310);
        w.caseProgress.bar->setValue(120);
        shots::save(w, out + QStringLiteral("/jurisdiction-success.png"));
        w.hide();
    }
    {
        auto& w = ui::form<statistics::frmStatsWorksheets>();
        w.show();
        shots::save(w, out + QStringLiteral("/processing-stats.png"));
        w.hide();
    }
    {
        auto& w = ui::form<statistics::frmCaseDetailList>();
        // The same four titles are given to the printed report below; name and docket number are
        // typed to match the case in fill() and must be changed along with it.
        w.TitleLine1 = core::session().OrganizationName;
        w.TitleLine2 = QStringLiteral("Case Detail Report");
        w.TitleLine3 = QStringLiteral("Marguerite A Delacroix-Whitfield");
        w.TitleLine4 = QStringLiteral("Docket Number 2026-CRB-00417");
        w.show();
        w.activateWindow();
        // Activation is only requested by the call above; handling the waiting events lets it and
        // the painting arrive before the picture is taken.
        QApplication::processEvents();
        shots::save(w, out + QStringLiteral("/case-detail-list.png"));
        w.hide();
    }
    // the report of the case, printed to a PDF file
    const QString pdf = out + QStringLiteral("/case-detail-report.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    statistics::CaseDetailRequest request;
    request.caseId = std::int32_t(caseId);
    request.titles = {core::session().OrganizationName, QStringLiteral("Case Detail Report"),
                      QStringLiteral("Marguerite A Delacroix-Whitfield"), QStringLiteral("Docket Number 2026-CRB-00417")};
    // The report calls this to get its document. The printer is captured by reference and so has
    // to live until the printing is done.
    statistics::PrintCaseDetailReport(request, [&printer] {
        auto sink = std::make_unique<core::PaintedPrintout>(printer);
        statistics::PrintDocument d;
        // Read before the move on the next line, which leaves `sink` null.
        d.printable = sink->printableSize();
        d.sink = std::move(sink);
        return d;
    });
    std::printf("%s\n", qPrintable(pdf));
    // The last argument is only a prefix: pdftoppm appends the page number and ".png", giving
    // -1.png and -2.png for a report of two pages.
    QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), pdf,
                                                   out + QStringLiteral("/case-detail-report")});

    // the jurisdiction success workbook of February, as the spreadsheet program shows it
    if (qEnvironmentVariableIsSet("CORVANE_SHOT_WORKBOOK")) {
        QString book;
        // Instead of starting a spreadsheet program, the opener notes the workbook's path and
        // reports success. If it is not called, `book` stays empty and no picture is made.
        ui::setDesktopOpener([&book](const QUrl& url) {
            book = url.toLocalFile();
            return true;
        });
        // Set before the workbook is built, so that its file lands in the temporary folder and not
        // among the user's own data.
        qputenv("XDG_DATA_HOME", dir.path().toUtf8());
        statistics::SuccessCriteria criteria;
        // Covers all the February cases of fill(), the latest of which was completed on the 10th.
        criteria.start = QDate(2026, 2, 1);
        criteria.end = QDate(2026, 2, 28);
        statistics::BuildJurisdictionSuccessWorkbook(criteria, {});
        if (!book.isEmpty())
            workbookPicture(book, out + QStringLiteral("/jurisdiction-success-workbook.png"));
    }
    // Lets go of the database connections while the temporary folder still exists; its destructor
    // deletes the files on return.
    platform::AppContext::instance().reset();
    return 0;
}
