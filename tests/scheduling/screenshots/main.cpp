// A screenshot of the work-schedule window with a schedule, taken offscreen:
//   scheduling_screenshots <output folder>
// Writes work-schedule-window.png (a completed schedule on its completion
// tab), work-schedule-wizard.png (a new schedule of the case on the agency
// selection wizard, by county) and quick-add-window.png (the follow-on of
// the case's latest schedule).
#include "core/Session.h"
#include "platform/base/AppContext.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FormRegistry.h"
#include "scheduling/frmSchedClientMaint.h"
#include "scheduling/frmSchedQuickAddMaint.h"
#include "support/Screenshots.h"

#include <QApplication>
#include <QComboBox>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

using db::Value;
using shots::at;
using shots::insert;

// The rows refer to each other by literal IDs (client 1, case 1, agencies 1 and 2), so this needs
// empty tables that number from 1 and must keep the order of the inserts. Putting another agency
// first, for example, would move both schedules to different agencies.
void fill(const QString& main)
{
    db::Connection c;
    c.Open(main);
    insert(c, "Parameters", {{"ID", Value(1)}, {"Work_Increment_Minutes", Value(15)}});
    insert(c, "Clients",
           {{"First Name", Value("Jordan")},
            {"Last Name", Value("Ellis")},
            {"Address Line 1", Value("418 Linden Avenue")},
            {"City", Value("Dayton")},
            {"State", Value("OH")},
            {"Postal Code", Value("45403")},
            {"County", Value("Montgomery")}});
    insert(c, "Cases",
           {{"People ID", Value(1)},
            {"Docket Number", Value("2026-CR-00417")},
            {"Hours Assigned", Value(40)},
            {"Case Type", Value("A")}});
    // Only the first entry names std::tuple; the element type of the list is deduced from it and
    // the other entries convert to it.
    for (auto [name, city, county] : {std::tuple{"Riverside Food Pantry", "Dayton", "Montgomery"},
                                      {"Rivers Edge Park", "Kettering", "Montgomery"},
                                      {"Greene County Animal Shelter", "Xenia", "Greene"},
                                      {"Miami Valley Habitat ReStore", "Dayton", "Greene"}})
        insert(c, "Agencies",
               {{"Name", Value(name)},
                {"Sort Name", Value(QString::fromLatin1(name).toUpper())},
                {"City", Value(city)},
                {"State", Value("OH")},
                {"Country ID", Value(1)},
                {"County", Value(county)},
                {"Alternate_County_1", Value(QString::fromLatin1(county) == u"Greene" ? "Montgomery" : "")},
                {"Contact Name", Value("Dana Whitfield")}});
    // This becomes schedule 1, at Rivers Edge Park. Its 10 hours 30 minutes and the 18 hours of
    // the next one make 28.5 of the 40 assigned hours, so the case still has 11.5 hours open when
    // the new schedules are opened.
    insert(c, "Work Schedules",
           {{"Case ID", Value(1)},
            {"Client ID", Value(1)},
            {"Agency ID", Value(2)},
            {"Occurance", Value(1)},
            {"Total Hours", Value(10)},
            {"Total_Minutes", Value(30)},
            {"Completed", Value(true)}});
    // This becomes schedule 2, the record main opens for the first picture. Its dates agree with
    // one another: start and end both fall on a Saturday, as Day says, and the last update of 27
    // April comes before the fixed clock of 28 April.
    insert(c, "Work Schedules",
           {{"Case ID", Value(1)},
            {"Client ID", Value(1)},
            {"Agency ID", Value(1)},
            {"Occurance", Value(2)},
            {"Supervisor", Value("Dana Whitfield")},
            {"Day", Value("Sat")},
            {"Starting Time", Value("8:00 AM")},
            {"Ending Time", Value("12:30 PM")},
            {"Date Starting", Value(at(2026, 3, 7))},
            {"Date Ending", Value(at(2026, 4, 25))},
            {"Date_Completed", Value(at(2026, 4, 25))},
            {"Total Hours", Value(18)},
            {"Total_Minutes", Value(0)},
            {"Time_Assigned", Value(18.0)},
            {"Completed", Value(true)},
            {"Rating_Attendance", Value(2)},
            {"Rating_Attitude", Value(1)},
            {"Rating_Punctuality", Value(2)},
            {"Rating_Work_Quality", Value(1)},
            {"Supervisor_Notes", Value("Sorted and shelved donations; arrived on time every Saturday.")},
            {"Notes", Value("Letter sent to the pantry on 3/2.")},
            {"Date Created", Value(at(2026, 3, 2, 10, 12))},
            {"Created By", Value("DSMITH")},
            {"Last Updated", Value(at(2026, 4, 27, 9, 5))},
            {"Updated By", Value("JLOPEZ")}});
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before the QApplication is constructed, because Qt chooses its platform plugin
    // there; set later, it would have no effect and a machine without a display could not run
    // this.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Fixes the default locale so that the formats of dates and numbers don't vary with the
    // machine that takes the pictures.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString out = shots::outputFolder(argc, argv, "scheduling_screenshots");
    // Without an output folder the program ends with status 2 before it makes a database.
    if (out.isEmpty())
        return 2;
    // The folder holds the database files and is removed when main returns, so each run starts
    // from empty tables, as fill needs.
    QTemporaryDir dir;
    shots::useFileDatabases(dir.path(), {"Parameters", "Agencies", "Clients", "Cases", "Work Schedules", "Blacklist",
                                         "Disqualifications_Queue", "CV_Lock_Queue", "Agency Hours Summary"});
    fill(core::session().MainConnectionString);
    // Set before the first window is made, so that a date a window takes from the clock is the
    // same in each run.
    platform::clock().fixNow(at(2026, 4, 28, 9, 41));

    auto& w = ui::form<scheduling::frmSchedClientMaint>();
    w.setOpenRequest(core::OpenRequest::record(2).with(core::Parent::CaseID, 1));
    w.show();
    w.Form_Activate();
    // The page is chosen after Form_Activate so that nothing done during activation can change it
    // before the picture is taken.
    w.SSIndexTab1->setCurrentIndex(scheduling::frmSchedClientMaint::CompletionInfo);
    shots::save(w, out + QStringLiteral("/work-schedule-window.png"));
    w.CancelButton_Click();

    // The same form type is asked for again, which is why the first window was cancelled before
    // this request is set.
    auto& n = ui::form<scheduling::frmSchedClientMaint>();
    n.setOpenRequest(core::OpenRequest::newRecord().with(core::Parent::CaseID, 1));
    n.show();
    n.Form_Activate();
    // click() acts like a user and emits clicked; setChecked would change the button without that
    // signal. The option is chosen before an agency is picked from the combo below.
    n.optCounty->click();
    n.SSIndexTab1->setCurrentIndex(scheduling::frmSchedClientMaint::AgencyWizard);
    n.DataCombo1->setCurrentIndex(0);
    shots::save(n, out + QStringLiteral("/work-schedule-wizard.png"));
    n.CancelButton_Click();

    auto& q = ui::form<scheduling::frmSchedQuickAddMaint>();
    q.setOpenRequest(core::OpenRequest::newRecord().with(core::Parent::CaseID, 1));
    q.show();
    q.Form_Activate();
    q.cboAttendance->setCurrentIndex(1);
    q.cboAttitude->setCurrentIndex(2);
    q.Text1->setPlainText(QStringLiteral("Finished the spring clean-up with the Saturday crew."));
    shots::save(q, out + QStringLiteral("/quick-add-window.png"));
    q.CancelButton_Click();

    // Reset while the application and the temporary folder still exist, so that what the context
    // holds is let go before the database files are removed.
    platform::AppContext::instance().reset();
    return 0;
}
