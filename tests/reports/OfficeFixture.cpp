/*
 * Builds one small, fully known office before each test, then runs report requests against it and
 * reads the printed texts back. SetUp creates the tables and fills them through insert(); a test
 * passes its request to run() and the resulting document to texts(). The rows refer to one another
 * by ID, and the orders, totals and counts that tests expect rest on them, so a changed or added
 * row can alter the result of several tests.
 */
#include "OfficeFixture.h"

#include "platform/report/Render.h"
#include "platform/report/Report.h"
#include "reports/RequestedReport.h"
#include "support/BuildPaths.h"
#include "support/InsertRow.h"

#include <QBuffer>
#include <QImage>

// The order matters: the base class first, then environment, clock and session, then the tables,
// and only then the rows that go into them.
void OfficeTest::SetUp()
{
    SessionDbTest::SetUp();
    qputenv("CORVANE_SHARE_DIR", testenv::buildPath(CORVANE_SHARE_DIR).toUtf8());
    // Freezes the time at 10:00 on 4 March 2026, so that whatever depends on this clock gives the
    // same result on every run.
    platform::clock().fixNow(QDateTime(QDate(2026, 3, 4), QTime(10, 0)));
    core::session().OrganizationName = QStringLiteral("Acme Community Service");
    testenv::createTables(connectionString(), schema::databaseAt(schema::Database::Main, schema::Current));
    insert("Parameters",
           {"ID", "Licensee", "Address Line 1", "Address Line 2", "Contact Phone", "Officer Title", "Officer Name",
            "Use File Number"},
           {1, "Acme Community Service", "12 Main St", "Springfield", "555-0100", "Director", "Pat Lee", true});
    insert("Jurisdiction Types", {"ID", "Description"}, {1, "Court"});
    insert("Jurisdictions", {"ID", "Office Name", "Sort Name", "Type", "Active", "Contact's Title", "Contact's Name"},
           {1, "County Court", "County Court", 1, true, "Judge", "Ann Law"});
    insert("Jurisdictions", {"ID", "Office Name", "Sort Name", "Type", "Active", "Contact's Title", "Contact's Name"},
           {2, "City Court", "City Court", 1, false, db::Value(), "Bob Roe"});
    const QStringList client = {"ID", "Last Name", "First Name", "Address Line 1", "City", "State", "Postal Code",
                                "Home Phone Number", "Photograph"};
    // The three clients cover the ways a name can be stored: both parts, last name only, first
    // name only. They print as "O'Brien, Pat", "Smith" and ", Jo". Only the first has a
    // photograph.
    insert("Clients", client, {1, "O'Brien", "Pat", "1 Elm St", "Springfield", "IL", "62701", "555-1111", photoPng()});
    insert("Clients", client, {2, "Smith", db::Value(), "2 Oak St", "Springfield", "IL", "62702", "555-2222", db::Value()});
    insert("Clients", client, {3, db::Value(), "Jo", "3 Ash St", "Shelbyville", "IL", "62565", db::Value(), db::Value()});
    insert("Court Charges", {"ID", "Description"}, {1, "Petty theft"});
    insert("Completion Codes", {"ID", "Description"}, {1, "Completed"});
    const QStringList theCase = {"ID", "People ID", "Case Type", "Court Charge", "Referred By", "Completion Code",
                                 "Docket Number", "File Number", "Hours Assigned", "Date Referred", "Assigned Completion"};
    insert("Cases", theCase, {10, 1, "A", 1, 1, 0, "2004-117", 77, 40, QDate(2024, 1, 5), QDate(2024, 6, 30)});
    insert("Cases", theCase, {11, 2, "A", 1, 2, 1, "D-2", 0, db::Value(), QDate(2024, 2, 1), QDate(2024, 9, 30)});
    // Case 12 has gaps where the others have links: no court charge, no docket number, and a
    // referring jurisdiction 99 that does not exist. A report that insisted on those matches would
    // lose the case, yet R2 must list it.
    insert("Cases", theCase, {12, 3, "B", db::Value(), 99, 0, db::Value(), db::Value(), 0, QDate(2024, 3, 1), db::Value()});
    const QStringList agency = {"ID", "Name", "Sort Name", "Address Line 1", "City", "State", "Postal Code", "Phone Number",
                                "Contact Name", "E_Mail", "Work_Schedule_Destination", "Open_On_Monday",
                                "Monday_Start_Time", "Monday_End_Time", "Directions"};
    // Monday's hours are times held on 30 December 1899, day zero of OLE dates, so only the time
    // part has meaning: 8:00 to 16:30.
    insert("Agencies", agency,
           {1, "Food Bank", "Food Bank", "5 Dock Rd", "Springfield", "IL", "62703", "555-3333", "Dee Cook", "fb@example.org",
            1, true, QDateTime(QDate(1899, 12, 30), QTime(8, 0)), QDateTime(QDate(1899, 12, 30), QTime(16, 30)),
            "Take Route 4 north."});
    insert("Agencies", agency,
           {2, "Parks", "Parks", "9 Park Ave", "Springfield", "IL", "62704", "555-4444", db::Value(), db::Value(), 2, false,
            db::Value(), db::Value(), db::Value()});
    insert("Agencies", agency,
           {3, "Library", "Library", db::Value(), "Shelbyville", "IL", "62565", db::Value(), db::Value(), db::Value(),
            db::Value(), false, db::Value(), db::Value(), db::Value()});
    const QStringList schedule = {"ID", "Case ID", "Client ID", "Agency ID", "Supervisor", "Day", "Starting Time",
                                  "Ending Time", "Date Starting", "Date Ending", "Total Hours", "Completed",
                                  "Time_Assigned", "Time_Completed", "Date_Completed"};
    // Open and completed schedules are spread over the agencies: 100 is open at agency 1, 101
    // completed and 102 open at agency 2, 103 completed at agency 3. Only agency 2 has both kinds,
    // which is why the tests of the schedule options use it.
    insert("Work Schedules", schedule,
           {100, 10, 1, 1, "Sam Hill", "Monday", "8:00 AM", "12:00 PM", QDate(2024, 2, 5), QDate(2024, 3, 1), 20, false,
            20.0, 12.5, QDate(2024, 3, 1)});
    insert("Work Schedules", schedule,
           {101, 10, 1, 2, "Lou Park", "Saturday", "9:00 AM", "3:00 PM", QDate(2024, 3, 9), QDate(2024, 4, 2), 30, true,
            30.0, 30.0, QDate(2024, 4, 2)});
    insert("Work Schedules", schedule,
           {102, 11, 2, 2, db::Value(), "Tuesday", "1:00 PM", "5:00 PM", QDate(2024, 2, 6), db::Value(), 10, false, 10.0,
            db::Value(), db::Value()});
    insert("Work Schedules", schedule,
           {103, 12, 3, 3, db::Value(), "Friday", "9:00 AM", "1:00 PM", QDate(2024, 3, 8), QDate(2024, 3, 29), 8, true, 8.0,
            8.0, QDate(2024, 3, 29)});
    insert("Notice Types", {"ID", "Name"}, {1, "Reminder"});
    insert("Notice Types", {"ID", "Name"}, {2, "Warning"});
    const QStringList notice = {"ID", "Client ID", "Notice Type ID", "Notice Date", "Docket Number", "Name", "Sort Name",
                                "Referred By", "Date Sent", "Hours_Remaining", "Fee Balance Due"};
    // Currency units are ten-thousandths, so 250000 is 25.00. The two notices after this one store
    // a zero balance and a null one.
    insert("Mail Merge Notices", notice,
           {1, 1, 2, QDate(2026, 3, 2), "2004-117", "Pat O'Brien", "O'Brien, Pat", "County Court", QDate(2026, 3, 3), 27.5,
            db::Currency::fromUnits(250000)});
    insert("Mail Merge Notices", notice,
           {2, 2, 1, QDate(2026, 3, 2), "D-2", "Smith", "Smith", "City Court", db::Value(), 10.0, db::Currency()});
    insert("Mail Merge Notices", notice,
           {3, 3, 1, QDate(2026, 3, 4), db::Value(), "Jo", "Jo", db::Value(), db::Value(), 0.0, db::Value()});
    insert("Case Notice Dates", {"ID", "Case ID", "Notice Type ID", "Code", "Date", "Notes"},
           {1, 10, 1, "R", QDate(2024, 4, 1), "first reminder"});
    insert("Case Notice Dates", {"ID", "Case ID", "Notice Type ID", "Code", "Date", "Notes"},
           {2, 10, 2, "W", QDate(2024, 5, 1), db::Value()});
    const QStringList receipt = {"ID", "Date", "Payment Type", "User", "Amount"};
    // The receipts of March 7 are 10.00 and 5.25 for ANN and 2.00 for O'BRIEN. The fourth, 99.00,
    // is a day later and falls outside a report on the 7th.
    insert("Daily Receipts", receipt, {1, QDate(2024, 3, 7), "A", "ANN", db::Currency::fromUnits(100000)});
    insert("Daily Receipts", receipt, {2, QDate(2024, 3, 7), "B", "ANN", db::Currency::fromUnits(52500)});
    insert("Daily Receipts", receipt, {3, QDate(2024, 3, 7), "A", "O'BRIEN", db::Currency::fromUnits(20000)});
    insert("Daily Receipts", receipt, {4, QDate(2024, 3, 8), "A", "ANN", db::Currency::fromUnits(990000)});
    const QStringList officer = {"ID", "Title", "First_Name", "Last_Name", "Post_Title", "Organization", "Phone_Number",
                                 "Inactive"};
    insert("Probation_Officers", officer, {1, "Ms.", "Kim", "Young", "Officer", "State Probation", "555-5555", false});
    insert("Probation_Officers", officer, {2, db::Value(), "Al", "Brown", db::Value(), "County", db::Value(), true});
    insert("Case Types", {"ID", "Code", "Description"}, {1, "A", "Adult"});
    // The agency hours report is asked for by this description, while the hours themselves are
    // stored under code B.
    insert("Case Types", {"ID", "Code", "Description"}, {2, "B", "Juvenile"});
}

void OfficeTest::TearDown()
{
    qunsetenv("CORVANE_SHARE_DIR");
    SessionDbTest::TearDown();
}

// The values are passed apart from the statement, as parameters, so a name like O'Brien needs no
// escaping. There must be one value for each column.
void OfficeTest::insert(const char* table, const QStringList& columns, const db::Params& values)
{
    exec(testenv::insertStatement(QLatin1String(table), columns), values);
}

// The title lines are worked out first, from the request and the organisation name the session
// holds at the time of the call, and then go into opening the report together with the request.
std::shared_ptr<report::Document> OfficeTest::run(const reports::ReportRequest& r)
{
    return reports::OpenRequestedReport(r, reports::FillTitleLinesFromProperties(r, core::session().OrganizationName), false)
        ->Run();
}

// Pages are appended in order, so a text's position reflects print order. A text that recurs on
// several pages is listed once for each, which matters to tests that count. A document without
// pages gives an empty list.
QStringList OfficeTest::texts(const report::Document& doc)
{
    QStringList out;
    for (int p = 0; p < doc.pageCount(); ++p)
        out << report::pageTexts(doc, p);
    return out;
}

// Encodes a plain blue image of 30 by 36 pixels in memory, so the photograph column holds real PNG
// data without a file on disk.
QByteArray OfficeTest::photoPng()
{
    QImage img(30, 36, QImage::Format_RGB32);
    img.fill(QColor(0, 0, 255));
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}
