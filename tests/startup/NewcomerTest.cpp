// A newcomer's first start: the database type, the locate dialog creating a
// new installation, the logon of its administrator, the start-up window.
#include "StartupTest.h"

#include "platform/db/Create.h"
#include "schema/Version.h"
#include "startup/DataLocation.h"
#include "startup/GetDataPath.h"
#include "startup/MainWindowHook.h"
#include "startup/NewInstallation.h"
#include "startup/Startup.h"
#include "startup/VTLogon.h"
#include "startup/VersionCheck.h"
#include "startup/frmNewInstallation.h"
#include "support/ScreenFit.h"
#include "support/ScriptedBoxes.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace startuptest;

namespace {

// Does not build on StartupTest, because these tests must begin without an installation and create
// it through the program's own windows.
class NewcomerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The default data folder follows this variable, so the new installation lands in the
        // test's folder and not among the real data of the person running the tests.
        qputenv("XDG_DATA_HOME", folder_.file("xdg").toUtf8());
        qputenv("CORVANE_SHARE_DIR", folder_.file("share").toUtf8());
        // Written to the place that CORVANE_SHARE_DIR names, so that creating an installation
        // finds geography files there.
        smallGeography(folder_.file("share/geography"));
        platform::clock().setSpeedFactor(0);
    }
    void TearDown() override
    {
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("CORVANE_SHARE_DIR");
    }
    testenv::TestFolder folder_;
};

TEST_F(NewcomerTest, FromNothingToALoggedOnSession)
{
    int mainWindow = 0;
    // Counts the calls in place of opening a main window. The count must be exactly 1 once OK is
    // pressed in the start-up window at the end.
    startup::setShowMainWindowHook([&] { ++mainWindow; });
    const QString data = folder_.file("xdg/Corvane/");
    ScriptedBoxes boxes;
    boxes.answer(ui::vbYes, "Click YES if you using the SQLite version of Corvane.");
    // Both callbacks are registered before the logon window is shown, because that starts the
    // chain: the question about the database type, then this dialog, whose install button leads to
    // the form for the new installation.
    whenShown<startup::GetDataPath>([&](startup::GetDataPath& d) {
        EXPECT_EQ(d.currentFolder(), data); // the user's data folder
        d.cmdCDInstall->click();
    });
    whenShown<startup::frmNewInstallation>([](startup::frmNewInstallation& n) {
        // the window fits what it says: the whole place and every box
        EXPECT_TRUE(n.lblPlace->text().startsWith(QStringLiteral("A new installation will be created ")));
        // heightForWidth gives the height the wrapped text needs at the label's present width; a
        // lower label would cut off the end of a long folder name.
        EXPECT_GE(n.lblPlace->height(), n.lblPlace->heightForWidth(n.lblPlace->width()));
        testenv::ExpectAllInside(n);
        // The third address line is left blank on purpose; its stored value is checked further
        // down.
        n.txtOrganization->setText("Greene County Community Service");
        n.txtAddress[0]->setText("41 N. Detroit Street");
        n.txtAddress[1]->setText("Xenia, OH 45385");
        n.txtPhone->setText("(937) 555-0142");
        n.txtWorkstation->setText("FRONT-DESK");
        n.txtUserName->setText("Pat");
        n.txtPassword->setText("Sesame");
        n.txtConfirm->setText("Sesame");
        n.cmdOK->click();
    });
    startup::VTLogon& logon = ui::form<startup::VTLogon>();
    logon.show();
    // The set-up goes on after show() returns, so the test waits for the workstation's name to
    // appear. The rest depends on it, hence the ASSERT.
    ASSERT_TRUE(waitFor([&] { return logon.WorkstationLabel->text() == "FRONT-DESK"; }));
    EXPECT_EQ(logon.lblAppName->text(), "Corvane Logon");
    for (const char* file : {"CV.MDB", "CV_USERS.MDB", "CV_SANDS.MDB", "VTSYS.MDB"})
        EXPECT_TRUE(QFileInfo::exists(data + file)) << file;
    EXPECT_EQ(settings::GetSetting("CV", "Data", "CV Data Path"), data);
    EXPECT_EQ(settings::GetSetting("KX", "Data", "KX Data Path"), data);
    EXPECT_EQ(settings::GetSetting("CV", "Control", "Initialized"), "Yes");
    {
        // the letterhead where the letters, reports and receipts read it, and the primary office
        db::Connection c;
        c.Open(core::session().MainConnectionString);
        const db::ResultTable p = c.Query("SELECT Licensee, [Address Line 1], [Address Line 2], [Address Line 3], "
                                          "[Contact Phone] FROM [Parameters] WHERE ID = 1");
        ASSERT_EQ(p.rows.size(), 1u);
        EXPECT_EQ(p.rows[0][0].toString(), "Greene County Community Service");
        EXPECT_EQ(p.rows[0][1].toString(), "41 N. Detroit Street");
        EXPECT_EQ(p.rows[0][2].toString(), "Xenia, OH 45385");
        // The blank third address line is expected as an empty text. It is compared as a
        // db::Value, not through toString like its neighbours.
        EXPECT_EQ(p.rows[0][3], db::Value(""));
        EXPECT_EQ(p.rows[0][4].toString(), "(937) 555-0142");
        const db::ResultTable o =
            c.Query("SELECT Location_Name, Address_Line_1, Phone_Number FROM Office_Locations WHERE ID = 1");
        ASSERT_EQ(o.rows.size(), 1u);
        EXPECT_EQ(o.rows[0][0].toString(), "Greene County Community Service");
        EXPECT_EQ(o.rows[0][1].toString(), "41 N. Detroit Street");
        EXPECT_EQ(o.rows[0][2].toString(), "(937) 555-0142");
    }

    // the administrator the person chose logs on
    logon.Text1->setText("pat");
    logon.Text2->setText("wrong");
    logon.OkButton->click();
    EXPECT_FALSE(core::session().LoggedOn);
    // Only the password is typed again, since a refusal leaves the window open for another try.
    logon.Text2->setText("sesame");
    logon.OkButton->click();
    ASSERT_TRUE(core::session().LoggedOn);
    EXPECT_EQ(core::session().CurrentUserName, "Pat");
    EXPECT_GT(core::session().AccessLogID, 0);

    startup::Startup* about = ui::findForm<startup::Startup>();
    ASSERT_NE(about, nullptr);
    // The labels are read only after the start-up window has finished its pass.
    ASSERT_TRUE(waitFor([&] { return about->passDone(); }));
    EXPECT_EQ(about->VersionLabel->text(), "Version: " + startup::VersionText(schema::Current.major, schema::Current.minor, 0));
    EXPECT_EQ(about->lblDatasource->text(), "SQLite Edition");
    EXPECT_EQ(about->lblUserName->text(), "Pat");
    EXPECT_FALSE(about->lblInstalledApps->text().isEmpty());
    about->OkButton->click();
    EXPECT_EQ(mainWindow, 1);
    // Only the question about the database type came as a message box; the refused password above
    // was not reported through one.
    EXPECT_TRUE(boxes.shown().size() == 1);
}

TEST_F(NewcomerTest, TheNewInstallationAsksForWhatItNeeds)
{
    // One form serves all the cases, because a refused OK leaves it open. Each case fills in the
    // five boxes again, so nothing carries over from the one before.
    startup::frmNewInstallation& n = ui::form<startup::frmNewInstallation>();
    struct Case {
        const char* organization;
        const char* workstation;
        const char* user;
        const char* password;
        const char* confirm;
        const char* message;
    };
    // Each row has a single fault. The organization and user names made of spaces show that blanks
    // do not count as a name, and the address and phone are never filled in, so they are not
    // required.
    const Case cases[] = {
        {" ", "WS", "Pat", "a", "a", "Please enter the name of your organization."},
        {"Office", "", "Pat", "a", "a", "Please enter the name of this workstation."},
        {"Office", "WS", "  ", "a", "a", "You cannot have a blank user name."},
        {"Office", "WS", "Pat", "", "", "Please choose a password"},
        {"Office", "WS", "Pat", "a", "b", "Passwords do not match."},
    };
    for (const Case& c : cases) {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, c.message);
        n.txtOrganization->setText(c.organization);
        n.txtWorkstation->setText(c.workstation);
        n.txtUserName->setText(c.user);
        n.txtPassword->setText(c.password);
        n.txtConfirm->setText(c.confirm);
        n.cmdOK->click();
        EXPECT_FALSE(n.accepted);
    }
    // The same limit of 20 characters that the logon set-up applies when it asks for a workstation
    // name.
    EXPECT_EQ(n.txtWorkstation->maxLength(), 20);
    // the primary office location takes the name, the address lines and the phone whole
    EXPECT_EQ(n.txtOrganization->maxLength(), 40);
    EXPECT_EQ(n.txtAddress[2]->maxLength(), 30);
    EXPECT_EQ(n.txtPhone->maxLength(), 15);
}

// The server data source: the main database "Corvane" on the server, the
// other databases in the chosen folder.
TEST_F(NewcomerTest, ANewInstallationWithItsMainDatabaseOnTheServer)
{
    if (testenv::pgConnInfo().isEmpty())
        GTEST_FAIL() << "CORVANE_TEST_PG is not set: run the tests through ./test";
    const QString server = testenv::pgHost() + ':' + QString::number(testenv::pgPort());
    const QString main = startup::TrustedServerConnectionString(server);
    // Creating the installation has to make this database itself, so one that already exists must
    // go first.
    if (db::ServerDatabaseExists(main))
        db::DropServerDatabase(main); // left by an interrupted run
    // These settings stand for a finished server dialog and must be in place before
    // CreateInstallationHere, which is to put the main database on the server they name.
    settings::SaveSetting("CV", "Data", "Datasource Type", "SQL Server");
    settings::SaveSetting("CV", "Data", "Server Name", server);
    settings::SaveSetting("CV", "Data", "Trusted Connection", "Yes");
    core::session().setDialect(false);
    const QString data = folder_.file("office");
    // The address and phone stay empty here, so the installation must also succeed without them.
    whenShown<startup::frmNewInstallation>([](startup::frmNewInstallation& n) {
        // the window fits what it says: the whole place and every box
        EXPECT_TRUE(n.lblPlace->text().startsWith(QStringLiteral("A new installation will be created ")));
        EXPECT_GE(n.lblPlace->height(), n.lblPlace->heightForWidth(n.lblPlace->width()));
        testenv::ExpectAllInside(n);
        n.txtOrganization->setText("Greene County Community Service");
        n.txtWorkstation->setText("WS1");
        n.txtUserName->setText("Pat");
        n.txtPassword->setText("Sesame");
        n.txtConfirm->setText("Sesame");
        n.cmdOK->click();
    });
    ASSERT_TRUE(startup::CreateInstallationHere(data));
    const core::Session& s = core::session();
    EXPECT_EQ(s.MainConnectionString, main);
    // There is no CV.MDB in the folder, as the main database is on the server, so the session
    // names the users database as the file that marks the folder.
    EXPECT_EQ(s.MainDatabaseFile, data + "/CV_USERS.MDB"); // found without regard to case
    EXPECT_TRUE(QFileInfo::exists(data + "/CV_USERS.MDB"));
    EXPECT_FALSE(QFileInfo::exists(data + "/CV.MDB"));
    {
        // The block closes this connection before the drop at the end, because PostgreSQL refuses
        // to drop a database while another session is connected to it.
        db::Connection c;
        c.Open(main);
        // The number is written out here, so it has to change along with the minor version that a
        // new installation records.
        EXPECT_EQ(c.QueryValue("SELECT [Minor Version Number] FROM [Parameters] WHERE [ID] = 1").toInt(), 23);
    }
    // the locate dialog's next check finds the folder
    EXPECT_TRUE(startup::ResolveDataLocation());
    EXPECT_EQ(s.MainConnectionString, main);
    platform::AppContext::instance().reset(); // nobody stays connected to the new database
    db::DropServerDatabase(main);
}

} // namespace
