// Screenshots of the code-table windows with data, taken offscreen:
//   codetables_screenshots <output folder>
// Writes a list and a detail picture of every code table:
// completion-code-list.png, sentencing-type-window.png, case-type-window.png
// (a case type with its cases) and the others named in main().
#include "codetables/CodeEntryWindow.h"
#include "codetables/CodeTableLists.h"
#include "codetables/frmCaseDocumentTypeMaint.h"
#include "codetables/frmCaseTypeMaint.h"
#include "codetables/frmClientTypeMaint.h"
#include "codetables/frmNoticeMaint.h"
#include "core/Session.h"
#include "platform/base/AppContext.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FormRegistry.h"
#include "schema/Schema.h"
#include "support/Screenshots.h"

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>

#include <tuple>

namespace {

using db::Value;
using shots::at;
using shots::insert;

// Fills the database at path main through its own connection, which closes when the function
// returns. Insertion order matters: main() opens detail windows by record number, and the cases
// refer to clients and officers by number. Both expect a new table to number its rows from 1, so
// add new rows at the end of a group.
void fill(const QString& main)
{
    db::Connection c;
    c.Open(main);
    // The rows below are filled by position, so a field added or moved here must be moved in each
    // of them too. An empty notes string is stored as empty text, not as null.
    struct Code {
        const char* description;
        bool failure;
        const char* notes;
    };
    // Failed To Report must stay second, because main() opens completion code 2 for the detail
    // picture and that row has both the failure flag and a note.
    const Code codes[] = {
        {"Completed", false, "Every hour worked and every fee paid."},
        {"Failed To Report", true, "Returned to the court."},
        {"New Offense", true, ""},
        {"Transferred", false, "Moved to another county's program."},
        {"Waived By Court", false, ""},
    };
    for (const Code& code : codes)
        insert(c, "Completion Codes",
               {{"Description", Value(code.description)},
                {"Failure", Value(code.failure)},
                {"Notes", Value(code.notes)},
                {"Date Created", Value(at(2024, 1, 8, 9, 0))},
                {"Created By", Value("ADMIN")}});
    // Restitution Only is the second row and so the one shown by the sentencing type window, which
    // is opened with record 2.
    for (const char* type : {"Community Service", "Restitution Only", "Jail Alternative"})
        insert(c, "Sentencing Types",
               {{"Description", Value(type)},
                {"Notes", Value("Ordered at sentencing.")},
                {"Date Created", Value(at(2024, 1, 8, 9, 30))},
                {"Created By", Value("ADMIN")},
                {"Last Updated", Value(at(2026, 2, 17, 14, 2))},
                {"Updated By", Value("DSMITH")}});

    // The ID is given outright here, unlike in the other tables, where it is left to the database.
    insert(c, "Parameters", {{"ID", Value(1)}, {"Use File Number", Value(true)}});
    // Inserted before the other case types so that it becomes record 1, the one main() opens. Its
    // code A is what each case below carries, so this is the type that has cases to show. The last
    // assigned number, 2417, lies above the highest file number used below, 2414.
    insert(c, "Case Types",
           {{"Code", Value("A")},
            {"Description", Value("Adult Misdemeanor")},
            {"Verify Docket Number", Value(true)},
            {"Auto_Assign_File_Number", Value(true)},
            {"Last_File_Number_Assigned", Value(2417)},
            {"Notes", Value("Municipal and county courts.")},
            {"Date Created", Value(at(2024, 1, 8, 9, 0))},
            {"Created By", Value("ADMIN")},
            {"Last Updated", Value(at(2026, 2, 17, 14, 2))},
            {"Updated By", Value("DSMITH")}});
    // The two officers are referred to as 1 and 2 in the people table, in this order.
    insert(c, "Probation_Officers", {{"Title", Value("Ms.")}, {"First_Name", Value("Rosa")}, {"Last_Name", Value("Delgado")}});
    insert(c, "Probation_Officers", {{"Title", Value("Mr.")}, {"First_Name", Value("Tom")}, {"Last_Name", Value("Okafor")}});
    struct Person {
        const char* last;
        const char* first;
        const char* docket;
        // Also feeds the house number and the end of the phone number, so keep it at two digits:
        // 40 gives 0140 as the last phone group, while 8 would leave it a digit short.
        int hours;
        // Position of the officer in the two inserts above, or 0 for a case with no officer.
        int officer;
    };
    const Person people[] = {{"Brennan", "Amy", "24CRB01733", 40, 1},
                             {"Chen", "Lee", "25CRB00412", 24, 2},
                             {"O'Hara", "Marcus", "25TRC02290", 16, 1},
                             {"Whitfield", "Dana", "25CRB01018", 60, 0},
                             {"Delacroix", "Jean", "26CRB00077", 32, 2}};
    // One counter drives the client link, the file number and the referral day, and it moves on
    // once per person.
    int file = 2410;
    for (const Person& p : people) {
        // The address varies with the hours so that the rows differ: 40 hours gives house number
        // 100 + 17 * 40 = 780, and 24 hours gives 508.
        insert(c, "Clients",
               {{"Last Name", Value(p.last)},
                {"First Name", Value(p.first)},
                {"Type", Value("P")},
                {"Address Line 1", Value(QStringLiteral("%1 Old Springfield Pike").arg(100 + 17 * p.hours))},
                {"City", Value("Yellow Springs")},
                {"State", Value("OH")},
                {"Postal Code", Value("45387")},
                {"Home Phone Number", Value(QStringLiteral("(937) 555-01%1").arg(p.hours))}});
        insert(c, "Cases",
               {{"People ID", Value(file - 2409)},
                {"Case Type", Value("A")},
                {"Docket Number", Value(p.docket)},
                {"File Number", Value(file++)},
                {"Hours Assigned", Value(p.hours)},
                {"Completion Code", Value(0)},
                {"Date Referred", Value(at(2026, 1, 5 + file % 20))},
                {"Total Fee", Value(db::Currency::fromDouble(150))},
                {"Probation_Officer_ID", p.officer ? Value(p.officer) : Value()}});
    }
    // the other code tables, a few realistic rows each
    const QDateTime created = at(2024, 1, 8, 9, 0);
    const QDateTime updated = at(2026, 2, 17, 14, 2);
    // Serves only tables whose audit columns are spelled with underscores, such as Created_By.
    // Tables that use spaces or other column names have their own loops below. The connection and
    // both dates are captured by reference, so the lambda must not outlive this function.
    auto listRows = [&](const char* table, std::initializer_list<std::pair<const char*, const char*>> rows) {
        for (const auto& [description, notes] : rows)
            insert(c, table,
                   {{"Description", Value(description)},
                    {"Notes", Value(notes)},
                    {"Created_By", Value("ADMIN")},
                    {"Date_Created", Value(created)},
                    {"Updated_By", Value("DSMITH")},
                    {"Last_Updated", Value(updated)}});
    };
    // The fifth row, with the longest description, is the one opened in the detail window.
    listRows("Case_Classifications", {{"None", "Built in."},
                                      {"Felony", "Referred after a felony plea agreement."},
                                      {"Misdemeanor", ""},
                                      {"Traffic Violation", "Includes driving under suspension."},
                                      {"Juvenile Diversion Referral", "Youth court and school district referrals."}});
    // Row 5 is opened in the detail window and is the only one here with a note, so keep the two
    // together.
    listRows("Ethnicities", {{"Unknown", ""},
                             {"No Response", ""},
                             {"Other", ""},
                             {"African-American", ""},
                             {"Asian Or Pacific Islander", "As reported by the client at intake."},
                             {"Caucasian", ""},
                             {"Hispanic", ""}});
    listRows("Payment_Types", {{"Cash", ""},
                               {"Money Order", "Made out to the program, not to the court."},
                               {"Cashier Check", ""},
                               {"Credit Card", "Card payments over the phone need a supervisor."},
                               {"Fee Waived", "By order of the sentencing judge only."}});
    // Only the first element names its type. The loop deduces the element type from it and the
    // remaining braces convert to that, so the first one cannot be shortened like the others.
    for (const auto& [description, notes] : {std::pair<const char*, const char*>{"Restitution, Miscellaneous", "Built in."},
                                             {"Victim Compensation Fund", "Paid on to the state fund each month."},
                                             {"Property Damage, Private Owner", "Cheques to the owner named on the order."},
                                             {"Insurer Reimbursement", ""}})
        insert(c, "Restitution Types",
               {{"Description", Value(description)},
                {"Notes", Value(notes)},
                {"Date Created", Value(created)},
                {"Created By", Value("ADMIN")},
                {"Last Updated", Value(updated)},
                {"Updated By", Value("DSMITH")}});
    // The text column is Purpose and the creation date is Creation_Date in this table, which is
    // why listRows cannot be used.
    for (const char* purpose :
         {"Make A Payment", "Register For Community Service", "Drop Off Time Sheet", "Meet Case Manager About Hours"})
        insert(c, "Waiting_List_Purposes",
               {{"Purpose", Value(purpose)},
                {"Created_By", Value("ADMIN")},
                {"Creation_Date", Value(created)},
                {"Updated_By", Value("DSMITH")},
                {"Last_Updated", Value(updated)}});
    struct Document {
        const char* description;
        const char* file;
        const char* notes;
    };
    for (const Document& d :
         {Document{"Completion Letter To Court", "Completion Letter.docx", "Sent when the last hours are posted."},
          Document{"Failure To Report Warning", "Warning FTR.odt", ""},
          Document{"Agency Placement Confirmation", "Placement.docx", "Copy to the agency."}})
        insert(c, "Case_Document_Types",
               {{"Description", Value(d.description)},
                {"Document_Template", Value(d.file)},
                {"Notes", Value(d.notes)},
                {"Date_Created", Value(created)},
                {"Created_By", Value("ADMIN")},
                {"Last_Updated", Value(updated)},
                {"Updated_By", Value("DSMITH")}});
    struct NoticeType {
        const char* name;
        const char* prompt;
        const char* op;
        bool completion;
        // Stored as text in the notice type. Nothing in this function runs it.
        const char* sql;
        const char* notes;
    };
    for (const NoticeType& n :
         {NoticeType{"Hours Due Reminder", "Due by", "<=", true, "Cases.[Completion Code] = 0 AND Cases.[Hours Assigned] > 0",
                     "Mailed on the first Monday of each month."},
          NoticeType{"Failure To Register Warning", "Refd by", "<", false, "Cases.[Registration Date] IS NULL", ""},
          NoticeType{"Fee Balance Statement", "As of", "=", false, "Cases.[Fee Balance Due] > 0", "Quarterly."}})
        insert(c, "Notice Types",
               {{"Name", Value(n.name)},
                {"Prompt", Value(n.prompt)},
                {"Date Operator", Value(n.op)},
                {"Use Completion Date", Value(n.completion)},
                {"SQL Query", Value(n.sql)},
                {"Notes", Value(n.notes)},
                {"Date Created", Value(created)},
                {"Created By", Value("ADMIN")},
                {"Last Updated", Value(updated)},
                {"Updated By", Value("DSMITH")}});
    // These follow type A so that its record number stays 1. They have no cases, no notes and no
    // update stamp, which leaves the list with a mix of full and sparse rows.
    for (const auto& [code, description] :
         {std::pair<const char*, const char*>{"J", "Juvenile Court Referral"}, {"T", "Traffic And Municipal Ordinance"}})
        insert(c, "Case Types",
               {{"Code", Value(code)},
                {"Description", Value(description)},
                {"Verify Docket Number", Value(false)},
                {"Auto_Assign_File_Number", Value(false)},
                {"Last_File_Number_Assigned", Value(0)},
                {"Date Created", Value(created)},
                {"Created By", Value("ADMIN")}});
    for (const auto& [code, description, notes] :
         {std::tuple<const char*, const char*, const char*>{"P", "Participant", "Sentenced to community service."},
          {"V", "Volunteer", "Works without a court order."},
          {"W", "Work Release Inmate", "Supervised by the county jail."}})
        insert(c, "Client Types",
               {{"Code", Value(code)},
                {"Description", Value(description)},
                {"Notes", Value(notes)},
                {"Date Created", Value(created)},
                {"Created By", Value("ADMIN")},
                {"Last Updated", Value(updated)},
                {"Updated By", Value("DSMITH")}});
}

// F must offer the open request, Form_Activate and CancelButton_Click, or the call does not
// compile. The request is set before show() so that the window already knows its record when it
// appears. Form_Activate is then called directly instead of relying on an activation event, and
// the picture is taken before the window is cancelled.
template <class F> void saveDetail(int id, const QString& file)
{
    auto& w = ui::form<F>();
    w.setOpenRequest(core::OpenRequest::record(id));
    w.show();
    w.Form_Activate();
    shots::save(w, file);
    w.CancelButton_Click();
}

// The row is set after the refresh, so reloading the list cannot disturb the selection before the
// picture is taken. The row number goes to the grid unchanged and must suit the number of rows
// fill() inserted.
template <class L> void saveList(const QString& file, int row = 1)
{
    auto& list = ui::form<L>();
    list.show();
    list.RefreshList();
    list.grid()->setRow(row);
    shots::save(list, file);
    list.unload();
}

} // namespace

// Returns 2 when there is no output folder, before any database is created, and 0 at the end of
// the run.
int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform plugin while it is constructed. Set
    // later, it would have no effect and a display would be needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Fixes the default locale so that text formatted through it does not vary with the machine's
    // regional settings.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString out = shots::outputFolder(argc, argv, "codetables_screenshots");
    if (out.isEmpty())
        return 2;
    // Removes the folder and the database in it when main() returns, so it has to stay in scope
    // for as long as any window uses the connection string.
    QTemporaryDir dir;
    auto& s = core::session();
    // Each table that fill() writes to has to be named here. CV_Lock_Queue is listed too, although
    // fill() puts no rows in it.
    s.MainConnectionString =
        shots::makeDatabase(dir.filePath(QStringLiteral("CV.MDB")),
                            {"Completion Codes", "Sentencing Types", "Cases", "Clients", "Case Types", "Parameters",
                             "Probation_Officers", "CV_Lock_Queue", "Case_Classifications", "Ethnicities", "Payment_Types",
                             "Restitution Types", "Notice Types", "Waiting_List_Purposes", "Case_Document_Types", "Client Types"},
                            schema::Database::Main);
    s.setDialect(true);
    // The same name as in the Updated By columns of the sample rows.
    s.CurrentUserName = QStringLiteral("DSMITH");
    s.CurrentWorkstationName = QStringLiteral("FRONT-DESK");
    fill(s.MainConnectionString);
    // Pins the application clock so that whatever reads it gets the same moment on each run. The
    // moment is later than all sample dates, the latest being 17 February 2026.
    platform::clock().fixNow(at(2026, 3, 9, 9, 41));

    auto& list = ui::form<codetables::frmCompletionList>();
    list.show();
    list.RefreshList();
    list.grid()->setRow(1);
    shots::save(list, out + QStringLiteral("/completion-code-list.png"));
    list.unload();

    saveDetail<codetables::frmSentencingTypeMaint>(2, out + QStringLiteral("/sentencing-type-window.png"));
    saveDetail<codetables::frmCaseTypeMaint>(1, out + QStringLiteral("/case-type-window.png"));

    using namespace codetables;
    // The return type is spelled out on purpose: if Qt's string builder is enabled, the sum is a
    // lazy expression that can refer to the temporary operands, and returning that would leave it
    // dangling. QString forces the text to be built first.
    const auto to = [&out](const char* name) -> QString { return out + u'/' + QLatin1String(name); };
    saveList<frmCaseClassesList>(to("case-classification-list.png"), 4);
    saveDetail<frmCaseClassMaint>(5, to("case-classification-window.png"));
    saveList<frmEthnicitiesList>(to("ethnicity-list.png"));
    saveDetail<frmEthnicityMaint>(5, to("ethnicity-window.png"));
    saveList<frmPaymentTypesList>(to("payment-type-list.png"), 3);
    saveDetail<frmPaymentTypesMaint>(4, to("payment-type-window.png"));
    saveList<frmSentencingTypesList>(to("sentencing-type-list.png"));
    saveList<frmRestitutionTypesList>(to("restitution-type-list.png"), 2);
    saveDetail<frmRestitutionTypesMaint>(3, to("restitution-type-window.png"));
    saveDetail<frmCompletionMaint>(2, to("completion-code-window.png"));
    saveList<frmPurposesList>(to("purpose-list.png"), 2);
    saveDetail<frmPurposeMaint>(4, to("purpose-window.png"));
    saveList<frmCaseDocumentTypesList>(to("case-document-type-list.png"));
    saveDetail<frmCaseDocumentTypeMaint>(1, to("case-document-type-window.png"));
    saveList<frmNoticeList>(to("notice-type-list.png"));
    saveDetail<frmNoticeMaint>(1, to("notice-type-window.png"));
    saveList<frmCaseTypesList>(to("case-type-list.png"), 0);
    saveList<frmClientTypeList>(to("client-type-list.png"), 0);
    saveDetail<frmClientTypeMaint>(1, to("client-type-window.png"));

    // Runs while the application object and the temporary folder still exist, since both are
    // destroyed only after the return.
    platform::AppContext::instance().reset();
    return 0;
}
