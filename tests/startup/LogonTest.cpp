/*
 * Exercises the logon from the settling of the workstation name to the record of the session. Each
 * LogonTest starts on a new installation, puts a workstation name into the session, types
 * credentials and runs the OK handler, then judges the result by the session, the window and the
 * rows in the users database. LogonSetUpTest reuses that fixture for the step before, in which the
 * window sorts out folder settings and asks for a missing workstation name. The session is shared
 * state, so a test that logs on twice has to clear the flag in between.
 */
#include "StartupTest.h"

#include "core/Connections.h"
#include "platform/base/PasswordHash.h"
#include "startup/AccessLog.h"
#include "startup/Startup.h"
#include "startup/VTLogon.h"
#include "support/ScriptedBoxes.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace startuptest;

namespace {

// Compared whole with the window's label, so a refusal that gives away which of the three parts
// was wrong fails the test.
const QString kCombined = QStringLiteral("Your User Name/Password/Workstation combination is incorrect. Please re-enter or see "
                                         "your System Administrator for assistance.");

class LogonTest : public StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        install();
    }

    // Types the credentials into the logon window and presses OK.
    startup::VTLogon& logOn(const QString& user, const QString& password)
    {
        startup::VTLogon& w = ui::form<startup::VTLogon>();
        // Put straight into the session, because these tests skip the set-up that would otherwise
        // settle the name.
        core::session().CurrentWorkstationName = workstation_;
        w.Text1->setText(user);
        w.Text2->setText(password);
        w.OkButton_Click();
        return w;
    }
    bool loggedOn() const { return core::session().LoggedOn; }

    QString workstation_ = QString::fromUtf8(kWorkstation);
};

TEST_P(LogonTest, EveryRefusalGivesTheOneMessageAndAllowsARetry)
{
    // arrange spoils the database or the workstation name for one case. Where it is empty, the
    // credentials alone must cause the refusal.
    struct Case {
        const char* name;
        QString user;
        QString password;
        std::function<void()> arrange;
    };
    const QString admin = QString::fromUtf8(kAdmin), secret = QString::fromUtf8(kPassword);
    // The last three cases hold quotes. Pasted into SQL text, the first would break the statement
    // and the others would add a condition that is true for every row; as plain values they match
    // no user or password.
    const std::vector<Case> cases = {
        {"wrong password", admin, "nope", {}},
        {"empty password", admin, "", {}},
        {"unknown user", "Nobody", secret, {}},
        {"user not allowed", admin, secret,
         [&] { execUsers("UPDATE [Application User List] SET [Allow Access] = FALSE WHERE [ID] = 1"); }},
        {"workstation inactive", admin, secret,
         [&] { execUsers("UPDATE [Application Workstation List] SET [Active] = FALSE WHERE [ID] = 1"); }},
        {"workstation not allowed", admin, secret,
         [&] { execUsers("UPDATE [Application Workstation List] SET [Allow Access] = FALSE WHERE [ID] = 1"); }},
        {"workstation unknown", admin, secret, [&] { workstation_ = QStringLiteral("WS9"); }},
        {"a quote in the name", "O'Brien", secret, {}},
        {"a condition in the name", "' OR '1'='1", "' OR '1'='1", {}},
        {"a condition in the password", admin, "' OR '1'='1", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        workstation_ = QString::fromUtf8(kWorkstation);
        // Undoes what the case before arranged. Otherwise the user barred in "user not allowed"
        // would still be barred in "workstation inactive", and that case would pass for the wrong
        // reason.
        execUsers("UPDATE [Application User List] SET [Allow Access] = TRUE");
        execUsers("UPDATE [Application Workstation List] SET [Active] = TRUE, [Allow Access] = TRUE");
        if (c.arrange)
            c.arrange();
        startup::VTLogon& w = logOn(c.user, c.password);
        EXPECT_FALSE(loggedOn());
        EXPECT_TRUE(ui::findForm<startup::VTLogon>() != nullptr);
        EXPECT_EQ(w.lblError->text(), kCombined);
        // After a refusal the boxes and both buttons must be usable again, or the person could not
        // retry.
        EXPECT_TRUE(w.OkButton->isEnabled() && w.Text1->isEnabled() && w.Text2->isEnabled() && w.Cancel->isEnabled());
        EXPECT_GT(w.refusedLogons(), 0);
    }
    // None of the refused attempts may leave a row in the log.
    EXPECT_EQ(usersValue("SELECT COUNT(*) FROM [Access Log]").toInt(), 0);

    // the retry with the right credentials goes through
    workstation_ = QString::fromUtf8(kWorkstation);
    execUsers("UPDATE [Application User List] SET [Allow Access] = TRUE");
    execUsers("UPDATE [Application Workstation List] SET [Active] = TRUE, [Allow Access] = TRUE");
    logOn(admin, secret);
    EXPECT_TRUE(loggedOn());
}

TEST_P(LogonTest, AcceptedLogonTakesTheStoredSpellingAndRecordsTheSession)
{
    ScriptedBoxes boxes;
    startup::VTLogon& w = logOn("aDMIN", "sECRET"); // names and passwords compare without regard to case
    ASSERT_TRUE(loggedOn());
    EXPECT_EQ(w.Text1->text(), "Admin");
    const core::Session& s = core::session();
    EXPECT_EQ(s.CurrentUserName, "Admin");
    EXPECT_EQ(s.CurrentUserID, 1);
    EXPECT_TRUE(s.IsAdministrator);
    EXPECT_EQ(s.CurrentWorkstationID, 1);

    // the window closes, records the session and opens the start-up window
    EXPECT_EQ(ui::findForm<startup::VTLogon>(), nullptr);
    EXPECT_NE(ui::findForm<startup::Startup>(), nullptr);
    ASSERT_GT(s.AccessLogID, 0);
    db::Connection c;
    c.Open(s.UsersConnectionString);
    const db::ResultTable row = c.Query("SELECT [User ID], [Computer ID], [Time In], [Time Out], [Terminated] FROM [Access Log] WHERE [ID] = ?",
                                        {db::Value(s.AccessLogID)});
    ASSERT_EQ(row.rows.size(), 1u);
    EXPECT_EQ(row.rows[0][0].toInt(), 1);
    EXPECT_EQ(row.rows[0][1].toInt(), 1);
    EXPECT_FALSE(row.rows[0][2].isNull());
    // No time out and not terminated is how a session in progress looks in the log; the next logon
    // from the same workstation looks for such rows.
    EXPECT_TRUE(row.rows[0][3].isNull());
    EXPECT_FALSE(row.rows[0][4].toBool());
}

TEST_P(LogonTest, PasswordsOfOlderDatabasesAndNoPassword)
{
    // a password kept as text logs on without regard to case and is hashed then
    execUsers("UPDATE [Application User List] SET [Password] = 'Plain' WHERE [ID] = 1");
    logOn(kAdmin, "wrong");
    EXPECT_FALSE(loggedOn());
    // A failed attempt must leave the old text alone; it is replaced by a hash only after a logon
    // that succeeds.
    EXPECT_EQ(usersValue("SELECT [Password] FROM [Application User List] WHERE [ID] = 1").toString(), "Plain");
    logOn(kAdmin, "PLAIN");
    ASSERT_TRUE(loggedOn());
    const QString stored = usersValue("SELECT [Password] FROM [Application User List] WHERE [ID] = 1").toString();
    EXPECT_TRUE(platform::isPasswordHash(stored));
    // The password was stored as Plain and typed as PLAIN, and the hash must accept plain as well,
    // so hashing keeps the comparison blind to case.
    EXPECT_TRUE(platform::verifyPassword("plain", stored));

    // Null: only an empty password box
    core::session().LoggedOn = false;
    execUsers("UPDATE [Application User List] SET [Password] = NULL WHERE [ID] = 1");
    logOn(kAdmin, "x");
    EXPECT_FALSE(loggedOn());
    logOn(kAdmin, "");
    EXPECT_TRUE(loggedOn());
}

TEST_P(LogonTest, AKilledSessionIsMarkedTerminatedAtTheNextLogon)
{
    const QDateTime before(QDate(2024, 3, 1), QTime(8, 0));
    const QDateTime now(QDate(2024, 3, 2), QTime(9, 30));
    // With the clock fixed, the time out written for a killed session can be compared exactly.
    platform::clock().fixNow(now);
    const QString insert = "INSERT INTO [Access Log] ([User ID], [Computer ID], [Time In], [Time Out], [Terminated]) VALUES (?, ?, ?, ?, ?)";
    // The log is empty before this, so the five rows get the IDs 1 to 5 in this order and the
    // logon below adds the sixth.
    execUsers(insert, {1, 1, before, db::Value(), false});              // this workstation, never logged off
    execUsers(insert, {1, 1, before, db::Value(), false});              // and another
    execUsers(insert, {1, 2, before, db::Value(), false});              // another workstation
    execUsers(insert, {1, 1, before, before.addSecs(3600), false});     // logged off
    execUsers(insert, {1, 1, before, db::Value(), true});               // terminated already

    logOn(kAdmin, kPassword);
    ASSERT_TRUE(loggedOn());
    db::Connection c;
    c.Open(core::session().UsersConnectionString);
    const db::ResultTable rows = c.Query("SELECT [ID], [Time Out], [Terminated] FROM [Access Log] ORDER BY [ID]");
    ASSERT_EQ(rows.rows.size(), 6u);
    // Both open rows of this workstation are closed, not just the latest. IDs start at 1 and the
    // result rows at 0, hence id - 1.
    for (int id : {1, 2}) {
        EXPECT_EQ(rows.rows[id - 1][1].toDateTime(), now) << id;
        EXPECT_TRUE(rows.rows[id - 1][2].toBool()) << id;
    }
    // The row of the other workstation stays open, since somebody may still be working there.
    EXPECT_TRUE(rows.rows[2][1].isNull());
    EXPECT_FALSE(rows.rows[2][2].toBool());
    // A proper time out is kept: 8:00 plus 3600 seconds is 9:00 on the day before, not the time of
    // this logon.
    EXPECT_EQ(rows.rows[3][1].toDateTime(), before.addSecs(3600));
    EXPECT_FALSE(rows.rows[3][2].toBool());
    // A row already marked as terminated is passed over, so its time out stays empty.
    EXPECT_TRUE(rows.rows[4][1].isNull());
    EXPECT_TRUE(rows.rows[4][2].toBool());
    EXPECT_EQ(core::session().AccessLogID, rows.rows[5][0].toInt());
    EXPECT_TRUE(rows.rows[5][1].isNull());
}

TEST_P(LogonTest, TheUsersDatabaseCannotBeOpened)
{
    QFile::remove(core::session().UsersDatabaseFile);
    core::setMissingDatabaseHandler({}); // no locate dialog: the open fails
    int waited = 0;
    // Adds up the milliseconds the program asks to sleep; the pauses must come to five seconds or
    // more before the window is gone.
    platform::clock().setSleepObserver([&](int ms) { waited += ms; });
    logOn(kAdmin, kPassword);
    EXPECT_FALSE(loggedOn());
    EXPECT_EQ(ui::findForm<startup::VTLogon>(), nullptr);
    EXPECT_EQ(ui::findForm<startup::Startup>(), nullptr);
    EXPECT_GE(waited, 5000);
}

// The set-up works on the settings store; the file data source is enough.
class LogonSetUpTest : public LogonTest {};

TEST_P(LogonSetUpTest, TheSetUpSettlesTheSystemFolderAndTheWorkstationName)
{
    // the system folder at its old place too, and different: the current place wins
    save("CV", "Data", "KX Data Path", "/old/kx");
    save("CV", "KX", "KX Data Path", "/older");
    settings::DeleteSetting("Vantrel Software", "Settings", "Workstation Name");
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "You had two different locations for VTSYS.MDB database.\r\n1) /old/kx\r\n2) " );
    // This name has 21 letters, one more than allowed, so it is refused and asked for again; the
    // next one drops the U and has exactly 20.
    boxes.input("ABCDEFGHIJKLMNOPQRSTU", "Your workstation does not have a Vantrel name.");
    boxes.answer(ui::vbOK, "The workstation name should be 20 characters or less. Please re-enter.");
    boxes.input("ABCDEFGHIJKLMNOPQRST");
    startup::VTLogon& w = ui::form<startup::VTLogon>();
    w.PrepareLogon();
    // Index 0 is the message about the two folders, so index 1 is the first question for the name.
    EXPECT_EQ(boxes.titles().at(1), "Vantrel for Windows Login Setup");
    EXPECT_EQ(setting("CV", "Data", "KX Data Path"), "");
    EXPECT_EQ(setting("CV", "KX", "KX Data Path"), "");
    // Both older entries are gone and the current one is unchanged, although the message named a
    // different folder.
    EXPECT_EQ(setting("KX", "Data", "KX Data Path"), dataFolder());
    EXPECT_EQ(setting("Vantrel Software", "Settings", "Workstation Name"), "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(core::session().CurrentWorkstationName, "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(w.lblAppName->text(), "Corvane Logon");
    EXPECT_EQ(core::session().MainDatabaseFile, dataFolder() + "CV.MDB");
}

TEST_P(LogonSetUpTest, NoWorkstationNameClosesTheWindow)
{
    settings::DeleteSetting("Vantrel Software", "Settings", "Workstation Name");
    ScriptedBoxes boxes;
    // An empty answer gives no name to log on with, so the window closes instead of asking again.
    boxes.input("", "Your workstation does not have a Vantrel name.");
    startup::VTLogon& w = ui::form<startup::VTLogon>();
    w.startSetup();
    EXPECT_EQ(ui::findForm<startup::VTLogon>(), nullptr);
    EXPECT_FALSE(loggedOn());
}

INSTANTIATE_ENGINE_TESTS(LogonTest);
INSTANTIATE_TEST_SUITE_P(Engines, LogonSetUpTest, ::testing::Values(db::Engine::Sqlite), testenv::engineName);

} // namespace
