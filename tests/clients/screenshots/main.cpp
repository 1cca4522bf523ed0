// Screenshots of the client windows with data, taken offscreen:
//   clients_screenshots <output folder>
// Writes client-window.png (a client on the Cases page), client-window-history.png
// (its Address/Phone History page), client-list.png, and the client's entry
// dialogs: disqualification-window.png, criminal-history-window.png and
// client-skill-window.png.
#include "clients/frmBlacklistMaint.h"
#include "clients/frmClientCriminalMaint.h"
#include "clients/frmClientList.h"
#include "clients/frmClientMaint.h"
#include "clients/frmClientSkillMaint.h"
#include "core/GeneralDate.h"
#include "core/Session.h"
#include "platform/base/AppContext.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FormRegistry.h"
#include "schema/Schema.h"
#include "support/Screenshots.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using db::Value;
using shots::at;
using shots::insert;

// Builds a small sample database, opens the client windows on it one after another and saves a
// picture of each. fill writes the rows, first the lookup tables and then the client with its
// cases and entries; main creates the temporary databases, calls fill, fixes the clock and walks
// through the windows. The two halves are tied by literal record numbers: rows refer to each
// other, and main opens them, by the order in which they were inserted. Moving or adding an insert
// ahead of another can therefore change what a picture shows.
void fill(const QString& main, const QString& system)
{
    db::Connection c;
    c.Open(main);
    // The row has to exist before the UPDATE below, which would otherwise match nothing and leave
    // the settings off.
    c.InsertWithId(QStringLiteral("Parameters"), 1);
    c.Execute(QStringLiteral("UPDATE [Parameters] SET [Use Social Security Number] = TRUE, [Use File Number] = TRUE, "
                             "Track_Ethnicity = TRUE, Use_Waiting_List = TRUE WHERE ID = 1"));
    // The first element spells out std::pair so that the braced ones after it take the same type.
    // Code "A" is the type given to the clients below.
    for (auto [code, d] : {std::pair{"A", "Adult"}, {"J", "Juvenile"}})
        insert(c, "Client Types", {{"Code", Value(code)}, {"Description", Value(d)}});
    // Order counts: the client's Ethnicity_ID of 3 means the third row here, "White".
    for (const char* e : {"Not Given", "Hispanic", "White", "Black", "Asian"})
        insert(c, "Ethnicities", {{"Description", Value(e)}});
    // The first code, "Successful", is the Completion Code 1 of the finished case.
    for (const char* d : {"Successful", "Failed to Complete"})
        insert(c, "Completion Codes", {{"Description", Value(d)}});
    // Charge 1 is used by the finished case and the criminal history entry, charge 2 by the open
    // case.
    insert(c, "Court Charges", {{"Description", Value("Driving While Intoxicated")}, {"Alcohol_Related", Value(true)}});
    insert(c, "Court Charges", {{"Description", Value("Petty Theft")}, {"Alcohol_Related", Value(false)}});
    insert(c, "Agencies", {{"Name", Value("Riverside Food Pantry")}, {"City", Value("Dayton")}, {"State", Value("OH")}});
    // The second agency, which the Blacklist row names as Agency_ID 2.
    insert(c, "Agencies",
           {{"Name", Value("Miami Valley Children's Hospital Volunteer Services")},
            {"City", Value("Dayton")},
            {"State", Value("OH")},
            {"Inactive", Value(false)}});
    // The first skill is the one the cross reference row points to with Skill ID 1.
    for (const char* skill : {"Carpentry and Light Construction", "Clerical / Data Entry", "Landscaping"})
        insert(c, "Skills", {{"Description", Value(skill)}});

    // Must stay the first client inserted: the cases, history, blacklist and skill rows refer to
    // it as client 1, and main opens record 1.
    insert(c, "Clients",
           {{"Type", Value("A")},
            {"First Name", Value("Jordan")},
            {"Middle_Name", Value("Lee")},
            {"Last Name", Value("Ellis")},
            {"Nickname", Value("Jordy")},
            {"Gender", Value("M")},
            {"Birthdate", Value(QDate(1988, 4, 23))},
            {"Social Security Number", Value("412558790")},
            {"Education Level", Value(12)},
            {"Ethnicity_ID", Value(3)},
            {"Address Line 1", Value("418 Maple Avenue")},
            {"Address Line 2", Value("Apt 2B")},
            {"City", Value("Dayton")},
            {"State", Value("OH")},
            {"Postal Code", Value("45402")},
            {"Country ID", Value(1)},
            {"County", Value("Montgomery")},
            {"Home Phone Number", Value("937-555-0142")},
            {"Employer", Value("Gem City Hardware")},
            {"Employer Phone", Value("937-555-0190")},
            {"Employer Phone Extension", Value("12")},
            {"Public_Limitations", Value("No heavy lifting")},
            {"Alert_Message", Value("Bring photo ID to every visit.")},
            {"Notes", Value("Prefers Saturday placements.")},
            {"Address_Audit_Log", Value("** Change By DSMITH at 3/2/2026 9:14:05 AM\r\nReason: Moved across town\r\nOld Address "
                                        "was:\r\n77 Front Street\r\nDayton OH 45403\r\nUnited States")},
            {"Phone_Audit_Log", Value("** Change By DSMITH at 3/2/2026 9:15:40 AM\r\nReason: New number\r\nOld phone contact "
                                      "information was:\r\n\r\nOld Home Phone:937-555-0101\r\n\r\n")},
            {"Archived", Value(false)},
            {"Deceased", Value(false)},
            {"Date Created", Value(at(2025, 11, 3, 10, 22))},
            {"Created By", Value("DSMITH")},
            {"Last Updated", Value(at(2026, 3, 2, 9, 16))},
            {"Updated By", Value("DSMITH")}});
    // With the client above, five last names begin with "Ell", the text main types into the client
    // list.
    for (auto [first, last] : {std::pair{"Maria", "Ellison"}, {"Tom", "Elliott"}, {"Sara", "Ellis"}, {"Kevin", "Ellsworth"}})
        insert(c, "Clients", {{"Type", Value("A")},
                              {"First Name", Value(first)},
                              {"Last Name", Value(last)},
                              {"City", Value("Dayton")},
                              {"State", Value("OH")},
                              {"Archived", Value(false)},
                              {"Deceased", Value(false)}});
    // A finished case: it has a completion date and code, two weeks ahead of the assigned 28
    // February.
    insert(c, "Cases", {{"People ID", Value(1)}, {"Docket Number", Value("24-TR-1187")}, {"File Number", Value(3104)},
                        {"Hours Assigned", Value(40)}, {"Date Referred", Value(at(2025, 11, 3))},
                        {"Registration Date", Value(at(2025, 11, 10))}, {"Assigned Completion", Value(at(2026, 2, 28))},
                        {"Date Completed", Value(at(2026, 2, 14))}, {"Completion Code", Value(1)}, {"Court Charge", Value(1)},
                        {"Date Created", Value(at(2025, 11, 3, 10, 40))}, {"Created By", Value("DSMITH")}});
    // An open case, with neither completion date nor code, so the Cases page shows both kinds.
    insert(c, "Cases", {{"People ID", Value(1)}, {"Docket Number", Value("26-CR-0212")}, {"File Number", Value(3377)},
                        {"Hours Assigned", Value(24)}, {"Date Referred", Value(at(2026, 3, 1))},
                        {"Registration Date", Value(at(2026, 3, 4))}, {"Assigned Completion", Value(at(2026, 6, 1))},
                        {"Availability", Value("Weekends")}, {"Court Charge", Value(2)},
                        {"Date Created", Value(at(2026, 3, 1, 14, 5))}, {"Created By", Value("JLOPEZ")}});
    // This row and the Blacklist and skill rows after it are the first in their tables, which is
    // why main opens each dialog with record 1.
    insert(c, "Client Criminal History",
           {{"Client ID", Value(1)},
            {"Court Charge ID", Value(1)},
            {"Date", Value(at(2019, 8, 17))},
            {"Notes", Value("Municipal court")},
            {"Date Created", Value(at(2025, 11, 3, 10, 31))},
            {"Created By", Value("DSMITH")}});
    insert(c, "Blacklist",
           {{"Agency_ID", Value(2)},
            {"Client_ID", Value(1)},
            {"Manually_Entered", Value(true)},
            {"Notes", Value("Hospital will not accept clients with an open alcohol-related charge. "
                            "Confirmed by phone with the volunteer coordinator.")},
            {"Date_Created", Value(at(2026, 3, 2, 9, 20))},
            {"Created_By", Value("DSMITH")}});
    insert(c, "Clients/Skills Cross Reference",
           {{"Client ID", Value(1)},
            {"Skill ID", Value(1)},
            {"Notes", Value("Eight years framing houses; has his own tools.")},
            {"Date Created", Value(at(2025, 11, 3, 10, 35))},
            {"Created By", Value("DSMITH")}});

    // The system database is a separate file and needs its own connection.
    db::Connection s;
    s.Open(system);
    shots::insertOhio(s);
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication is constructed, because Qt picks its platform plugin there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Fixes the default locale, so date and number formats that follow it don't vary with the
    // machine's settings.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString out = shots::outputFolder(argc, argv, "clients_screenshots");
    if (out.isEmpty())
        return 2;
    // Holds the database files and deletes them when main returns, so it has to outlive the
    // windows that use them.
    QTemporaryDir dir;
    // The list must include every main table that fill writes to, as well as those the windows
    // read.
    shots::useFileDatabases(dir.path(),
                            {"Parameters", "Clients", "Cases", "Client Criminal History", "Clients/Skills Cross Reference",
                             "Blacklist", "Agencies", "Court Charges", "Client Types", "Ethnicities", "Skills", "CV_Lock_Queue",
                             "Waiting_List", "Completion Codes", "Case Types", "Jurisdictions"});
    auto& s = core::session();
    // The connection strings are taken from the session after useFileDatabases has run, so fill
    // writes to the temporary files.
    fill(s.MainConnectionString, s.SystemConnectionString);
    // Holds the time at 9 March 2026, 9:41, after the sample rows were entered and before the open
    // case is due on 1 June, so repeated runs show the same dates.
    platform::clock().fixNow(at(2026, 3, 9, 9, 41));

    auto& list = ui::form<clients::frmClientList>();
    list.resize(900, 330);
    list.show();
    list.Form_Activate();
    list.Text1->setText(QStringLiteral("Ell"));
    // Loads the list directly after the text is set, so the picture doesn't depend on when the
    // window would search by itself.
    list.LoadClientList();
    // The row is chosen after loading, once the grid holds the clients found.
    list.ClientGrid->setRow(1);
    shots::save(list, out + QStringLiteral("/client-list.png"));

    auto& w = ui::form<clients::frmClientMaint>();
    // The request is set before Form_Activate, so the window knows which record it is to show when
    // it is activated.
    w.setOpenRequest(core::OpenRequest::record(1));
    w.show();
    w.Form_Activate();
    w.showPage(clients::ClientTabControls::CasesPage);
    w.controls().grdCases->setRow(0);
    shots::save(w, out + QStringLiteral("/client-window.png"));
    w.showPage(clients::ClientTabControls::AddressPhoneHistory);
    shots::save(w, out + QStringLiteral("/client-window-history.png"));
    // Closes the window here, so that the next use of the form starts afresh.
    w.CancelButton_Click();
    if (shots::everyTab(argc, argv)) {
        // Runs after the ordinary pictures are saved and before the window is opened again: the
        // earlier pictures keep the normal names and the new window reads the long ones.
        shots::giveClientLongNames(s.MainConnectionString);
        auto& w = ui::form<clients::frmClientMaint>(); // made anew: the window above was unloaded
        w.setOpenRequest(core::OpenRequest::record(1));
        w.show();
        w.Form_Activate();
        w.resize(1280, 800);
        shots::saveEveryTab(w, *w.controls().SSIndexTab1, out, QStringLiteral("client-window"), [&w] { w.Form_Activate(); });
        w.CancelButton_Click();
    }

    // the entry dialogs of the client's pages, each on its row
    auto entry = [&out](core::DetailWindowBase& d, core::OpenRequest request, const char* file) {
        // Working through the base class lets one routine serve the three dialogs. Each is
        // cancelled once its picture is saved, so the sample rows are left as they were for the
        // next.
        d.setOpenRequest(request);
        d.show();
        d.Form_Activate();
        shots::save(d, out + u'/' + QString::fromLatin1(file));
        d.CancelButton_Click();
    };
    // The dialog needs two numbers: its own row, record 1, and the client it belongs to, passed as
    // the parent ClientID.
    entry(ui::form<clients::frmBlacklistMaint>(), core::OpenRequest::record(1).with(core::Parent::ClientID, 1),
          "disqualification-window.png");
    entry(ui::form<clients::frmClientCriminalMaint>(), core::OpenRequest::record(1).with(core::Parent::ClientID, 1),
          "criminal-history-window.png");
    entry(ui::form<clients::frmClientSkillMaint>(), core::OpenRequest::record(1).with(core::Parent::ClientID, 1),
          "client-skill-window.png");
    // The list has stayed open behind the other windows since the first picture and is unloaded
    // last.
    list.unload();

    // Resets the shared context while the application object and the temporary folder still exist;
    // both are destroyed when main returns.
    platform::AppContext::instance().reset();
    return 0;
}
