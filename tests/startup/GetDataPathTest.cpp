/*
 * Checks the dialog in which the user shows where the data files are. The tests choose a folder by
 * hand or let the search offer one, press OK or Cancel, and then look at the stored folder
 * settings and the session's paths. A successful OK unloads the dialog, so each further step
 * fetches a new one through dialog(). The folders are made for each test, and two tests also
 * redirect the user's data folder and put it back at the end.
 */
#include "StartupTest.h"

#include "startup/GetDataPath.h"
#include "startup/ProgramEnd.h"
#include "support/ScriptedBoxes.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

using namespace startuptest;

namespace {

// Shared by the tests below: a prepared dialog, and a short way to read folder settings.
class GetDataPathTest : public FolderTest {
protected:
    // The file name must be set before prepare(), which reduces it to the name without folders and
    // sets the dialog up for that file. The reference is good only until the dialog unloads; after
    // that the tests look it up with findForm() or call this again.
    startup::GetDataPath& dialog(const QString& dbFile)
    {
        startup::GetDataPath& d = ui::form<startup::GetDataPath>();
        d.dbFile = dbFile;
        d.prepare();
        return d;
    }
    // Has the section "Data" built in. It hides the helper of the same name with three arguments
    // that the other start-up tests use, so tests of this class pass only the application and the
    // key.
    static QString setting(const char* app, const char* key)
    {
        return settings::GetSetting(QString::fromUtf8(app), QStringLiteral("Data"), QString::fromUtf8(key));
    }
};

// Three folders give three results: without the main file the dialog stays open, with only the
// main file it closes and saves nothing, and with all three files it saves the folder and fills
// the session.
TEST_F(GetDataPathTest, OkNeedsTheMainFileAndItsCompanions)
{
    const QString empty = makeFolder("empty", {});
    const QString half = makeFolder("half", {"CV.MDB"});
    const QString data = makeFolder("data", {"cv.mdb", "cv_users.mdb", "cv_sands.mdb"});
    // True chooses the file data source, in which CV.MDB itself has to be in the folder.
    core::session().setDialect(true);

    startup::GetDataPath& d = dialog(R"(C:\Vantrel Software\CV\CV.MDB)"); // folders in front are dropped
    EXPECT_EQ(d.dbFile, "CV.MDB");
    d.setFolder(empty);
    EXPECT_EQ(d.File1->count(), 0);
    // A folder without the wanted file is shown but not taken over as the path, which stays empty.
    EXPECT_EQ(d.txtDataPath->text(), "");
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Cannot find");
        // Typing the path goes round the folder list, so OK has to check for the file itself.
        d.txtDataPath->setText(empty);
        d.cmdOK->click();
    }
    EXPECT_TRUE(d.isLoaded());

    // the main file without the users file: the dialog closes without saving
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "as read-write.");
        d.setFolder(half);
        d.cmdOK->click();
    }
    EXPECT_FALSE(ui::findForm<startup::GetDataPath>());
    EXPECT_EQ(setting("CV", "CV Data Path"), "");

    // The first dialog is gone at this point, and d with it, so a new one is needed.
    startup::GetDataPath& again = dialog("CV.MDB");
    again.setFolder(data);
    EXPECT_EQ(again.File1->count(), 1); // found without regard to case
    EXPECT_EQ(again.txtDataPath->text(), data + u'/');
    again.cmdOK->click();
    EXPECT_FALSE(ui::findForm<startup::GetDataPath>());
    EXPECT_EQ(setting("CV", "CV Data Path"), data + u'/');
    const core::Session& s = core::session();
    // The session gets the name as it is on disk, cv.mdb, not the CV.MDB that was asked for. On a
    // file system that tells upper from lower case, the other spelling would not open.
    EXPECT_EQ(s.MainDatabaseFile, data + "/cv.mdb");
    EXPECT_EQ(s.MainConnectionString, "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + data
                                          + "/cv.mdb;Persist Security Info=False;User ID=admin;Password=;");
    EXPECT_EQ(s.UsersDatabaseFile, data + "/cv_users.mdb");
    EXPECT_EQ(s.QueryConnectionString, "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + data + "/cv_sands.mdb;Persist Security Info=False");
}

// Locates two files in turn and checks that each changes only its own settings and session values.
TEST_F(GetDataPathTest, TheServerDataSourceAndTheSystemDatabaseCanBeLocated)
{
    // the server data source: the users file proves the folder, the main connection stays
    const QString users = makeFolder("users", {"CV_USERS.MDB", "CV_SANDS.MDB"});
    core::Session& s = core::session();
    // False chooses the server data source. The connection string set next is a marker: it must
    // still be there after OK.
    s.setDialect(false);
    s.MainConnectionString = QStringLiteral("Provider=SQLOLEDB.1;Integrated Security=SSPI;Data Source=db;Initial Catalog=Corvane;");
    startup::GetDataPath& d = dialog("CV_Users.MDB");
    d.setFolder(users);
    d.cmdOK->click();
    EXPECT_FALSE(ui::findForm<startup::GetDataPath>());
    EXPECT_EQ(setting("CV", "CV Data Path"), users + u'/');
    // MainDatabaseFile names the users file here, since no main file exists in the folder, while
    // the main connection still leads to the server.
    EXPECT_EQ(s.MainDatabaseFile, users + "/CV_USERS.MDB");
    EXPECT_TRUE(s.MainConnectionString.startsWith("Provider=SQLOLEDB.1"));

    // the system database: its own folder setting and values
    const QString kx = makeFolder("kx", {"vtsys.mdb"});
    startup::GetDataPath& system = dialog("VTSYS.MDB");
    // The dialog has not been shown, so isVisible() would be false for any button. isVisibleTo()
    // tells whether the button would appear along with the dialog.
    EXPECT_FALSE(system.cmdCDInstall->isVisibleTo(&system));
    system.setFolder(kx);
    system.cmdOK->click();
    EXPECT_FALSE(ui::findForm<startup::GetDataPath>());
    EXPECT_EQ(settings::GetSetting("KX", "Data", "KX Data Path"), kx + u'/');
    // The folder stored for the main data a few lines above must survive the choice of a system
    // folder.
    EXPECT_EQ(setting("CV", "CV Data Path"), users + u'/');
    EXPECT_EQ(s.SystemDatabasePath, kx + "/vtsys.mdb");
    EXPECT_TRUE(s.SystemDatabaseFound);
}

// Both ways close the dialog without a folder, but only the Cancel button marks the program as
// ending and unloads the other forms too.
TEST_F(GetDataPathTest, CancelEndsTheProgramAndTheCloseBoxDoesNot)
{
    startup::GetDataPath& d = dialog("CV.MDB");
    d.unload(ui::vbFormControlMenu);
    EXPECT_FALSE(startup::ProgramEnding());

    startup::GetDataPath& again = dialog("CV.MDB");
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "Corvane terminated. \r\n\r\nThis must be set up before you may use the application.");
    again.cmdCancel->click();
    EXPECT_EQ(boxes.titles().at(0), "Vantrel Software Solutions Setup");
    EXPECT_TRUE(startup::ProgramEnding());
    EXPECT_TRUE(ui::loadedForms().empty());
}

// SearchDriveForData() returns 1 when the user takes a copy and 0 otherwise. With several copies
// it first shows a list of them, then asks about one after the other until a Yes.
TEST_F(GetDataPathTest, LocateOffersTheFoldersThatHoldTheData)
{
    const QString drive = folder_.file("drive");
    makeFolder("drive/a/first", {"CV.MDB", "CV_USERS.MDB", "CV_SANDS.MDB"});
    makeFolder("drive/b/c/second", {"cv.mdb", "cv_users.mdb", "cv_sands.mdb"});
    // Lacks CV_SANDS.MDB, so it is no copy: of the four folders made here, three are found.
    makeFolder("drive/incomplete", {"CV.MDB", "CV_USERS.MDB"});
    // a data folder under a hidden folder, as the default one is
    makeFolder("drive/home/.local/share/Corvane", {"CV.MDB", "CV_USERS.MDB", "CV_SANDS.MDB"});
    // The offers name the owner of the files. The expected texts below are built with it, so an
    // empty name would make them meaningless.
    const QString owner = QFileInfo(drive + "/a/first/CV.MDB").owner();
    ASSERT_FALSE(owner.isEmpty());
    startup::GetDataPath& d = dialog("CV.MDB");
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Found 3 copies on drive");
        // The questions come in path order, a, b, home. The third gets the Yes, so its folder ends
        // up in the path box with a final slash.
        boxes.answer(ui::vbNo, QString("/a/first/ (owned by " + owner + ")?").toUtf8().constData());
        boxes.answer(ui::vbNo, "/b/c/second/ (owned by ");
        boxes.answer(ui::vbYes, "/home/.local/share/Corvane/ (owned by ");
        EXPECT_EQ(d.SearchDriveForData(drive), 1);
        EXPECT_EQ(d.txtDataPath->text(), drive + "/home/.local/share/Corvane/");
        EXPECT_NE(boxes.texts().at(0).find("/b/c/second/ (owned by " + owner.toStdString() + ")"), std::string::npos);
    }
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Found 3 copies");
        // No text is given for these answers, so only the number of questions and the result
        // count.
        boxes.answer(ui::vbNo);
        boxes.answer(ui::vbNo);
        boxes.answer(ui::vbNo);
        EXPECT_EQ(d.SearchDriveForData(drive), 0);
    }
    {
        // copies offered already are not offered again
        ScriptedBoxes boxes;
        const QByteArray offer = QString("Found one copy at " + drive + "/b/c/second/").toUtf8();
        boxes.answer(ui::vbYes, offer.constData());
        // The folders to leave out are given once without and once with a final slash, and both
        // are recognized. That leaves one of three, so the wording changes to "Found one copy" and
        // a single Yes settles it.
        EXPECT_EQ(d.SearchDriveForData(drive, {drive + "/a/first", drive + "/home/.local/share/Corvane/"}), 1);
    }
    // a copy at the root is the only one offered
    makeFolder("drive", {"CV.MDB", "CV_USERS.MDB", "CV_SANDS.MDB"});
    ScriptedBoxes boxes;
    boxes.answer(ui::vbYes, "Found one copy at ");
    EXPECT_EQ(d.SearchDriveForData(drive), 1);
    // The three copies in the folders below are still there, but a find at the root leaves them
    // out of the offer.
    EXPECT_EQ(d.txtDataPath->text(), drive + u'/');
}

TEST_F(GetDataPathTest, LocateFindsTheDefaultDataFolderAndTheSystemDatabaseBesideIt)
{
    // On Linux, Qt takes the user's data folder from this variable, so pointing it into the test
    // folder keeps the real one out of the search. The old value is kept for the end of the test.
    const QByteArray oldHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", folder_.file("home/.local/share").toLocal8Bit());
    const QString home = makeFolder("home/.local/share/Corvane", {"CV.MDB", "CV_USERS.MDB", "CV_SANDS.MDB", "VTSYS.MDB"});
    startup::GetDataPath& d = dialog("CV.MDB");
    {
        ScriptedBoxes boxes;
        const QByteArray offer =
            QString("Found one copy at " + home + "/ (owned by " + QFileInfo(home + "/CV.MDB").owner() + ") on drive ").toUtf8();
        boxes.answer(ui::vbYes, offer.constData());
        d.cmdLocate->click();
        // A single box means that the default folder was enough and no other copy was offered.
        EXPECT_EQ(boxes.shown().size(), 1u);
    }
    EXPECT_EQ(d.txtDataPath->text(), home + u'/');
    d.cmdOK->click();
    EXPECT_EQ(setting("CV", "CV Data Path"), home + u'/');
    // the system database in the same folder: no second dialog is needed
    EXPECT_EQ(setting("KX", "KX Data Path"), home + u'/');
    EXPECT_EQ(core::session().SystemDatabasePath, home + "/VTSYS.MDB");

    // the folder browser shows hidden folders when asked
    startup::GetDataPath& browser = dialog("CV.MDB");
    browser.setFolder(folder_.file("home"));
    // Reads the folder names currently shown. The spaces around them are cut off, so that indented
    // entries compare equal.
    auto listed = [&browser] {
        QStringList names;
        for (int i = 0; i < browser.Dir1->count(); ++i)
            names << browser.Dir1->item(i)->text().trimmed();
        return names;
    };
    EXPECT_FALSE(listed().contains(".local"));
    // Ticking the box must fill the list again by itself; the folder is not set a second time.
    browser.chkHidden->setChecked(true);
    EXPECT_TRUE(listed().contains(".local"));
    // qgetenv() returns an empty value for a variable that was not set, so in that case it is
    // removed again. The checks before this use EXPECT, which goes on after a failure; an ASSERT
    // would leave the test early and skip the restoring.
    qputenv("XDG_DATA_HOME", oldHome);
    if (oldHome.isEmpty())
        qunsetenv("XDG_DATA_HOME");
}

// An installation in a folder under the default data folder is offered
// first, before any volume is searched.
TEST_F(GetDataPathTest, LocateLooksUnderTheDefaultDataFolderFirst)
{
    const QByteArray oldHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", folder_.file("home/.local/share").toLocal8Bit());
    // The files are one level below the default folder, not in it, and the main file is in lower
    // case, so the search has to go into subfolders and ignore case.
    const QString office = makeFolder("home/.local/share/Corvane/Office", {"cv.mdb", "CV_USERS.MDB", "CV_SANDS.MDB"});
    startup::GetDataPath& d = dialog("CV.MDB");
    {
        ScriptedBoxes boxes;
        const QByteArray offer = QString("Found one copy at " + office + "/ (owned by ").toUtf8();
        boxes.answer(ui::vbYes, offer.constData());
        d.cmdLocate->click();
        // One box only: after the Yes no volume is searched.
        EXPECT_EQ(boxes.shown().size(), 1u);
    }
    EXPECT_EQ(d.txtDataPath->text(), office + u'/');
    qputenv("XDG_DATA_HOME", oldHome);
    if (oldHome.isEmpty())
        qunsetenv("XDG_DATA_HOME");
}

// The search handles window events while it runs, so the dialog can be unloaded under it. It must
// then stop and return 0 without offering the copy that is there.
TEST_F(GetDataPathTest, ClosingTheWindowDuringTheSearchEndsTheSearch)
{
    const QString drive = folder_.file("drive");
    makeFolder("drive/a/first", {"CV.MDB", "CV_USERS.MDB", "CV_SANDS.MDB"});
    startup::GetDataPath& d = dialog("CV.MDB");
    // the close box, clicked while the search lets window events through
    QTimer::singleShot(0, &d, [&d] { d.unload(ui::vbFormControlMenu); });
    EXPECT_EQ(d.SearchDriveForData(drive), 0); // nothing offered, nothing chosen
    // Looked up by type, because d may no longer refer to a living dialog.
    EXPECT_EQ(ui::findForm<startup::GetDataPath>(), nullptr);
    EXPECT_FALSE(startup::ProgramEnding());
}

} // namespace
