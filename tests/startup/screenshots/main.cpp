// Screenshots of the start-up and sign-in windows, taken offscreen over a new
// installation in a temporary folder:
//   startup_screenshots <output folder>
// Writes startup-logon.png, startup-locate.png, startup-new-installation.png,
// startup-server-settings.png, startup-laptop.png, startup-about.png,
// startup-tech-support.png, startup-message.png, startup-updating.png and
// check-data-structure.png.
#include "../OfficeFiles.h"
#include "core/Session.h"
#include "platform/base/AppContext.h"
#include "platform/base/Clock.h"
#include "platform/settings/Settings.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MsgBoxScript.h"
#include "schema/Installation.h"
#include "startup/ConnectionStrings.h"
#include "startup/GetDataPath.h"
#include "startup/Startup.h"
#include "startup/VTLogon.h"
#include "startup/frmCheckDataStructure.h"
#include "startup/frmGetSQLInfo.h"
#include "startup/frmMessage.h"
#include "startup/frmNewInstallation.h"
#include "startup/frmSetupLaptop.h"
#include "startup/frmUpdating.h"
#include "support/Screenshots.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

// Only the value is a QString: application, section and key are plain Latin-1 literals, while a
// folder path in the value keeps whatever characters it has.
void save(const char* app, const char* section, const char* key, const QString& value)
{
    settings::SaveSetting(QString::fromLatin1(app), QString::fromLatin1(section), QString::fromLatin1(key), value);
}

// Opens without the Text flag, so "\n" goes out as a single byte on every platform, and replaces a
// file already there. The file closes when `f` goes out of scope.
void writeFile(const QString& path, const char* text)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
}

// The system database's geography: Ohio and one of its counties.
QString geography(const QString& folder)
{
    // QFile creates no folders, so the path has to exist before the first writeFile().
    QDir().mkpath(folder);
    // The four files hang together by ID: country 1 owns region 1 (OH), and both own the county
    // row. The postal code row names its state and county by text instead, so "OH" and
    // "Montgomery" must match the rows above it.
    writeFile(folder + "/countries.csv",
              "ID,Name,Independent Sovereignty,Postal Code Verify Length,ISO Code\n1,United States,1,5,US\n");
    writeFile(folder + "/national_administrative_regions.csv", "ID,Country ID,Abbreviation,Name\n1,1,OH,Ohio\n");
    writeFile(folder + "/local_administrative_regions.csv", "ID,Country ID,Region ID,Name,County Code\n1,1,1,Montgomery,113\n");
    writeFile(folder + "/postal_codes.csv", "Country ID,Postal Code,City,State/Province,County\n1,45402,Dayton,OH,Montgomery\n");
    return folder;
}

// The office's installation in `data`, the settings store and the session
// pointing at it, nobody signed in.
void install(const QString& data, const QString& geographyFolder)
{
    schema::NewInstallation r;
    r.place.dataFolder = data;
    r.place.systemFolder = data;
    r.workstationName = QStringLiteral("FRONT-DESK");
    // The same user name and password are typed into the sign-in window in main(); change them
    // together.
    r.userName = QStringLiteral("DWHITFIELD");
    r.password = QStringLiteral("Riverside-2026");
    r.geographyFolder = geographyFolder;
    r.letterhead = {QStringLiteral("Miami Valley Community Service Program"), QStringLiteral("220 North Main Street"),
                    QStringLiteral("Suite 1400"), QStringLiteral("Dayton, OH 45402"), QStringLiteral("(937) 555-0100")};
    schema::CreateInstallation(r);

    save("CV", "Data", "Datasource Type", QStringLiteral("Access"));
    // `data` arrives with its closing slash, and both data paths get the one folder.
    save("CV", "Data", "CV Data Path", data);
    save("KX", "Data", "KX Data Path", data);
    save("Vantrel Software", "Settings", "Workstation Name", QStringLiteral("FRONT-DESK"));
    save("Vantrel Software", "Settings", "Laptop", QStringLiteral("No"));
    save("CV", "Control", "Initialized", QStringLiteral("Yes"));

    core::Session& s = core::session();
    s.setDialect(true);
    s.DataFolder = data;
    // The file name has to be set before the connection string, which is built from it.
    s.MainDatabaseFile = startup::FileInFolder(data, "CV.MDB");
    s.MainConnectionString = startup::AccessMainConnectionString(s.MainDatabaseFile);
    startuptest::useOfficeFiles(s, data);
    s.CurrentWorkstationName = QStringLiteral("FRONT-DESK");
}

// Runs the event loop several times because handling one event can post others, as when showing a
// window leads to a layout and then to painting. It does not wait for timers that are not yet due.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this must come before it.
    // With "offscreen" no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The X's are replaced to make a unique name. Declared before `app`, the folder is deleted
    // after it, since destructors run in reverse order.
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/Corvane Office-XXXXXX"));
    // Both variables point into the temporary folder and are set before the application object
    // exists, so whatever reads them from there on finds these folders and not the user's own.
    qputenv("CORVANE_CONFIG_DIR", dir.filePath(QStringLiteral("settings")).toLocal8Bit());
    qputenv("HOME", dir.filePath(QStringLiteral("home")).toLocal8Bit());
    QApplication app(argc, argv);
    // Default-made QLocale objects follow this, so dates and numbers do not vary with the
    // machine's regional settings.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString out = shots::outputFolder(argc, argv, "startup_screenshots");
    if (out.isEmpty())
        return 2;
    // a box nobody answers would stop the run: every box is noted and passed
    auto& boxes = platform::AppContext::instance().get<ui::MsgBoxScript>();
    boxes.activate([](const QString& box) { std::fprintf(stderr, "message box: %s\n", qPrintable(box)); });
    platform::clock().setSpeedFactor(0);

    // a plain folder name for the pictures, removed again at the end
    QDir office(QDir::tempPath() + QStringLiteral("/Corvane Shared Data"));
    // The name is fixed, so a run that stopped early leaves its folder behind; clearing it first
    // lets the installation start from nothing.
    office.removeRecursively();
    const QString data = startup::FolderWithSlash(office.filePath(QStringLiteral("Montgomery County Community Service")));
    // filePath() only composes a name; the folder itself is made here.
    QDir().mkpath(data);
    // The geography files are written while the arguments are evaluated, so they exist before
    // install() starts.
    install(data, geography(dir.filePath(QStringLiteral("geography"))));

    {
        // ui::form gives a reference, so leaving the block does not destroy the window; it has to
        // be put away explicitly before the next picture.
        auto& w = ui::form<startup::VTLogon>();
        w.show();
        settle();
        // Filled in after the window has settled, so anything that showing it does to the fields
        // comes first.
        w.Text1->setText(QStringLiteral("DWHITFIELD"));
        w.Text2->setText(QStringLiteral("Riverside-2026"));
        shots::save(w, out + QStringLiteral("/startup-logon.png"));
        w.hide();
    }
    {
        auto& w = ui::form<startup::GetDataPath>();
        // The file name goes in before prepare(), and prepare() runs before the window is shown.
        w.dbFile = QStringLiteral("CV.MDB");
        w.prepare();
        w.show();
        settle();
        shots::save(w, out + QStringLiteral("/startup-locate.png"));
        w.hide();
    }
    {
        auto& w = ui::form<startup::frmNewInstallation>();
        // This folder is only named on the window; it is not created here.
        w.setPlace(QStringLiteral("in ") + QDir::toNativeSeparators(office.filePath(QStringLiteral("Greene County Office"))));
        w.txtOrganization->setText(QStringLiteral("Miami Valley Community Service Program"));
        w.txtAddress[0]->setText(QStringLiteral("220 North Main Street"));
        w.txtAddress[1]->setText(QStringLiteral("Suite 1400"));
        w.txtAddress[2]->setText(QStringLiteral("Dayton, OH 45402"));
        w.txtPhone->setText(QStringLiteral("(937) 555-0100"));
        w.txtWorkstation->setText(QStringLiteral("FRONT-DESK"));
        w.txtUserName->setText(QStringLiteral("DWHITFIELD"));
        w.txtPassword->setText(QStringLiteral("Riverside-2026"));
        w.txtConfirm->setText(QStringLiteral("Riverside-2026"));
        w.show();
        settle();
        shots::save(w, out + QStringLiteral("/startup-new-installation.png"));
        w.hide();
    }
    {
        auto& w = ui::form<startup::frmGetSQLInfo>();
        w.AppID = QStringLiteral("CV");
        w.loadSettings();
        w.show();
        settle();
        // Typed after loadSettings() and the first events, so the stored settings do not replace
        // the sample values.
        w.Text1->setText(QStringLiteral("casedb.montgomerycountyohio.example:5433"));
        w.Text2->setText(QStringLiteral("corvane_office"));
        w.Text3->setText(QStringLiteral("Riverside-2026"));
        w.Text4->setText(QStringLiteral("Riverside-2026"));
        shots::save(w, out + QStringLiteral("/startup-server-settings.png"));
        w.hide();
    }
    {
        // Sample paths for the laptop's own folder and the office's. They are stored before the
        // window is fetched, so it can find them, and neither folder is created here.
        save("CV", "Data", "CV Data Path", QStringLiteral("/home/dwhitfield/Corvane/Montgomery County Community Service/"));
        save("CV", "Data", "Remote CV Data Path", QStringLiteral("/mnt/office/corvane/Montgomery County Community Service/"));
        auto& w = ui::form<startup::frmSetupLaptop>();
        w.chkCopy->setChecked(true);
        w.show();
        settle();
        // expandedTo() takes the larger of each dimension, so the window can grow but not shrink:
        // a hint of 700 x 300 and a size of 500 x 400 give 700 x 400.
        w.resize(w.sizeHint().expandedTo(w.size())); // as wide as its folder names
        shots::save(w, out + QStringLiteral("/startup-laptop.png"));
        w.hide();
        // Puts the real data folder back, since the windows that follow share the same settings.
        save("CV", "Data", "CV Data Path", data);
        save("CV", "Data", "Remote CV Data Path", QString());
    }

    core::Session& s = core::session();
    // The windows above are taken with nobody signed in. The ones below see a signed-in
    // administrator, set straight into the session because the sign-in window was only pictured.
    s.CurrentUserName = QStringLiteral("DWHITFIELD");
    s.CurrentUserID = 1;
    s.IsAdministrator = true;
    s.CurrentWorkstationID = 1;
    s.LoggedOn = true;
    {
        auto& w = ui::form<startup::Startup>();
        w.show();
        settle();
        shots::save(w, out + QStringLiteral("/startup-about.png"));
        w.hide();
    }
    {
        auto& w = ui::form<startup::TechSupport>();
        w.show();
        settle();
        shots::save(w, out + QStringLiteral("/startup-tech-support.png"));
        w.unload();
    }
    {
        // This window comes from its own pair of functions, so there is no show() here and
        // CloseMessageWindow() takes the place of hide().
        auto& w = startup::ShowMessageWindow(QStringLiteral("Compacting the Corvane Data Base"),
                                             QStringLiteral("Compacting... Please wait..."));
        settle();
        shots::save(w, out + QStringLiteral("/startup-message.png"));
        startup::CloseMessageWindow();
    }
    {
        auto& w = ui::form<startup::frmUpdating>();
        // Stopped before the window is shown, so that a tick cannot fire while settle() runs the
        // events.
        w.Timer1->stop();
        w.show();
        settle();
        shots::save(w, out + QStringLiteral("/startup-updating.png"));
        w.hide();
    }
    {
        auto& w = ui::form<startup::frmCheckDataStructure>();
        w.show();
        settle();
        // Calls the button's handler directly, so the picture shows the window after the button's
        // work; the second settle() lets it repaint.
        w.cmdProceed_Click();
        settle();
        shots::save(w, out + QStringLiteral("/check-data-structure.png"));
        w.unload();
    }

    // Reset while `app` still exists and before the office folder goes, so what the context holds
    // is let go ahead of both. References taken from it must not be used after this.
    platform::AppContext::instance().reset();
    office.removeRecursively();
    return 0;
}
