/*
 * Drives the server settings dialog the way a person would, by filling its boxes and clicking its
 * buttons, and then compares what is left behind. The first fixture needs no server: it sends the
 * password file to a temporary folder and reads back the settings, that file and the connection
 * string for a test. The second fixture uses the real test cluster, first through the Test button
 * and then by opening a connection from what OK has stored. In both, PGPASSFILE must be set before
 * the dialog is used, since the password file is found through it.
 */
#include "StartupTest.h"

#include "platform/db/ConnectionString.h"
#include "startup/DataLocation.h"
#include "startup/PgPassFile.h"
#include "startup/frmGetSQLInfo.h"
#include "support/ScriptedBoxes.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QLabel>
#include <QRegularExpression>
#include <QLineEdit>
#include <QPushButton>

using namespace startuptest;

#include <algorithm>

namespace {

// The dialog with the password file in the test's folder.
class GetSQLInfoTest : public ::testing::Test {
protected:
    // libpq takes the place of its password file from this variable. Without it the tests would
    // read and rewrite the password file of the person who runs them.
    void SetUp() override { qputenv("PGPASSFILE", folder_.file("pgpass").toUtf8()); }
    void TearDown() override { qunsetenv("PGPASSFILE"); }

    startup::frmGetSQLInfo& dialog()
    {
        startup::frmGetSQLInfo& d = ui::form<startup::frmGetSQLInfo>();
        // Set before loadSettings, and equal to the application name that setting() reads, so the
        // dialog and the checks look at the same entries.
        d.AppID = "CV";
        d.loadSettings();
        return d;
    }
    // Arguments left out clear their boxes, because setText with a null QString empties a line
    // edit. A call with only a server and trusted therefore wipes a user and password from an
    // earlier fill.
    static void fill(startup::frmGetSQLInfo& d, const QString& server, bool trusted, const QString& user = {},
                     const QString& password = {}, const QString& confirm = {})
    {
        d.Text1->setText(server);
        d.chkTrusted->setChecked(trusted);
        d.Text2->setText(user);
        d.Text3->setText(password);
        d.Text4->setText(confirm);
    }
    static QString setting(const char* key) { return settings::GetSetting("CV", "Data", QString::fromUtf8(key)); }
    // Joins every file below the settings folder, so a search finds a leaked password under
    // whatever key or file it was written.
    QString settingsText()
    {
        QString all;
        QDirIterator it(settings::settingsFolder(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            f.open(QIODevice::ReadOnly);
            all += QString::fromUtf8(f.readAll());
        }
        return all;
    }

    testenv::TestFolder folder_;
};

// The password holds a colon and a backslash, the two characters that must be escaped in libpq's
// password file.
TEST_F(GetSQLInfoTest, OkKeepsThePasswordInLibpqsPasswordFileOnly)
{
    startup::frmGetSQLInfo& d = dialog();
    fill(d, "db.example:5433", false, "clerk", "pa:ss\\word", "pa:ss\\word");
    d.OkButton->click();
    // An accepted OK takes the form away, so the test fetches the dialog anew below instead of
    // going on with d.
    EXPECT_FALSE(ui::findForm<startup::frmGetSQLInfo>());
    EXPECT_EQ(setting("Server Name"), "db.example:5433");
    EXPECT_EQ(setting("Trusted Connection"), "No");
    EXPECT_EQ(setting("Server User ID"), "clerk");
    EXPECT_EQ(setting("Server Password"), "");
    // Searches only for the part before the backslash, so a settings file that writes a backslash
    // in another way cannot hide the password.
    EXPECT_FALSE(settingsText().contains("pa:ss"));
    QFile pass(folder_.file("pgpass"));
    // This is mode 0600; Qt reports the owner's rights a second time as those of the current user.
    // On Unix, libpq ignores a password file that group or others can access.
    EXPECT_EQ(pass.permissions(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    pass.open(QIODevice::ReadOnly);
    // The fields are host, port, database, user and password, with * for any database. In
    // pa:ss\word the colon becomes \: and the backslash becomes \\, and the C++ literal doubles
    // each backslash once more.
    EXPECT_EQ(pass.readAll(), "db.example:5433:*:clerk:pa\\:ss\\\\word\n");
    EXPECT_EQ(startup::ReadServerPassword("db.example:5433", "clerk"), "pa:ss\\word");

    // shown again: the stored values, the password twice
    startup::frmGetSQLInfo& again = dialog();
    EXPECT_EQ(again.Text2->text(), "clerk");
    EXPECT_EQ(again.Text3->text(), "pa:ss\\word");
    EXPECT_EQ(again.Text4->text(), "pa:ss\\word");

    // a trusted logon removes the stored user and password
    fill(again, "db.example:5433", true);
    again.OkButton->click();
    EXPECT_EQ(setting("Trusted Connection"), "Yes");
    EXPECT_EQ(setting("Server User ID"), "");
    // Asked with the former user name, because the setting is already empty: the entry in the
    // password file itself must be gone.
    EXPECT_EQ(startup::ReadServerPassword("db.example:5433", "clerk"), "");
    startup::frmGetSQLInfo& trusted = dialog();
    EXPECT_TRUE(trusted.chkTrusted->isChecked());
    EXPECT_FALSE(trusted.Text2->isEnabled() || trusted.Text3->isEnabled() || trusted.Text4->isEnabled());
    EXPECT_EQ(trusted.Text2->text(), "");
}

TEST_F(GetSQLInfoTest, TheCaptionsNameTheServerProduct)
{
    startup::frmGetSQLInfo& d = ui::form<startup::frmGetSQLInfo>();
    QStringList texts;
    for (const QLabel* l : d.findChildren<QLabel*>())
        texts << l->text();
    for (const QAbstractButton* b : d.findChildren<QAbstractButton*>())
        texts << b->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("PostgreSQL Server Name")));
    // The lookbehind lets "PostgreSQL Server Name" pass, because "Postgre" stands right before the
    // match, and fails a caption such as "SQL Server Name".
    for (const QString& t : texts)
        EXPECT_FALSE(t.contains(QRegularExpression(QStringLiteral("(?<!Postgre)SQL Server")))) << t.toStdString();
    // the window says what it is, and how a port is given
    EXPECT_EQ(d.windowTitle(), QStringLiteral("PostgreSQL Server Settings"));
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const QString& t) { return t.contains(u"host:port"); }));
    d.unload();
}

TEST_F(GetSQLInfoTest, InvalidEntriesSaveNothing)
{
    startup::frmGetSQLInfo& d = dialog();
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "You cannot have a blank user name. Please try again.");
        // The two passwords agree, so the blank user name is the only thing wrong here.
        fill(d, "db", false, "", "a", "a");
        d.OkButton->click();
    }
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Passwords do not match. Please try again.");
        fill(d, "db", false, "clerk", "a", "b");
        d.OkButton->click();
    }
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "cannot contain \";\"");
        // In a connection string the semicolon would end the server's value, and the rest would
        // count as a field of its own that chooses another database.
        fill(d, "db;Initial Catalog=other", false, "clerk", "a", "a");
        d.OkButton->click();
    }
    EXPECT_TRUE(d.isLoaded());
    EXPECT_EQ(setting("Server Name"), "");
    EXPECT_FALSE(QFile::exists(folder_.file("pgpass")));
}

TEST_F(GetSQLInfoTest, TheTestConnectionStringIsTheBoxesAsTheyAre)
{
    startup::frmGetSQLInfo& d = dialog();
    // The confirmation differs on purpose: the string for a test takes the password box and does
    // not compare the two.
    fill(d, "db:5433", false, "clerk", "pw", "other");
    EXPECT_EQ(d.testConnectionString(),
              "Provider=SQLOLEDB.1;Data Source=db:5433;Persist Security Info=False;Initial Catalog=postgres;User ID=clerk;Password=pw;");
    // A trusted logon replaces the user and password fields with Integrated Security. SQLDB, unset
    // until now, replaces the default database postgres.
    d.chkTrusted->setChecked(true);
    d.SQLDB = "Corvane";
    EXPECT_EQ(d.testConnectionString(),
              "Provider=SQLOLEDB.1;Data Source=db:5433;Persist Security Info=False;Initial Catalog=Corvane;Integrated Security=SSPI;");
}

// Against the test cluster: TCP logons need a password, the socket trusts the
// operating-system user.
class ServerLogonTest : public StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        qputenv("PGPASSFILE", folder().file("pgpass").toUtf8());
    }
    void TearDown() override
    {
        qunsetenv("PGPASSFILE");
        StartupTest::TearDown();
    }
    QString tcpServer() const { return "127.0.0.1:" + QString::number(testenv::pgPort()); }
};

TEST_P(ServerLogonTest, TestConnectsWithTheTypedValuesAndTheSessionWithTheStoredPassword)
{
    startup::frmGetSQLInfo& d = ui::form<startup::frmGetSQLInfo>();
    d.AppID = "CV";
    d.loadSettings();
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Test Successful.");
        d.Text1->setText(tcpServer());
        d.Text2->setText("corvane_test");
        d.Text3->setText("corvane-test-pw");
        d.Text4->setText("corvane-test-pw");
        d.TestButton->click();
    }
    {
        // one message, with the server's reason and no error number in front of it
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Test Failed. Verify name and password and test again.");
        // Only the password box changes and the confirmation keeps the right one. The expected
        // message comes from the server's refusal, not from a comparison of the boxes.
        d.Text3->setText("wrong");
        d.TestButton->click();
        ASSERT_EQ(boxes.texts().size(), 1u);
        EXPECT_NE(boxes.texts()[0].find("password authentication failed"), std::string::npos) << boxes.texts()[0];
        EXPECT_EQ(boxes.texts()[0].find("error #"), std::string::npos);
        EXPECT_EQ(boxes.titles()[0].find("error #"), std::string::npos);
    }
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Test Failed. Verify name and password and test again.");
        d.Text1->setText("127.0.0.1:1"); // nothing listens there
        d.TestButton->click();
        ASSERT_EQ(boxes.texts().size(), 1u);
        d.Text1->setText(tcpServer());
    }
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Test Successful.");
        d.Text1->setText(testenv::pgHost() + ':' + QString::number(testenv::pgPort()));
        d.chkTrusted->setChecked(true);
        d.TestButton->click();
    }
    // OK with the user: the stored settings reach the server, the password from the file
    d.chkTrusted->setChecked(false);
    d.Text1->setText(tcpServer());
    d.Text3->setText("corvane-test-pw");
    d.Text4->setText("corvane-test-pw");
    d.OkButton->click();
    const QString stored = startup::StoredServerConnectionString();
    EXPECT_TRUE(stored.contains(";UID=corvane_test;Pwd=;"));
    const QString database = db::ConnectionInfo::parse(connectionString()).database;
    // No password is passed in, and a TCP logon needs one, so an Open that succeeds shows that it
    // was read from the password file.
    const QString cs = startup::UserServerConnectionString(settings::GetSetting("CV", "Data", "Server Name"), "corvane_test", database);
    db::Connection c;
    EXPECT_NO_THROW(c.Open(cs));
}

INSTANTIATE_TEST_SUITE_P(Engines, ServerLogonTest, ::testing::Values(db::Engine::Postgres), testenv::engineName);

} // namespace
