/*
 * Checks how the start-up finds out which kind of database is used and where its files are. Each
 * test writes settings and makes folders, calls a resolve function, then reads the result from the
 * shared session and from the settings. Questions and dialogs come up inside those calls, so their
 * answers are prepared beforehand. A refused question or dialog must give false and mark the
 * program as ending.
 */
#include "StartupTest.h"

#include "startup/DataLocation.h"
#include "startup/GetDataPath.h"
#include "startup/ProgramEnd.h"
#include "startup/frmGetSQLInfo.h"
#include "support/ScriptedBoxes.h"

#include <QFileInfo>
#include <QPushButton>

using namespace startuptest;

namespace {

// Adds nothing to FolderTest; it only gives these tests their own suite name.
class DataLocationTest : public FolderTest {};

// Goes through the three answers to the database type question, and through a stored value that is
// neither of the two expected spellings.
TEST_F(DataLocationTest, TheDatabaseTypeIsAskedOnce)
{
    // One answer with what it must leave behind: the stored text and the session's file or server
    // flag.
    struct Case {
        int answer;
        const char* stored;
        bool access;
    };
    for (const Case& c : {Case{ui::vbYes, "Access", true}, Case{ui::vbNo, "SQL Server", false}}) {
        // Without this the second pass would find the answer of the first and ask nothing.
        settings::DeleteSetting("CV", "Data", "Datasource Type");
        ScriptedBoxes boxes;
        boxes.answer(c.answer, "Click YES if you using the SQLite version of Corvane.");
        ASSERT_TRUE(startup::ResolveDataSourceType());
        EXPECT_EQ(boxes.titles().at(0), "Corvane Database Type");
        EXPECT_EQ(boxes.shown().at(0).style, int(ui::vbYesNoCancel));
        EXPECT_EQ(setting("CV", "Data", "Datasource Type"), c.stored);
        EXPECT_EQ(core::session().IsAccess, c.access);
        // The date delimiter follows the type: Yes stores "Access" and gives #, No stores "SQL
        // Server" and gives an apostrophe.
        EXPECT_EQ(core::session().SQLDateDelimiter, c.access ? "#" : "'");
        // stored now: no question
        ASSERT_TRUE(startup::ResolveDataSourceType());
    }
    // only "Access" exactly is the file data source
    save("CV", "Data", "Datasource Type", "access");
    startup::ResolveDataSourceType();
    EXPECT_TRUE(core::session().IsSQLServer);

    // Cancel brings a second box, the termination message, and stores nothing, so the question is
    // still open at the next start.
    settings::DeleteSetting("CV", "Data", "Datasource Type");
    ScriptedBoxes boxes;
    boxes.answer(ui::vbCancel, "Click CANCEL");
    boxes.answer(ui::vbOK, "Corvane terminated.");
    EXPECT_FALSE(startup::ResolveDataSourceType());
    EXPECT_TRUE(startup::ProgramEnding());
    EXPECT_EQ(setting("CV", "Data", "Datasource Type"), "");
}

// Both stored folders lack the final slash. The session's folder gets one, and the file paths keep
// the spelling found on disk, so CV.MDB is reported as cv.mdb.
TEST_F(DataLocationTest, TheFileDatabasesOfTheDataFolder)
{
    // names of any letter case; the stored folder without its final "/"
    const QString data = makeFolder("data", {"cv.mdb", "CV_Users.mdb", "CV_SANDS.MDB"});
    const QString kx = makeFolder("kx", {"VTSYS.MDB"});
    // read-only files are made writable, the system database too
    for (const QString& f : QStringList{data + "/cv.mdb", data + "/CV_Users.mdb", kx + "/VTSYS.MDB"})
        QFile::setPermissions(f, QFile::ReadOwner);
    save("CV", "Data", "Datasource Type", "Access");
    save("CV", "Data", "CV Data Path", data);
    save("KX", "Data", "KX Data Path", kx);
    ASSERT_TRUE(startup::ResolveDataLocation());
    const core::Session& s = core::session();
    EXPECT_EQ(s.DataFolder, data + u'/');
    EXPECT_EQ(s.MainDatabaseFile, data + "/cv.mdb");
    // Only the main connection string carries a user ID and password part; the one for the users
    // file ends after the security setting.
    EXPECT_EQ(s.MainConnectionString, "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + data
                                          + "/cv.mdb;Persist Security Info=False;User ID=admin;Password=;");
    EXPECT_EQ(s.UsersConnectionString, "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + data + "/CV_Users.mdb;Persist Security Info=False");
    EXPECT_EQ(s.QueryDatabaseFile, data + "/CV_SANDS.MDB");
    EXPECT_TRUE(s.SystemDatabaseFound);
    EXPECT_EQ(s.SystemDatabasePath, kx + "/VTSYS.MDB");
    EXPECT_FALSE(s.IsLaptopMode);
    for (const QString& f : QStringList{data + "/cv.mdb", data + "/CV_Users.mdb", kx + "/VTSYS.MDB"})
        EXPECT_TRUE(QFileInfo(f).permissions().testFlag(QFile::WriteOwner)) << f.toStdString();
}

// The folder holds no CV.MDB, because the main data is on the server. The users file takes its
// place as proof of the folder and is also what MainDatabaseFile names.
TEST_F(DataLocationTest, TheServerDataSourceProvesItsFolderByTheUsersFile)
{
    const QString data = makeFolder("data", {"CV_USERS.MDB", "CV_SANDS.MDB"});
    save("CV", "Data", "Datasource Type", "SQL Server");
    save("CV", "Data", "CV Data Path", data);
    save("CV", "Data", "Server Name", "db.example:5433");
    save("CV", "Data", "Trusted Connection", "No");
    save("CV", "Data", "Server User ID", "clerk");
    ASSERT_TRUE(startup::ResolveDataLocation());
    const core::Session& s = core::session();
    EXPECT_EQ(s.MainDatabaseFile, data + "/CV_USERS.MDB");
    // the password stays in libpq's password file
    EXPECT_EQ(s.MainConnectionString,
              "Provider=SQLOLEDB.1;Data Source=db.example:5433;Persist Security Info=False;Initial Catalog=Corvane;UID=clerk;Pwd=;");
    // No KX folder was stored in this test, and the location still resolves: the system database
    // is optional here.
    EXPECT_FALSE(s.SystemDatabaseFound);

    // A trusted connection puts Integrated Security into the string and drops UID and Pwd,
    // although the user ID is still stored. The reference s sees the new values because it refers
    // to the session itself.
    save("CV", "Data", "Trusted Connection", "Yes");
    ASSERT_TRUE(startup::ResolveDataLocation());
    EXPECT_EQ(s.MainConnectionString,
              "Provider=SQLOLEDB.1;Integrated Security=SSPI;Data Source=db.example:5433;Persist Security Info=False;Initial Catalog=Corvane;");

    // any other value brings the server dialog; its Cancel ends the program
    save("CV", "Data", "Trusted Connection", "Maybe");
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "Corvane terminated.");
    // Has to be set up before the call, since the dialog opens and is cancelled while
    // ResolveDataLocation() is still running.
    whenShown<startup::frmGetSQLInfo>([](startup::frmGetSQLInfo& d) { d.CancelButton->click(); });
    EXPECT_FALSE(startup::ResolveDataLocation());
    EXPECT_TRUE(startup::ProgramEnding());
}

// The stored folder does not exist, so the dialog opens and its choice replaces the stored path,
// this time with the final slash. The next start then needs no dialog.
TEST_F(DataLocationTest, AMissingDataFolderBringsTheLocateDialog)
{
    const QString data = makeFolder("data", {"CV.MDB", "CV_USERS.MDB", "CV_SANDS.MDB"});
    save("CV", "Data", "Datasource Type", "Access");
    save("CV", "Data", "CV Data Path", folder_.file("nowhere"));
    whenShown<startup::GetDataPath>([data](startup::GetDataPath& d) {
        EXPECT_EQ(d.windowTitle(), "Get CV.MDB Database Location");
        d.setFolder(data);
        d.cmdOK->click();
    });
    ASSERT_TRUE(startup::ResolveDataLocation());
    EXPECT_EQ(core::session().DataFolder, data + u'/');
    EXPECT_EQ(setting("CV", "Data", "CV Data Path"), data + u'/');
}

TEST_F(DataLocationTest, LaptopModeWithoutAnOfficeFolderUsesTheLocalFolder)
{
    // laptop mode without an office folder works on the local folder
    const QString local = makeFolder("local", {"CV.MDB", "CV_USERS.MDB", "CV_SANDS.MDB"});
    save("CV", "Data", "CV Data Path", local);
    ASSERT_TRUE(startup::BuildRemoteDataPaths());
    const core::Session& s = core::session();
    EXPECT_EQ(s.MainDatabaseFile, local + "/CV.MDB");
    // CV_LISTS.MDB was not put in the folder, yet its path is set and the call succeeds: the path
    // is built from the folder without asking for the file.
    EXPECT_EQ(s.ListsDatabaseFile, local + "/CV_LISTS.MDB");
    EXPECT_EQ(s.UsersDatabaseFile, local + "/CV_USERS.MDB");
    EXPECT_FALSE(s.IsLaptopMode);
}

} // namespace
