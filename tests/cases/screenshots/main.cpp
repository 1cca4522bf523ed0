// Screenshots of the case windows with data, taken offscreen:
//   cases_screenshots <output folder>
// Writes case-list.png (a name search), case-window.png (a case on its Dates
// page), case-window-payments.png, case-window-schedules.png and
// case-window-notes.png (its Fee Payments, Work Schedules and Notes pages)
// and notice-date.png (the notice-date dialog on one of its dates).
#include "cases/CaseWindows.h"
#include "cases/frmCaseCodesMaint.h"
#include "cases/frmCaseList.h"
#include "cases/frmCaseMaint.h"
#include "core/Session.h"
#include "platform/base/AppContext.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FormRegistry.h"
#include "schema/Schema.h"
#include "support/Screenshots.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

using db::Value;
using shots::at;
using shots::insert;

// The parse result is dereferenced directly, so amount must be text that parses, such as "75".
Value money(const char* amount) { return Value(*db::Currency::parse(QString::fromLatin1(amount))); }

// Fills an empty database with rows that refer to each other by ID. These IDs are simply the order
// of insertion in each table, so a row added in the middle of a group shifts the ones after it and
// the references written below as plain numbers. Case 1 gets the payments, notices, schedules and
// notes, since it is the case shown in the case window.
void fill(const QString& main)
{
    db::Connection c;
    c.Open(main);
    // The settings row is given ID 1 explicitly, because the UPDATE below addresses it by that ID.
    c.InsertWithId(QStringLiteral("Parameters"), 1);
    c.Execute(QStringLiteral("UPDATE [Parameters] SET [Use File Number] = TRUE, Use_Waiting_List = TRUE WHERE ID = 1"));
    // The cases below refer to these types by code, so each letter in types[] must appear here.
    for (auto [code, d] : {std::pair{"C", "Community Service"}, {"J", "Juvenile Diversion"}, {"D", "DWI Program"}})
        insert(c, "Case Types", {{"Code", Value(code)}, {"Description", Value(d)}});
    for (const char* d : {"Successful", "Failed to Complete"})
        insert(c, "Completion Codes", {{"Description", Value(d)}});
    // The two charges become 1 and 2, which the cases take in turn through 1 + i % 2.
    insert(c, "Court Charges", {{"Description", Value("Driving While Intoxicated")}});
    insert(c, "Court Charges", {{"Description", Value("Petty Theft")}});
    insert(c, "Jurisdictions", {{"Contact's Name", Value("Judge Harmon")}, {"Office Name", Value("Municipal Court")},
                                {"Active", Value(true)}});
    insert(c, "Probation_Officers", {{"Last_Name", Value("Rivera")}, {"First_Name", Value("Ana")},
                                     {"Organization", Value("County Probation")}, {"Inactive", Value(false)}});
    insert(c, "Office_Locations", {{"Location_Name", Value("Main Office")}});
    insert(c, "Case_Classifications", {{"Description", Value("Standard")}});
    insert(c, "Sentencing Types", {{"Description", Value("Sentence")}});
    // The two notice dates of case 1 use these types as 1 and 2, in this order.
    insert(c, "Notice Types", {{"Prompt", Value("Reminder")}});
    insert(c, "Notice Types", {{"Prompt", Value("Final Notice")}});
    // The agencies become 1 to 3, the numbers used in the agency column of schedules[].
    for (const char* agency : {"Riverside Food Pantry", "Habitat Build Site", "City Parks Department"})
        insert(c, "Agencies", {{"Name", Value(agency)}});

    // Every last name starts with "Ell", so the name search in main finds all five clients and the
    // list picture is well filled.
    const std::pair<const char*, const char*> people[] = {
        {"Jordan", "Ellis"}, {"Maria", "Ellison"}, {"Tom", "Elliott"}, {"Sara", "Ellis"}, {"Kevin", "Ellsworth"}};
    for (auto [first, last] : people)
        insert(c, "Clients", {{"First Name", Value(first)},
                              {"Last Name", Value(last)},
                              {"Address Line 1", Value("418 Maple Avenue")},
                              {"City", Value("Dayton")},
                              {"State", Value("OH")},
                              {"Postal Code", Value("45402")},
                              {"Archived", Value(false)}});
    // Both this array and types[] are read by the loop index, so each needs as many entries as the
    // loop has turns.
    const char* dockets[] = {"26-CR-0212", "25-TR-1187", "26-CR-0330", "24-JV-0042", "26-TR-0577", "25-CR-0901"};
    const char* types[] = {"C", "D", "C", "J", "C", "D"};
    // i % 5 + 1 gives clients 1 to 5 and then 1 again, so the first client has two cases. File
    // numbers run from 3104 in steps of 7 up to 3139. The completion month is 6 + i, which reaches
    // November at i = 5 and would pass December from i = 7 on. Even cases have a fee of 150 with
    // 90 due, odd ones 75 with all of it due.
    for (int i = 0; i < 6; ++i)
        insert(c, "Cases", {{"People ID", Value(i % 5 + 1)},
                            {"Case Type", Value(types[i])},
                            {"Docket Number", Value(dockets[i])},
                            {"File Number", Value(3104 + 7 * i)},
                            {"Hours Assigned", Value(24 + 8 * i)},
                            {"Date Referred", Value(at(2026, 1 + i, 3))},
                            {"Registration Date", Value(at(2026, 1 + i, 10))},
                            {"Assigned Completion", Value(at(2026, 6 + i, 1))},
                            {"Availability", Value(i % 2 ? "Weekdays" : "Weekends")},
                            {"Total Fee", money(i % 2 ? "75" : "150")},
                            {"Fee Balance Due", money(i % 2 ? "75" : "90")},
                            {"Total Restitution", money(i == 0 ? "250" : "0")},
                            {"Restitution Balance Due", money(i == 0 ? "250" : "0")},
                            {"Jail Time", Value(0)},
                            {"Court Charge", Value(1 + i % 2)},
                            {"Referred By", Value(1)},
                            {"Records Check Code", Value("N")},
                            {"Classification_ID", Value(1)},
                            {"Office_Location_ID", Value(1)},
                            {"Probation_Officer_ID", Value(1)},
                            {"Sentencing Type ID", Value(1)},
                            {"Release_To_Counsel", Value(false)},
                            {"Alert_Message", Value(i == 0 ? "Call the officer before any change of agency." : "")},
                            {"Date Created", Value(at(2026, 1 + i, 3, 10, 40))},
                            {"Created By", Value("DSMITH")}});
    // The payment of 60 accounts for case 1's balance: 150 less 60 leaves the 90 stored with the
    // case. Nothing here calculates that, so the amounts have to be changed together.
    insert(c, "Payments Received", {{"Case ID", Value(1)}, {"Payment Amount", money("60")}, {"Payment Date", Value(at(2026, 2, 2))},
                                    {"Receipt Number", Value(1041)}, {"Description", Value("Program fee")},
                                    {"Created By", Value("DSMITH")}, {"Date Created", Value(at(2026, 2, 2, 9, 12))}});
    // This is the first notice date and so has ID 1, the one main opens in the dialog; its notes
    // give that picture some text.
    insert(c, "Case Notice Dates", {{"Case ID", Value(1)}, {"Notice Type ID", Value(1)}, {"Date", Value(at(2026, 3, 15))},
                                    {"Code", Value("R")}, {"Notes", Value("Mailed to the home address")},
                                    {"Created By", Value("DSMITH")}, {"Date Created", Value(at(2026, 3, 1, 11, 3))}});
    insert(c, "Case Notice Dates", {{"Case ID", Value(1)}, {"Notice Type ID", Value(2)}, {"Date", Value(at(2026, 5, 20))},
                                    {"Code", Value("F")}, {"Created By", Value("JLOPEZ")},
                                    {"Date Created", Value(at(2026, 3, 2, 15, 40))}});
    // One row of the table below: hours and minutes form a single length of work, while month and
    // day give a date in 2026 used as both start and end.
    struct Schedule {
        int agency;
        const char* supervisor;
        bool completed;
        int hours, minutes, month, day;
        const char* weekday;
        const char* notes;
    };
    // The weekday is written out and not worked out from the date, so it must be kept in step; all
    // four dates are Saturdays. The two completed rows lie before the fixed date of March 9, 2026
    // set in main and the two open ones after it, so the picture shows past and coming work that
    // agrees with its clock.
    const Schedule schedules[] = {
        {1, "L. Grant", true, 8, 0, 2, 7, "Saturday", "Sorting donations"},
        {2, "M. Ortiz", true, 6, 30, 2, 14, "Saturday", ""},
        {3, "P. Novak", false, 8, 0, 3, 14, "Saturday", "Bring work boots"},
        {1, "L. Grant", false, 4, 15, 3, 21, "Saturday", ""},
    };
    // Numbers the schedules 1 to 4 in the order of the array, through the increment inside the
    // insert.
    int occurrence = 1;
    for (const Schedule& w : schedules)
        insert(c, "Work Schedules",
               {{"Case ID", Value(1)},
                {"Agency ID", Value(w.agency)},
                {"Supervisor", Value(w.supervisor)},
                {"Completed", Value(w.completed)},
                {"Total Hours", Value(w.hours)},
                {"Total_Minutes", Value(w.minutes)},
                {"Date Starting", Value(at(2026, w.month, w.day))},
                {"Date Ending", Value(at(2026, w.month, w.day))},
                {"Starting Time", Value("8:00 AM")},
                {"Ending Time", Value("4:00 PM")},
                {"Occurance", Value(occurrence++)},
                {"Day", Value(w.weekday)},
                {"Notes", Value(w.notes)},
                {"Created By", Value("DSMITH")},
                {"Date Created", Value(at(2026, 2, 1, 10, 5))}});
    // The notes are stored as rich text, with \par starting a new paragraph. They are passed as a
    // parameter, so backslashes and braces need no quoting for SQL, only for the C++ literal.
    c.Execute(
        QStringLiteral("UPDATE Cases SET Notes = ? WHERE ID = 1"),
        {Value(QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Called the client about the March schedule. "
                              "3/2/2026 10:14:05 AM DSMITH \\par Agreed to bring the receipt for the February payment.}"))});
}

} // namespace

int main(int argc, char** argv)
{
    // Has to be set before QApplication is constructed, since Qt picks its platform plugin there;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Fixes the default locale, so that Qt's formatting does not follow the settings of the
    // machine that takes the pictures.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString out = shots::outputFolder(argc, argv, "cases_screenshots");
    // Without an output folder the program stops with exit code 2 before any database is made.
    if (out.isEmpty())
        return 2;
    // Holds the database and is deleted with its contents when main returns, so a run leaves only
    // the pictures behind.
    QTemporaryDir dir;
    auto& s = core::session();
    // Only the tables listed here are asked for, so a table that fill or one of the windows starts
    // to use has to be added to the list.
    s.MainConnectionString = shots::makeDatabase(
        dir.filePath(QStringLiteral("CV.MDB")),
        {"Parameters", "Clients", "Cases", "Case Types", "Completion Codes", "Court Charges", "Jurisdictions",
         "Probation_Officers", "Office_Locations", "Case_Classifications", "Sentencing Types", "Notice Types",
         "Case Notice Dates", "Case_Document_Log", "Case_Document_Types", "Payments Received", "Restitution Received",
         "Restitution Orders", "Restitution Types", "Work Schedules", "Agencies", "CV_Lock_Queue"},
        schema::Database::Main);
    s.DataFolder = dir.path() + u'/';
    s.setDialect(true);
    // The same name as in most of the Created By values, so the pictures look like the work of the
    // user who is signed in.
    s.CurrentUserName = QStringLiteral("DSMITH");
    s.CurrentWorkstationName = QStringLiteral("FRONT-DESK");
    s.IsAdministrator = true;
    // The data goes in before the first window is opened, as the windows read it when they are
    // activated.
    fill(s.MainConnectionString);
    // With the clock fixed, anything the windows derive from the current time comes out the same
    // in every run.
    platform::clock().fixNow(at(2026, 3, 9, 9, 41));
    cases::RegisterCaseWindows();

    auto& list = ui::form<cases::frmCaseList>();
    list.show();
    list.Form_Activate();
    list.Text1->setText(QStringLiteral("Ell"));
    // The search is started by a direct call once the text is set, so the list is loaded before a
    // row is selected and the picture taken.
    list.LoadCaseList();
    // Grid rows count from 0, so this selects the second case.
    list.grdCases->setRow(1);
    shots::save(list, out + QStringLiteral("/case-list.png"));

    auto& w = ui::form<cases::frmCaseMaint>();
    // Client 1 is the right parent because fill gives case 1 to the first client; the two IDs have
    // to agree.
    w.setOpenRequest(core::OpenRequest::record(1).with(core::Parent::ClientID, 1));
    w.show();
    w.Form_Activate();
    w.controls().grdNotices->setRow(0);
    shots::save(w, out + QStringLiteral("/case-window.png"));
    w.controls().SSIndexTab1->setCurrentIndex(cases::CaseTabControls::FeePayments);
    // The window is activated again after each change of page and before the picture, so that the
    // page is shown with its data.
    w.Form_Activate();
    shots::save(w, out + QStringLiteral("/case-window-payments.png"));
    w.controls().SSIndexTab1->setCurrentIndex(cases::CaseTabControls::WorkSchedules);
    w.Form_Activate();
    w.controls().grdWorkSchedule->setRow(2);
    shots::save(w, out + QStringLiteral("/case-window-schedules.png"));
    w.controls().SSIndexTab1->setCurrentIndex(cases::CaseTabControls::Notes);
    w.Form_Activate();
    shots::save(w, out + QStringLiteral("/case-window-notes.png"));
    // Closes and unloads the window, so the reference w must not be used after this.
    w.CancelButton_Click();
    // The extra pictures of every page are taken only when the arguments ask for them.
    if (shots::everyTab(argc, argv)) {
        // The long names are written after the standard pictures of the list and case window,
        // which therefore show the ordinary ones. The window opened next reads the changed client.
        shots::giveClientLongNames(s.MainConnectionString);
        auto& w = ui::form<cases::frmCaseMaint>(); // made anew: the window above was unloaded
        w.setOpenRequest(core::OpenRequest::record(1).with(core::Parent::ClientID, 1));
        w.show();
        w.Form_Activate();
        w.resize(1280, 800);
        // The callback activates the window again for the pages that saveEveryTab goes through, as
        // is done by hand for the single pictures above.
        shots::saveEveryTab(w, *w.controls().SSIndexTab1, out, QStringLiteral("case-window"), [&w] { w.Form_Activate(); });
        w.CancelButton_Click();
    }

    auto& notice = ui::form<cases::frmCaseCodesMaint>();
    // Record 1 is the first notice date inserted by fill, and its case is 1, which is passed as
    // the parent.
    notice.setOpenRequest(core::OpenRequest::record(1).with(core::Parent::CaseID, 1));
    notice.show();
    notice.Form_Activate();
    shots::save(notice, out + QStringLiteral("/notice-date.png"));
    notice.CancelButton_Click();
    // The list stayed open behind the other windows and is the last to go, before the application
    // state is reset.
    list.unload();

    // Done while dir still exists, so the state that refers to the database is dropped before its
    // folder is deleted.
    platform::AppContext::instance().reset();
    return 0;
}
