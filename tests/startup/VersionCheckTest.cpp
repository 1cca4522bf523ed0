#include "StartupTest.h"

#include "core/FileTools.h"
#include "platform/base/Paths.h"
#include "schema/Version.h"
#include "startup/MainWindowHook.h"
#include "startup/ProgramVersion.h"
#include "startup/Startup.h"
#include "startup/UpdateHandoff.h"
#include "startup/VersionCheck.h"
#include "startup/frmUpdating.h"
#include "support/BuildPaths.h"
#include "support/ScriptedBoxes.h"

#include <QFileInfo>

using namespace startuptest;
using startup::VersionOutcome;

namespace {

// The program's version (a new installation's), with a revision.
constexpr int kMajor = schema::Current.major;
constexpr int kMinor = schema::Current.minor;
QString current(int revision = 0) { return startup::VersionText(kMajor, kMinor, revision); }

TEST(CompareVersions, TheProgramAgainstTheDatabase)
{
    struct Case {
        int pMajor, pMinor, pRevision, dMajor, dMinor, dRevision;
        VersionOutcome expected;
    };
    // Major, minor and revision are compared in that order, and the first difference decides:
    // 2.23.0 against 2.22.9 is an Update despite the lower revision. If only the revision is
    // higher in the program, it is merely stamped, without the updater. A database at 0.0.0 counts
    // as older.
    const Case cases[] = {
        {2, 23, 0, 2, 23, 0, VersionOutcome::Same},
        {2, 23, 4, 2, 23, 0, VersionOutcome::StampRevision},
        {2, 23, 2, 2, 23, 7, VersionOutcome::ProgramOlder},
        {2, 23, 0, 2, 24, 0, VersionOutcome::ProgramOlder},
        {2, 23, 0, 3, 0, 0, VersionOutcome::ProgramOlder},
        {2, 23, 0, 2, 22, 9, VersionOutcome::Update},
        {2, 23, 0, 1, 30, 0, VersionOutcome::Update},
        {2, 23, 0, 0, 0, 0, VersionOutcome::Update},
        {3, 0, 0, 2, 30, 0, VersionOutcome::Update}, // the majors decide
    };
    for (const Case& c : cases) {
        startup::ProgramVersion p{c.pMajor, c.pMinor, c.pRevision};
        startup::DatabaseVersion d{c.dMajor, c.dMinor, c.dRevision};
        EXPECT_EQ(startup::CompareVersions(p, d), c.expected)
            << c.pMajor << '.' << c.pMinor << '.' << c.pRevision << " against " << c.dMajor << '.' << c.dMinor << '.' << c.dRevision;
    }
}

class VersionCheckTest : public StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        install();
        logOnAdministrator();
        // The hook counts instead of opening the real main window. It captures this fixture, so
        // each test sets its own.
        startup::setShowMainWindowHook([this] { ++mainWindowShown_; });
        startup::updaterProgram() = testenv::buildPath(CORVANE_UPDATER_STANDIN);
        record_ = folder().file(QStringLiteral("standin.txt"));
        qputenv("CORVANE_STANDIN_RECORD", record_.toUtf8());
        qputenv("CORVANE_STANDIN_MODE", "stamp");
    }

    // The start-up window's pass and its OK.
    void pressOk()
    {
        startup::Startup& w = ui::form<startup::Startup>();
        w.runPass();
        // The click counts on a finished pass; if the pass is not done, the assertion leaves this
        // helper before OK is pressed.
        ASSERT_TRUE(w.passDone());
        w.OkButton_Click();
    }

    // Waits for the stand-in to remove the hand-off file, then lets the wait
    // window's timer see it.
    void finishUpdate()
    {
        startup::frmUpdating* wait = ui::findForm<startup::frmUpdating>();
        ASSERT_NE(wait, nullptr);
        // The name is copied while the window is there, since the window goes away at the end of
        // the wait.
        const QString file = wait->FileName;
        ASSERT_TRUE(waitFor([&] { return !QFileInfo::exists(file); })) << "the stand-in never removed " << file.toStdString();
        // Calling the timer's handler directly saves waiting for its 3000 ms interval. The call
        // closes the window, so `wait` must not be used after it.
        wait->Timer1_Timer();
        EXPECT_EQ(ui::findForm<startup::frmUpdating>(), nullptr);
    }

    QStringList standinRecord() const
    {
        QFile f(record_);
        f.open(QIODevice::ReadOnly);
        // Splitting at LF leaves a CR at the end of each line of the hand-off file; a caller that
        // needs those lines has to join them again and split at CR LF.
        return QString::fromUtf8(f.readAll()).split(QStringLiteral("\n"));
    }

    int mainWindowShown_ = 0;
    QString record_;
};

TEST_P(VersionCheckTest, TheSameVersionGoesStraightToTheMainWindow)
{
    pressOk();
    EXPECT_EQ(mainWindowShown_, 1);
    EXPECT_EQ(databaseVersion(), current());
    EXPECT_EQ(ui::findForm<startup::Startup>(), nullptr);
    // The names can be appended directly, because the fixture's data folder ends with a slash.
    for (const char* sub : {"Logs", "Photos", "IDs"})
        EXPECT_TRUE(QFileInfo(dataFolder() + sub).isDir()) << sub;
}

TEST_P(VersionCheckTest, AnOlderMinorVersionIsHandedToTheUpdaterThroughAPrivateFile)
{
    // Revision 3 is above the program's 0, but the lower minor number decides, so this is still an
    // update.
    setDatabaseVersion(kMajor, kMinor - 1, 3);
    pressOk();
    // The main window is held back until the updater is done; it opens only after finishUpdate()
    // below.
    EXPECT_EQ(mainWindowShown_, 0);
    startup::frmUpdating* wait = ui::findForm<startup::frmUpdating>();
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->Timer1->interval(), 3000);
    EXPECT_TRUE(wait->FileName.startsWith(platform::runtimeFolder() + u'/'));
    finishUpdate();

    const QStringList got = standinRecord();
    // The first entry is the file's permissions and the ten lines of the file follow, which makes
    // at least 11.
    ASSERT_GE(got.size(), 11);
    EXPECT_EQ(got[0], "6600"); // the owner alone may read it (Qt's owner and user bits)
    const QStringList lines = got.mid(1).join(u'\n').split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 11); // ten lines, each ended by CR LF
    const core::Session& s = core::session();
    EXPECT_EQ(lines[0], s.MainConnectionString);
    EXPECT_EQ(lines[1], s.MainDatabaseFile);
    EXPECT_EQ(lines[2], s.DataFolder);
    EXPECT_EQ(lines[3], s.UsersConnectionString);
    EXPECT_EQ(lines[4], s.SystemConnectionString);
    EXPECT_EQ(lines[5], "1");
    EXPECT_EQ(lines[6], isSqlite() ? "Access" : "SQL");
    EXPECT_EQ(lines.mid(7, 3), QStringList({QString::number(kMajor), QString::number(kMinor), "0"}));
    // The whole record is searched, not just the connection strings, and in any mix of upper and
    // lower case.
    EXPECT_FALSE(got.join(u'\n').contains(QString::fromUtf8(kPassword), Qt::CaseInsensitive));

    // the updater stamped the version: the main window follows
    EXPECT_EQ(databaseVersion(), current());
    EXPECT_EQ(mainWindowShown_, 1);
}

TEST_P(VersionCheckTest, ADatabaseStillOlderAfterTheUpdateStopsTheProgram)
{
    // Replaces the "stamp" of SetUp before the updater is started, so the file is removed but the
    // version stays old.
    qputenv("CORVANE_STANDIN_MODE", "leave");
    setDatabaseVersion(kMajor, kMinor - 1, 0);
    pressOk();
    // Scripted only now, because the refusal comes when the wait window looks at the database
    // again, not when OK is pressed.
    ScriptedBoxes boxes;
    const QString refusal = QStringLiteral("The database has not been updated to version ") + current()
                            + QStringLiteral(" (it is at version ") + startup::VersionText(kMajor, kMinor - 1, 0) + u')';
    boxes.answer(ui::vbOK, refusal.toUtf8().constData());
    finishUpdate();
    EXPECT_EQ(mainWindowShown_, 0);
}

TEST_P(VersionCheckTest, AnOlderProgramStops)
{
    struct Case {
        int major, minor, revision;
        int programRevision;
    };
    // The database is ahead by its minor number, by its major number, and by its revision alone (7
    // against the program's 2). All three rounds use the same installation, so each one sets all
    // the numbers anew.
    for (const Case& c : {Case{kMajor, kMinor + 1, 0, 0}, Case{kMajor + 1, 0, 0, 0}, Case{kMajor, kMinor, 7, 2}}) {
        SCOPED_TRACE(c.revision);
        startup::programVersion().revision = c.programRevision;
        setDatabaseVersion(c.major, c.minor, c.revision);
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "The version of the program you are running is out of date.");
        pressOk();
        EXPECT_EQ(mainWindowShown_, 0);
        EXPECT_EQ(ui::findForm<startup::frmUpdating>(), nullptr);
        // The mask keeps only the icon bits of the style; vbCritical is 0x10, and the bits for the
        // buttons lie below it.
        EXPECT_EQ(boxes.shown().at(0).style & 0x70, int(ui::vbCritical));
    }
}

TEST_P(VersionCheckTest, ClosingWithoutOkRunsTheSameChecks)
{
    setDatabaseVersion(kMajor, kMinor + 1, 0);
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "out of date");
    startup::Startup& w = ui::form<startup::Startup>();
    w.runPass();
    // Closes the window as its close box does, without OkButton_Click, so the version check has to
    // run on this way out too.
    w.unload(ui::vbFormControlMenu);
    EXPECT_EQ(mainWindowShown_, 0);
}

TEST_P(VersionCheckTest, ARevisionBelowTheProgramsIsStamped)
{
    // The program moves ahead here, not the database: the installation is at revision 0, and OK
    // raises it to 4 without the updater.
    startup::programVersion().revision = 4;
    pressOk();
    EXPECT_EQ(databaseVersion(), current(4));
    EXPECT_EQ(mainWindowShown_, 1);

    // a Null revision reads as 0
    execMain("UPDATE [Parameters] SET [Revision Number] = NULL WHERE [ID] = 1");
    // The program's 1 is above the 0 that Null stands for, so 1 is stamped.
    startup::programVersion().revision = 1;
    pressOk();
    EXPECT_EQ(databaseVersion(), current(1));
    EXPECT_EQ(mainWindowShown_, 2);
}

TEST_P(VersionCheckTest, VersionColumnsAreAddedAfterABackup)
{
    {
        db::Connection c;
        c.Open(core::session().MainConnectionString);
        // Without these columns the database looks like one from before it carried a version.
        for (const char* column : {"Major Version Number", "Minor Version Number", "Revision Number"})
            c.DropColumn("Parameters", column);
    }
    ScriptedBoxes boxes;
    if (isSqlite()) {
        pressOk();
        // the copy was made before the columns came
        const QString copy = dataFolder() + "Copy of CV.mdb";
        ASSERT_TRUE(QFileInfo::exists(copy));
        db::Connection c;
        c.Open(startup::AccessConnectionString(copy));
        EXPECT_FALSE(c.FieldExists("Parameters", "Major Version Number"));
        // 0.0.0 goes to the updater, which stamps the program's version
        finishUpdate();
        EXPECT_EQ(databaseVersion(), current());
        // One press of OK covers the backup, the new columns and the update, and the main window
        // opens once at the end.
        EXPECT_EQ(mainWindowShown_, 1);
    } else {
        // a server installation has no database file to copy: nothing is added and the program stops
        boxes.answer(ui::vbCancel, "Copy failed with a code of ");
        boxes.answer(ui::vbOK, "could not be backed up");
        pressOk();
        EXPECT_EQ(mainWindowShown_, 0);
        db::Connection c;
        c.Open(core::session().MainConnectionString);
        EXPECT_FALSE(c.FieldExists("Parameters", "Major Version Number"));
    }
}

TEST_P(VersionCheckTest, AMissingSettingsRecordIsCreatedWithTheProgramsVersion)
{
    execMain("DELETE FROM [Parameters]");
    // The pass and the click are kept apart instead of using pressOk(): the pass alone has to
    // create the record, and the boxes belong to the click.
    startup::Startup& w = ui::form<startup::Startup>();
    w.runPass();
    EXPECT_TRUE(w.passDone());
    EXPECT_EQ(databaseVersion(), current());
    EXPECT_EQ(mainValue("SELECT [Licensee] FROM [Parameters] WHERE [ID] = 1").toString(), "");
    // a new settings record is not initialised: the administrator is asked
    ScriptedBoxes boxes;
    // Answering No brings a second box and leaves the database as it is, but the main window still
    // opens.
    boxes.answer(ui::vbNo, "Do you wish to initialize your database at this time?");
    boxes.answer(ui::vbOK, "You will be asked each time you log on");
    w.OkButton_Click();
    EXPECT_EQ(mainWindowShown_, 1);
}

TEST_P(VersionCheckTest, AValueTheHandoffCannotCarryIsRefused)
{
    // The data folder is one of the values in the hand-off file, and "a,b/" puts a comma into it.
    // An empty file name tells the caller that there is nothing to hand over.
    core::session().DataFolder = dataFolder() + "a,b/";
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "holds a comma or a double quote");
    EXPECT_TRUE(startup::WriteHandoffFile().isEmpty());
}

INSTANTIATE_ENGINE_TESTS(VersionCheckTest);

} // namespace
