// Screenshots of the administration windows with data, taken offscreen:
//   administration_screenshots <output folder>
// Writes options-window.png, user-list.png, user-window.png,
// workstation-list.png, workstation-window.png, access-detail.png,
// current-users.png, updates-in-progress.png, change-password.png and
// change-workstation-name.png.
#include "administration/UserList.h"
#include "administration/UserMaint.h"
#include "administration/WorkstationList.h"
#include "administration/WorkstationMaint.h"
#include "administration/frmAccessMaint.h"
#include "administration/frmChangeUserPassword.h"
#include "administration/frmChangeWorkstationName.h"
#include "administration/frmCurrentUsersList.h"
#include "administration/frmLockQueueList.h"
#include "administration/frmOptions.h"
#include "core/Session.h"
#include "platform/base/AppContext.h"
#include "platform/base/Clock.h"
#include "platform/base/PasswordHash.h"
#include "platform/db/Connection.h"
#include "platform/settings/Settings.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FormRegistry.h"
#include "support/Screenshots.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QTemporaryDir>

namespace {

using db::Value;
using shots::at;
using shots::insert;

// Fills the users database. Rows are found later by number alone, so the order of the inserts
// counts: in the newly made tables the first row gets ID 1, and the sessions below, CurrentUserID
// in main and the windows opened by ID all rely on that.
void fillUsers(const QString& cs)
{
    db::Connection c;
    c.Open(cs);
    struct User {
        const char* name;
        bool access, administrator;
    };
    // DSMITH has to stay second, because main signs in as user 2 under that name and opens the
    // user window on record 2. A new user belongs at the end, or the user numbers in the sessions
    // shift.
    for (const User& u : {User{"ADMIN", true, true}, User{"DSMITH", true, true}, User{"JLOPEZ", true, false},
                          User{"KWARD", false, false}, User{"TEMP", true, false}})
        insert(c, "Application User List",
               {{"User Name", Value(u.name)}, {"Password", Value(platform::hashPassword(QStringLiteral("secret")))},
                {"Allow Access", Value(u.access)}, {"Administrator", Value(u.administrator)},
                {"Date Created", Value(at(2024, 1, 8, 9, 0))}, {"Created By", Value("ADMIN")},
                {"Last Updated", Value(at(2026, 2, 17, 14, 2))}, {"Updated By", Value("DSMITH")}});
    // Only the first entry spells out std::pair; it fixes the element type, which lets the others
    // be plain braces. FRONT-DESK becomes workstation 1, INTAKE-1 becomes 2 and INTAKE-2 becomes
    // 3.
    for (auto [ws, notes] : {std::pair{"FRONT-DESK", "Reception area"},
                             {"INTAKE-1", "Intake office, second floor"},
                             {"INTAKE-2", "Intake office, second floor"},
                             {"LAPTOP-7", "Court liaison laptop, Montgomery County Common Pleas Court"}})
        insert(c, "Application Workstation List",
               {{"Workstation Name", Value(ws)},
                {"Allow Access", Value(true)},
                {"Active", Value(true)},
                {"Notes", Value(notes)},
                {"Date Created", Value(at(2024, 1, 8, 9, 5))},
                {"Created By", Value("ADMIN")}});
    // The time out is a Value rather than a QDateTime so that an empty one can be stored for a
    // session that has not ended.
    struct Session {
        int user, workstation;
        QDateTime in;
        Value out;
        bool terminated;
    };
    // Two ended sessions and three open ones. The second was terminated, and its time out, 9 March
    // 7:55, is the moment the same user's next session starts. The open ones belong to DSMITH,
    // JLOPEZ and TEMP; with the clock that main fixes at 9:41 they have run for 1:46, 1:11 and
    // 0:29 hours.
    const Session sessions[] = {
        {2, 1, at(2026, 3, 5, 8, 2), Value(at(2026, 3, 5, 17, 1)), false},
        {2, 1, at(2026, 3, 6, 7, 58), Value(at(2026, 3, 9, 7, 55)), true},
        {2, 1, at(2026, 3, 9, 7, 55), Value(), false},
        {3, 2, at(2026, 3, 9, 8, 30), Value(), false},
        {5, 3, at(2026, 3, 9, 9, 12), Value(), false},
    };
    for (const Session& s : sessions)
        insert(c, "Access Log", {{"User ID", Value(s.user)}, {"Computer ID", Value(s.workstation)}, {"Time In", Value(s.in)},
                                 {"Time Out", s.out}, {"Terminated", Value(s.terminated)}});
}

// Fills the main database: the single settings row, the notice types and two record locks. The
// dates are written out instead of taken from the clock, so the rows are the same on each run.
void fillMain(const QString& cs)
{
    db::Connection c;
    c.Open(cs);
    insert(c, "Parameters",
           {{"ID", Value(1)}, {"Address Line 1", Value("61 Greene Street")}, {"Use Social Security Number", Value(true)},
            {"Use File Number", Value(true)}, {"Auto_Assign_File_Number", Value(true)},
            {"Last_File_Number_Assigned", Value(20417)}, {"Auto Assign Receipts", Value(true)}, {"Receipt_Copies", Value(2)},
            {"Capture_Photos", Value(true)}, {"Use_Waiting_List", Value(true)}, {"Track_Processing_Stats", Value(true)},
            {"Days_Of_Stat_History", Value(365)}, {"Track_Ethnicity", Value(false)}, {"Work Schedule Report", Value("cvr006.rpt")},
            {"Officer Title", Value("Program Director")}, {"Officer Name", Value("Dana Whitfield")},
            {"Failure Notice Type", Value(2)}, {"Agency_Name", Value("Agency")}, {"Agency_Name_Plural", Value("Agencies")},
            {"Agency_Name_Menu", Value("&Agency")}, {"Agency_Name_Menu_Plural", Value("A&gencies")},
            {"Data Initialized", Value(true)}, {"Work_Increment_Minutes", Value(15)},
            {"Next_Disqualifications_Rebuild", Value(at(2026, 3, 9, 22, 0))}, {"Next_Rebuild_Requested_By", Value(2)}});
    for (const char* prompt : {"Completion", "Failure to Appear", "Failure to Complete", "Reminder"})
        insert(c, "Notice Types", {{"Prompt", Value(prompt)}});
    // This lock fits the sessions in the users database: JLOPEZ signed in on INTAKE-1 at 8:30 and
    // took it at 8:47. Locks carry names, not IDs, so the spelling has to match the user and
    // workstation lists.
    insert(c, "CV_Lock_Queue", {{"Table_Name", Value("Clients")}, {"Table_ID", Value(1874)}, {"User_Name", Value("JLOPEZ")},
                                {"Workstation_Name", Value("INTAKE-1")}, {"Date_Locked", Value(at(2026, 3, 9, 8, 47))}});
    // An old lock for contrast: taken on 6 March, while TEMP's only logged session starts on 9
    // March.
    insert(c, "CV_Lock_Queue", {{"Table_Name", Value("Cases")}, {"Table_ID", Value(5120)}, {"User_Name", Value("TEMP")},
                                {"Workstation_Name", Value("INTAKE-2")}, {"Date_Locked", Value(at(2026, 3, 6, 16, 12))}});
}

// Opens the detail window F on one record and returns it, still open, for the caller to picture
// and close. The request is set before the window is shown and activated, so that it is in place
// when Form_Activate runs. That handler is called directly rather than left to a window event.
template <class F>
F& showDetail(int id)
{
    auto& w = ui::form<F>();
    w.setOpenRequest(core::OpenRequest::record(id));
    w.show();
    w.Form_Activate();
    return w;
}

} // namespace

// Prepares the surroundings first (temporary folder, databases, session, clock), then takes the
// windows one after another: open, fill, save the picture, close. Returns 2 when no output folder
// comes back from the arguments, before anything is created.
int main(int argc, char** argv)
{
    // Has to be set before the QApplication is built, since Qt chooses its platform plugin there.
    // With it no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Fixes the default format of dates and numbers, so that the pictures do not depend on the
    // language of the machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString out = shots::outputFolder(argc, argv, "administration_screenshots");
    if (out.isEmpty())
        return 2;
    // Holds the settings and both databases, and is deleted with its contents when main returns.
    QTemporaryDir dir;
    // Set before fillUsers, which hashes a password for each of its five users.
    platform::setLowestPasswordCost(true);
    // Points the settings into the temporary folder, ahead of the first SaveSetting, to keep the
    // sample values apart from the settings of whoever runs the program.
    qputenv("CORVANE_CONFIG_DIR", dir.filePath(QStringLiteral("settings")).toLocal8Bit());
    auto& s = core::session();
    s.MainConnectionString = shots::makeDatabase(dir.filePath(QStringLiteral("CV.MDB")),
                                                 {"Parameters", "CV_Lock_Queue", "Cases", "Notice Types"}, schema::Database::Main);
    s.UsersConnectionString =
        shots::makeDatabase(dir.filePath(QStringLiteral("CV_USERS.MDB")),
                            {"Application User List", "Application Workstation List", "Access Log", "Activity Log"},
                            schema::Database::Users);
    s.setDialect(true);
    // Name, number and workstation have to agree with the rows of fillUsers: DSMITH is its second
    // user and an administrator, FRONT-DESK its first workstation.
    s.CurrentUserName = QStringLiteral("DSMITH");
    s.CurrentUserID = 2;
    s.IsAdministrator = true;
    s.CurrentWorkstationName = QStringLiteral("FRONT-DESK");
    fillUsers(s.UsersConnectionString);
    fillMain(s.MainConnectionString);
    const QString data = QStringLiteral("/srv/corvane/data/");
    settings::SaveSetting(QStringLiteral("CV"), QStringLiteral("Data"), QStringLiteral("CV Data Path"), data);
    settings::SaveSetting(QStringLiteral("CV"), QStringLiteral("Data"), QStringLiteral("CV Common Path"), QStringLiteral("/srv/corvane/common"));
    settings::SaveSetting(QStringLiteral("KX"), QStringLiteral("Data"), QStringLiteral("KX Data Path"), data);
    // Fixed before the first window opens, so that whatever is worked out from the current time
    // looks the same on each run. It lies after the sample sessions and locks.
    platform::clock().fixNow(at(2026, 3, 9, 9, 41));

    auto& options = ui::form<administration::frmOptions>();
    options.show();
    options.Form_Activate();
    shots::save(options, out + QStringLiteral("/options-window.png"));
    options.CancelButton_Click();

    auto& users = ui::form<administration::UserList>();
    users.show();
    users.RefreshList();
    users.grid()->setRow(1);
    shots::save(users, out + QStringLiteral("/user-list.png"));

    auto& user = showDetail<administration::UserMaint>(2);
    shots::save(user, out + QStringLiteral("/user-window.png"));
    user.CancelButton_Click();
    users.unload();

    auto& stations = ui::form<administration::WorkstationList>();
    stations.show();
    stations.RefreshList();
    shots::save(stations, out + QStringLiteral("/workstation-list.png"));

    auto& ws = showDetail<administration::WorkstationMaint>(1);
    shots::save(ws, out + QStringLiteral("/workstation-window.png"));
    ws.CancelButton_Click();
    stations.unload();

    // Record 2 is the terminated session of DSMITH, from 6 March 7:58 to 9 March 7:55, which makes
    // 71 hours and 57 minutes.
    auto& access = showDetail<administration::frmAccessMaint>(2);
    shots::save(access, out + QStringLiteral("/access-detail.png"));
    access.unload();

    auto& current = ui::form<administration::frmCurrentUsersList>();
    current.show();
    current.RefreshList();
    shots::save(current, out + QStringLiteral("/current-users.png"));
    current.unload();

    auto& locks = ui::form<administration::frmLockQueueList>();
    locks.show();
    locks.RefreshList();
    shots::save(locks, out + QStringLiteral("/updates-in-progress.png"));
    locks.unload();

    auto& password = ui::form<administration::frmChangeUserPassword>();
    password.show();
    // The text is there only for the picture: no button is clicked before the window is unloaded.
    for (QLineEdit* box : {password.Text1, password.Text2, password.Text3})
        box->setText(QStringLiteral("correct-horse"));
    shots::save(password, out + QStringLiteral("/change-password.png"));
    password.unload();

    // Stored before the window is created, so that a current name is already there when it loads.
    settings::SaveSetting(QStringLiteral("Vantrel Software"), QStringLiteral("Settings"), QStringLiteral("Workstation Name"),
                          QStringLiteral("FRONT-DESK"));
    auto& rename = ui::form<administration::frmChangeWorkstationName>();
    rename.show();
    rename.txtWorkstation->setText(QStringLiteral("INTAKE-2"));
    // Setting the text from code does not move the focus, so the handler that normally runs on
    // leaving the box is called by hand. INTAKE-2 is a name already in the workstation list.
    rename.txtWorkstation_LostFocus();
    shots::save(rename, out + QStringLiteral("/change-workstation-name.png"));
    rename.unload();

    // Done while the application object and the temporary folder still exist; both are destroyed
    // only after the return, the folder first.
    platform::AppContext::instance().reset();
    return 0;
}
