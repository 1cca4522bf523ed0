// Screenshots of the jurisdiction windows with data, taken offscreen:
//   reference_screenshots <output folder>
// Writes jurisdiction-window.png (a jurisdiction being edited, its county
// list loaded), jurisdiction-list.png, jurisdiction-type-window.png,
// office-location-window.png, skill-window-agencies.png and
// skill-window-clients.png (a skill with both tabs filled),
// charge-window.png, officer-list.png, officer-window.png,
// combine-jurisdictions.png, quick-conversion.png, jurisdiction-type-list.png,
// office-location-list.png, skill-list.png, charge-list.png and
// combine-probation-officers.png.
#include "core/Session.h"
#include "platform/base/AppContext.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FormRegistry.h"
#include "reference/CombineWindow.h"
#include "reference/ReferenceLists.h"
#include "reference/convert/frmQuickProbationConvert.h"
#include "reference/frmChargeMaint.h"
#include "reference/frmCourtList.h"
#include "reference/frmCourtMaint.h"
#include "reference/frmJurisdictionMaint.h"
#include "reference/frmOfficeLocationMaint.h"
#include "reference/frmProbationOfficerMaint.h"
#include "reference/frmSkillsMaint.h"
#include "schema/Schema.h"
#include "support/Screenshots.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QTabWidget>
#include <QTemporaryDir>

#include <tuple>

namespace {

using db::Value;
using shots::at;
using shots::insert;

// Fills a main and a system database with made-up rows, then opens the reference windows on them
// one after another and saves each as a picture. The rows refer to each other by plain numbers
// that rest on the order of insertion into new tables, and main opens records by the same numbers,
// so moving or adding a row early in a table changes what later rows and pictures show. The
// session has to hold both connection strings before any window is opened. Windows are cancelled
// or unloaded after their picture, and the clock is fixed so that runs match.
void fill(const QString& main, const QString& system)
{
    db::Connection c;
    c.Open(main);
    // These get the ids 1, 2 and 3 in this order, and the type numbers of the offices below refer
    // to them: 2 is Municipal Court.
    for (const char* type : {"County Court", "Municipal Court", "Juvenile Court"})
        insert(c, "Jurisdiction Types", {{"Description", Value(type)}, {"Date Created", Value(at(2024, 1, 8, 9, 0))},
                                         {"Created By", Value("ADMIN")}});
    struct Office {
        const char* name;
        int type;
        const char* title;
        const char* contact;
        const char* city;
        const char* county;
        bool active;
    };
    // The position in this list becomes the record number. Main opens number 1 in the jurisdiction
    // window and enters numbers 6 and 2 in the combine window.
    const Office offices[] = {
        {"Greene County Common Pleas Court", 1, "Clerk", "Dana Whitfield", "Xenia", "Greene", true},
        {"Xenia Municipal Court", 2, "Bailiff", "Marcus O'Hara", "Xenia", "Greene", true},
        {"Greene County Juvenile Court", 3, "Intake", "Rosa Delgado", "Xenia", "Greene", true},
        {"Fairborn Municipal Court", 2, "Clerk", "Lee Chen", "Fairborn", "Greene", true},
        {"Clark County Municipal Court", 2, "Clerk", "Amy Brennan", "Springfield", "Clark", true},
        {"Beavercreek Mayor's Court", 2, "Magistrate", "Tom Okafor", "Beavercreek", "Greene", false},
    };
    // The sort name is the office name in capitals, so "Xenia Municipal Court" is stored as "XENIA
    // MUNICIPAL COURT". Country 1 is the first country put into the system database further down.
    for (const Office& o : offices)
        insert(c, "Jurisdictions",
               {{"Office Name", Value(o.name)}, {"Sort Name", Value(QString::fromLatin1(o.name).toUpper())},
                {"Type", Value(o.type)}, {"Active", Value(o.active)}, {"Country ID", Value(1)},
                {"Contact's Title", Value(o.title)}, {"Contact's Name", Value(o.contact)},
                {"Address Line 1", Value("61 Greene Street")}, {"City", Value(o.city)}, {"State", Value("OH")},
                {"Postal Code", Value("45385")}, {"County", Value(o.county)}, {"Phone Number", Value("(937) 562-5290")},
                {"Fax Number", Value("(937) 562-5309")}, {"Notes", Value("Referrals by fax; call the clerk first.")},
                {"Date Created", Value(at(2024, 1, 8, 9, 30))}, {"Created By", Value("ADMIN")},
                {"Last Updated", Value(at(2026, 2, 17, 14, 2))}, {"Updated By", Value("DSMITH")}});
    // Three bare cases for jurisdiction 1, with no client. The cases added with the clients below
    // refer to jurisdiction 2 instead.
    for (int i = 0; i < 3; ++i)
        insert(c, "Cases", {{"Referred By", Value(1)}});

    // Has to stay the first location, as main opens record 1; the two added later only lengthen
    // the list.
    insert(c, "Office_Locations",
           {{"Location_Name", Value("Greene County Community Service")},
            {"Address_Line_1", Value("61 Greene Street")},
            {"Address_Line_2", Value("Suite 200")},
            {"Country_ID", Value(1)},
            {"City", Value("Xenia")},
            {"State", Value("OH")},
            {"Postal_Code", Value("45385")},
            {"Phone_Number", Value("(937) 562-5290")},
            {"Notes", Value("Main office; intake Monday to Friday.")},
            {"Created_By", Value("ADMIN")},
            {"Date_Created", Value(at(2024, 1, 8, 9, 0))},
            {"Updated_By", Value("")}});
    // Becomes skill 1, which the agency and client entries below name by number and main opens for
    // both skill pictures. The other skills have to come after it.
    insert(c, "Skills",
           {{"Description", Value("Carpentry")},
            {"Notes", Value("Framing, finish work, simple repairs.")},
            {"Date Created", Value(at(2024, 2, 1, 10, 15))},
            {"Created By", Value("ADMIN")},
            {"Last Updated", Value(at(2026, 1, 12, 16, 40))},
            {"Updated By", Value("DSMITH")}});
    // The agency's id is read from the connection while the arguments of the second insert are
    // built, that is before that insert runs and makes an id of its own. An insert put between the
    // two would link the entry to the wrong agency.
    for (const char* agency : {"Habitat Restore", "Xenia Parks Department", "Greene County Fairgrounds"}) {
        insert(c, "Agencies", {{"Name", Value(agency)}});
        insert(c, "Agency/Skills Cross Reference",
               {{"Agency ID", Value(int(c.LastInsertId()))},
                {"Skill ID", Value(1)},
                {"Notes", Value("Two volunteers a week")},
                {"Created By", Value("DSMITH")},
                {"Date Created", Value(at(2025, 5, 6, 11, 0))}});
    }
    // Becomes charge 1: the one opened in the charge window and the one that the clients' cases
    // refer to.
    insert(c, "Court Charges",
           {{"Description", Value("Possession of Drug Paraphernalia")},
            {"State", Value("Ohio")},
            {"Local Jurisdiction", Value("Greene County")},
            {"Section", Value("2925.14")},
            {"Notes", Value("Minor misdemeanor unless aggravated.")},
            {"Forces Rejection From Service", Value(false)},
            {"Alcohol_Related", Value(false)},
            {"Drug_Related", Value(true)},
            {"Sex_Crime", Value(false)},
            {"Theft_Related", Value(false)},
            {"Violent_Crime", Value(false)},
            {"Date Created", Value(at(2024, 1, 8, 9, 0))},
            {"Created By", Value("ADMIN")}});
    // more rows for the lists
    for (auto [name, city, phone] : {std::tuple{"Fairborn Satellite Office, City Building", "Fairborn", "(937) 754-3000"},
                                     std::tuple{"Beavercreek Evening Intake Desk", "Beavercreek", "(937) 426-5100"}})
        insert(c, "Office_Locations",
               {{"Location_Name", Value(name)},
                {"Address_Line_1", Value("44 West Hebble Avenue")},
                {"Country_ID", Value(1)},
                {"City", Value(city)},
                {"State", Value("OH")},
                {"Postal_Code", Value("45324")},
                {"Phone_Number", Value(phone)},
                {"Created_By", Value("ADMIN")},
                {"Date_Created", Value(at(2025, 4, 2, 8, 30))}});
    // Naming std::pair once is enough, as the element type is deduced from the first item and the
    // other braces are converted to it. An empty note is stored as empty text.
    for (auto [skill, notes] : {std::pair{"Commercial Driver's License (Class B)", "Box trucks and the county's flatbed."},
                                {"Data Entry And Filing", ""},
                                {"Landscaping And Grounds Maintenance", "Mowers, trimmers, mulch."}})
        insert(c, "Skills",
               {{"Description", Value(skill)},
                {"Notes", Value(notes)},
                {"Date Created", Value(at(2024, 2, 1, 10, 20))},
                {"Created By", Value("ADMIN")}});
    // The charges below are filled by position, so the order of the six flags matters; a swapped
    // pair would still compile.
    struct Charge {
        const char* description;
        const char* section;
        bool reject, alcohol, drug, sex, theft, violent;
    };
    // Petty Theft, for example, has only its fifth flag set, which goes to Theft_Related, while
    // Domestic Violence sets the first and the last: forced rejection and violent crime.
    for (const Charge& ch :
         {Charge{"Operating A Vehicle Under The Influence", "4511.19", false, true, false, false, false, false},
          Charge{"Petty Theft", "2913.02", false, false, false, false, true, false},
          Charge{"Domestic Violence", "2919.25", true, false, false, false, false, true}})
        insert(c, "Court Charges",
               {{"Description", Value(ch.description)},
                {"State", Value("Ohio")},
                {"Local Jurisdiction", Value("")},
                {"Section", Value(ch.section)},
                {"Forces Rejection From Service", Value(ch.reject)},
                {"Alcohol_Related", Value(ch.alcohol)},
                {"Drug_Related", Value(ch.drug)},
                {"Sex_Crime", Value(ch.sex)},
                {"Theft_Related", Value(ch.theft)},
                {"Violent_Crime", Value(ch.violent)},
                {"Date Created", Value(at(2024, 1, 8, 9, 0))},
                {"Created By", Value("ADMIN")}});
    // Each row is first name, last name, organization, phone. The third has no person at all, so
    // the officer list also shows an entry known by its organization alone. Main enters officers 2
    // and 1 in the combine window.
    const char* officers[][4] = {{"Dana", "Whitfield", "Greene County Adult Probation", "562-5300"},
                                 {"Marcus", "O'Hara", "Xenia Municipal Probation", "376-7290"},
                                 {"", "", "Ohio Adult Parole Authority", "461-5100"}};
    for (const auto& o : officers)
        insert(c, "Probation_Officers",
               {{"First_Name", Value(o[0])},
                {"Last_Name", Value(o[1])},
                {"Organization", Value(o[2])},
                {"Phone_Number", Value(o[3])},
                {"Address_Line_1", Value("61 Greene Street")},
                {"City", Value("Xenia")},
                {"State", Value("OH")},
                {"Postal_Code", Value("45385")},
                {"Country_ID", Value(1)},
                {"Inactive", Value(false)},
                {"Date_Created", Value(at(2024, 1, 8, 9, 0))},
                {"Created_By", Value("ADMIN")}});
    // Last name first here, the other way round from the officers above.
    const char* clientNames[][2] = {{"Alvarez", "Maria"}, {"Brooks", "Terrence"}, {"Nguyen", "Kim"}};
    for (const auto& n : clientNames) {
        insert(c, "Clients", {{"Last Name", Value(n[0])}, {"First Name", Value(n[1])}});
        // Kept in a variable because the next insert changes what LastInsertId gives, and the id
        // is needed again for the case.
        const int client = int(c.LastInsertId());
        insert(c, "Clients/Skills Cross Reference",
               {{"Client ID", Value(client)},
                {"Skill ID", Value(1)},
                {"Notes", Value("Own tools")},
                {"Created By", Value("DSMITH")},
                {"Date Created", Value(at(2025, 9, 22, 14, 30))}});
        // The client's id also varies the case: client 1 gets docket 25CRB0411 (1 + 410), a
        // referral on 1 October 2025 and completion due on 1 April 2026, client 2 the next number
        // and the 2nd of each month. This works only while the ids are valid days of the month.
        insert(c, "Cases",
               {{"People ID", Value(client)},
                {"Court Charge", Value(1)},
                {"Referred By", Value(2)},
                {"Probation_Officer_ID", Value(1)},
                {"Completion Code", Value(0)},
                {"Docket Number", Value(QStringLiteral("25CRB0%1").arg(client + 410))},
                {"Date Referred", Value(at(2025, 10, client))},
                {"Hours Assigned", Value(40)},
                {"Assigned Completion", Value(at(2026, 4, client))}});
    }

    // The system tables are in a database of their own, so the country numbers in the main rows
    // have to agree with the order of insertion here.
    db::Connection s;
    s.Open(system);
    // Has to come first: the addresses above and the region, counties and postal code below all
    // use country 1.
    insert(s, "Countries", {{"Name", Value("United States")}, {"Independent Sovereignty", Value(true)},
                            {"Postal Code Verify Length", Value(5)}});
    insert(s, "Countries", {{"Name", Value("Canada")}, {"Independent Sovereignty", Value(true)},
                            {"Postal Code Verify Length", Value(3)}});
    insert(s, "National Administrative Regions", {{"Country ID", Value(1)}, {"Abbreviation", Value("OH")}, {"Name", Value("Ohio")}});
    // Region 1 is the one inserted just before. The list includes Greene and Clark, the two
    // counties that the jurisdictions above are in.
    for (const char* county : {"Clark", "Greene", "Miami", "Montgomery"})
        insert(s, "Local Administrative Regions", {{"Country ID", Value(1)}, {"Region ID", Value(1)}, {"Name", Value(county)}});
    insert(s, "Postal Codes", {{"Country ID", Value(1)}, {"Postal Code", Value("45385")}, {"City", Value("Xenia")},
                               {"State/Province", Value("OH")}});
}

} // namespace

// Returns 2 when no output folder comes back, before any database is made, and 0 once all the
// pictures have been taken.
int main(int argc, char** argv)
{
    // Qt chooses its platform plugin while QApplication is being built, so this has no effect if
    // it is set any later.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Keeps dates and numbers in the pictures from following the settings of the machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString out = shots::outputFolder(argc, argv, "reference_screenshots");
    if (out.isEmpty())
        return 2;
    // The folder and both databases in it are deleted when this object goes out of scope, so it
    // has to live until the last window is done.
    QTemporaryDir dir;
    auto& s = core::session();
    // Only the tables named here are made, so an insert into another table in fill needs its name
    // added. CV_Lock_Queue is the one that fill leaves empty.
    s.MainConnectionString = shots::makeDatabase(
        dir.filePath(QStringLiteral("CV.MDB")),
        {"Jurisdictions", "Jurisdiction Types", "Cases", "CV_Lock_Queue", "Office_Locations", "Skills", "Agencies",
         "Agency/Skills Cross Reference", "Clients", "Clients/Skills Cross Reference", "Court Charges", "Probation_Officers"},
        schema::Database::Main);
    s.SystemConnectionString = shots::makeDatabase(dir.filePath(QStringLiteral("VTSYS.MDB")),
                                                   {"Countries", "National Administrative Regions",
                                                    "Local Administrative Regions", "Postal Codes"},
                                                   schema::Database::System);
    // The slash is added because QTemporaryDir gives its path without one.
    s.SystemDataFolder = dir.path() + u'/';
    s.SystemDatabaseFound = true;
    s.setDialect(true);
    s.CurrentUserName = QStringLiteral("DSMITH");
    s.CurrentWorkstationName = QStringLiteral("FRONT-DESK");
    // Needs the connection strings set above, and has to run before the first window reads its
    // rows.
    fill(s.MainConnectionString, s.SystemConnectionString);
    // A fixed time keeps the pictures the same from run to run. It is later than every created and
    // updated date in the rows above.
    platform::clock().fixNow(at(2026, 3, 9, 9, 41));

    // This list stays open behind the next two windows and is unloaded after them. The row is set
    // after the refresh, once there are rows to select.
    auto& list = ui::form<reference::frmCourtList>();
    list.show();
    list.RefreshList();
    list.grid()->setRow(1);
    shots::save(list, out + QStringLiteral("/jurisdiction-list.png"));

    auto& w = ui::form<reference::frmCourtMaint>();
    // The request has to be set before Form_Activate, which loads the record it names. The other
    // record windows below follow the same order.
    w.setOpenRequest(core::OpenRequest::record(1));
    w.show();
    w.Form_Activate();
    shots::save(w, out + QStringLiteral("/jurisdiction-window.png"));
    // Leaves by Cancel rather than OK, so that taking a picture does not save the record.
    w.CancelButton_Click();

    auto& t = ui::form<reference::frmJurisdictionMaint>();
    // Type 2 is Municipal Court, which four of the six jurisdictions use.
    t.setOpenRequest(core::OpenRequest::record(2));
    t.show();
    t.Form_Activate();
    shots::save(t, out + QStringLiteral("/jurisdiction-type-window.png"));
    t.CancelButton_Click();
    list.unload();

    // Takes the common base class, so one routine serves the four plain lists. It refreshes before
    // it selects a row, and unloads the list so that it is not left open behind later windows.
    auto saveList = [&out](core::TableListWindow& l, const char* file, int row) {
        l.show();
        l.RefreshList();
        l.grid()->setRow(row);
        shots::save(l, out + u'/' + QLatin1String(file));
        l.unload();
    };
    saveList(ui::form<reference::frmJurisdictionTypesList>(), "jurisdiction-type-list.png", 1);
    saveList(ui::form<reference::frmOfficeLocationsList>(), "office-location-list.png", 0);
    saveList(ui::form<reference::frmSkillsList>(), "skill-list.png", 1);
    // Row numbers count from 0: this picks the third of the four charges.
    saveList(ui::form<reference::frmChargesList>(), "charge-list.png", 2);

    auto& o = ui::form<reference::frmOfficeLocationMaint>();
    o.setOpenRequest(core::OpenRequest::record(1));
    o.show();
    o.Form_Activate();
    shots::save(o, out + QStringLiteral("/office-location-window.png"));
    o.CancelButton_Click();

    // The window opens on its first tab, the agencies, so the first picture needs no tab change.
    // Skill 1 has three entries on each of the two tabs.
    auto& k = ui::form<reference::frmSkillsMaint>();
    k.setOpenRequest(core::OpenRequest::record(1));
    k.show();
    k.Form_Activate();
    shots::save(k, out + QStringLiteral("/skill-window-agencies.png"));
    // The same loaded window is used for both pictures; only the tab changes in between.
    k.SSIndexTab1->setCurrentIndex(1);
    shots::save(k, out + QStringLiteral("/skill-window-clients.png"));
    k.CancelButton_Click();

    auto& charge = ui::form<reference::frmChargeMaint>();
    charge.setOpenRequest(core::OpenRequest::record(1));
    charge.show();
    charge.Form_Activate();
    shots::save(charge, out + QStringLiteral("/charge-window.png"));
    charge.CancelButton_Click();

    // Not passed to saveList because the list has to stay open while the officer window is shown;
    // it is unloaded after that window is cancelled.
    auto& officers = ui::form<reference::frmProbationOfficersList>();
    officers.show();
    officers.RefreshList();
    shots::save(officers, out + QStringLiteral("/officer-list.png"));
    auto& officer = ui::form<reference::frmProbationOfficerMaint>();
    officer.setOpenRequest(core::OpenRequest::record(1));
    officer.show();
    officer.Form_Activate();
    shots::save(officer, out + QStringLiteral("/officer-window.png"));
    officer.CancelButton_Click();
    officers.unload();

    // The two numbers are only typed in and the window is then unloaded, so nothing is combined
    // and the jurisdictions stay as they were. Number 6 is the inactive one.
    auto& combine = ui::form<reference::frmCombineJurisdictions>();
    combine.show();
    combine.Text1[0]->setText(QStringLiteral("6"));
    combine.Text1[1]->setText(QStringLiteral("2"));
    shots::save(combine, out + QStringLiteral("/combine-jurisdictions.png"));
    combine.unload();

    auto& combineOfficers = ui::form<reference::frmCombineProbationOfficers>();
    combineOfficers.show();
    combineOfficers.Text1[0]->setText(QStringLiteral("2"));
    combineOfficers.Text1[1]->setText(QStringLiteral("1"));
    shots::save(combineOfficers, out + QStringLiteral("/combine-probation-officers.png"));
    combineOfficers.unload();

    // Made with new, not through ui::form, because the constructor takes the text to convert; it
    // is therefore deleted by hand below. The fields are filled in here, as someone reading that
    // text would do it, with an area code put before the bare 562-5301.
    auto* convert = new reference::frmQuickProbationConvert(QStringLiteral("Det. R. Kowalski / Greene Co. 562-5301"), {});
    convert->show();
    convert->txtLastName->setText(QStringLiteral("Kowalski"));
    convert->txtFirstName->setText(QStringLiteral("R."));
    convert->txtOrganization->setText(QStringLiteral("Greene Co."));
    convert->txtPhoneNumber->setText(QStringLiteral("(937) 562-5301"));
    shots::save(*convert, out + QStringLiteral("/quick-conversion.png"));
    delete convert;

    // Done while the application object and the temporary folder still exist. Both are locals of
    // main and go only on return, after whatever the context held.
    platform::AppContext::instance().reset();
    return 0;
}
