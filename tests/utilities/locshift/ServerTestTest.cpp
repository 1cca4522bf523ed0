// Test SQL against the test cluster: TCP logons need a password, the socket
// trusts the operating-system user. The catalog is the test's own database.
#include "LocshiftTest.h"

#include "platform/db/ConnectionString.h"
#include "platform/ui/MsgBox.h"
#include "support/DbTest.h"
#include "support/ScriptedBoxes.h"
#include "utilities/locshift/ServerTest.h"

namespace {

using namespace locshifttest;
using locshift::frmLocshift;

class ServerTestTest : public testenv::EngineTest {
protected:
    void SetUp() override
    {
        testenv::EngineTest::SetUp();
        qputenv("PGPASSFILE", folder().file("pgpass").toUtf8());
        catalog_ = db::ConnectionInfo::parse(connectionString()).database;
    }
    void TearDown() override
    {
        if (auto* w = ui::findForm<frmLocshift>())
            w->unload();
        QApplication::processEvents();
        qunsetenv("PGPASSFILE");
        testenv::EngineTest::TearDown();
    }
    QString tcpServer() const { return "127.0.0.1:" + QString::number(testenv::pgPort()); }
    // Presses Test SQL and answers the boxes: the connection's own first when
    // `refused`, then the outcome.
    static void test(frmLocshift& w, const char* outcome, bool refused = false)
    {
        ScriptedBoxes boxes;
        if (refused)
            boxes.answer(ui::vbOK, "trying to open connection.");
        boxes.answer(ui::vbOK, outcome);
        w.cvServer().cmdTest->setFocus();
        QTest::keyClick(w.cvServer().cmdTest, Qt::Key_Space);
        EXPECT_EQ(boxes.shown().back().title, "Locshift");
    }
    static void retype(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    QString catalog_;
};
INSTANTIATE_TEST_SUITE_P(Engines, ServerTestTest, ::testing::Values(db::Engine::Postgres), testenv::engineName);

TEST_P(ServerTestTest, TestSQLLogsOnWithTheTypedValuesAndTheStoredPasswordBehindThePlaceholder)
{
    const QString data = folder().file("office");
    QDir().mkpath(data);
    QFile(data + "/CV_USERS.MDB").open(QIODevice::WriteOnly);
    settings::SaveSetting("CV", "Data", "CV Data Path", data + '/');
    settings::SaveSetting("CV", "Data", "Datasource Type", "SQL Server");
    settings::SaveSetting("CV", "Data", "Server Name", tcpServer());
    settings::SaveSetting("CV", "Data", "Trusted Connection", "No");
    settings::SaveSetting("CV", "Data", "Server User ID", "corvane_test");
    ASSERT_TRUE(startup::SaveServerPassword(tcpServer(), "corvane_test", "corvane-test-pw"));
    frmLocshift& w = ui::form<frmLocshift>();
    w.cvCatalog = catalog_;
    w.Form_Load();
    w.show();
    QApplication::processEvents();
    locshift::ServerFields& cv = w.cvServer();

    test(w, "Corvane test successful."); // the placeholder: the stored password
    retype(cv.txtPassword, "wrong");
    test(w, "Corvane test failed.", true);
    retype(cv.txtPassword, "corvane-test-pw");
    test(w, "Corvane test successful.");
    // the socket folder and the operating-system user
    retype(cv.txtServer, testenv::pgHost() + ':' + QString::number(testenv::pgPort()));
    cv.chkTrust->setFocus();
    QTest::keyClick(cv.chkTrust, Qt::Key_Space);
    test(w, "Corvane test successful.");
    EXPECT_EQ(settings::GetSetting("CV", "Data", "Trusted Connection"), "No") << "a test saves nothing";
}

// What is typed stays in its box: a ";" or "=" cannot add a setting, change
// the catalog or put a password where none was typed.
TEST_P(ServerTestTest, SeparatorsTypedIntoABoxAreThatBoxsValue)
{
    struct Case {
        const char* what;
        QString server, user, password;
        QString catalog;
        bool refused; // the server's refusal box before the outcome (none for an unreachable server)
    };
    const QString other = "no_such_catalog_" + catalog_;
    const std::vector<Case> cases = {
        {"a password that names another catalog", tcpServer(), "corvane_test", "corvane-test-pw;Database=postgres", other, true},
        {"a password that names another catalog, the connection string's way", tcpServer(), "corvane_test",
         "corvane-test-pw;Initial Catalog=postgres", other, true},
        {"a user that brings the password along", tcpServer(), "corvane_test;Password=corvane-test-pw", "", catalog_, true},
        {"a user that brings its password and catalog", tcpServer(), "corvane_test;Pwd=corvane-test-pw;Initial Catalog=postgres",
         "", other, true},
        {"a server that names the catalog", tcpServer() + ";Initial Catalog=postgres", "corvane_test", "corvane-test-pw", other,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        locshift::ServerEntry entry{c.server, false, c.user, {true, c.password}};
        const db::ConnectionInfo info = locshift::ServerTestInfo(entry, c.catalog, QString());
        EXPECT_EQ(info.server, c.server);
        EXPECT_EQ(info.user, c.user);
        EXPECT_EQ(info.password, c.password);
        EXPECT_EQ(info.database, c.catalog);
        ScriptedBoxes boxes;
        if (c.refused)
            boxes.answer(ui::vbOK, "trying to open connection.");
        boxes.answer(ui::vbOK, "Corvane test failed.");
        EXPECT_FALSE(locshift::TestServerLogon("Corvane", entry, c.catalog, QString()));
        if (!c.user.contains("pw")) // a user name is shown as typed
            for (const auto& box : boxes.shown())
                EXPECT_FALSE(box.prompt.contains("corvane-test-pw")) << "no password in a message";
    }
    // the same values without the additions log on
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "Corvane test successful.");
    EXPECT_TRUE(locshift::TestServerLogon("Corvane", {tcpServer(), false, "corvane_test", {true, "corvane-test-pw"}}, catalog_,
                                          QString()));
}

} // namespace
