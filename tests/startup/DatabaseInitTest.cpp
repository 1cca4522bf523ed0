/*
 * Checks the offer to empty the databases before real use, run against each database engine. SetUp
 * installs a system, logs on an administrator and adds a few rows. The tests then script the
 * answers to the boxes, call the initialization, and count which rows are left. Two marks record
 * the outcome and are checked separately: a flag in the [Parameters] record and an "Initialized"
 * setting.
 */
#include "StartupTest.h"

#include "startup/AccessLog.h"
#include "startup/DatabaseInit.h"
#include "startup/ProgramEnd.h"
#include "support/ScriptedBoxes.h"

#include "platform/db/Maintenance.h"
#include "platform/ui/FormRegistry.h"

#include <cerrno>

using namespace startuptest;

namespace {

class DatabaseInitTest : public StartupTest {
protected:
    // The steps build on each other: the tables must exist before the logon, and the access log
    // row is written for the user logged on. The flag is then set to FALSE, because the question
    // is only asked while the data is not marked as initialized.
    void SetUp() override
    {
        StartupTest::SetUp();
        install();
        logOnAdministrator();
        startup::WriteAccessLogIn();
        execMain("UPDATE [Parameters] SET [Data Initialized] = FALSE WHERE [ID] = 1");
        // Known amounts for the later counts: three log notes, one saved query and five clients
        // with the IDs 1 to 5.
        for (int i = 0; i < 3; ++i)
            execUsers("INSERT INTO [Activity Log] ([User ID], [Workstation], [Notes]) VALUES (1, 1, 'note')");
        run(core::session().QueryConnectionString, "INSERT INTO [Select and Sort Queries] ([Description]) VALUES ('Mine')", {});
        for (int i = 1; i <= 5; ++i)
            execMain("INSERT INTO [Clients] ([Last Name]) VALUES (?)", {QStringLiteral("Client %1").arg(i)});
        // The skills come with the installation. Their number is kept to show that clearing the
        // case data leaves such lists alone.
        skills_ = mainValue("SELECT COUNT(*) FROM [Skills]").toInt();
    }

    // The brackets are needed because table names such as Activity Log contain spaces.
    int count(const QString& cs, const QString& table) { return value(cs, "SELECT COUNT(*) FROM [" + table + "]", {}).toInt(); }
    bool dataInitialized() { return mainValue("SELECT [Data Initialized] FROM [Parameters] WHERE [ID] = 1").toBool(); }

    // The compaction of a file database tells when it is done.
    void expectCompaction(ScriptedBoxes& boxes) { boxes.answer(ui::vbOK, "Compacting complete."); }

    int skills_ = 0;
};

TEST_P(DatabaseInitTest, YesTwiceEmptiesLogsQueriesAndCaseDataAndKeepsTheSession)
{
    const core::Session& s = core::session();
    // another workstation is editing client 3: its row stays
    execMain("INSERT INTO CV_Lock_Queue (Table_Name, Table_ID, User_Name, Workstation_Name, Date_Locked) VALUES ('Clients', 3, 'BOB', 'WS2', ?)",
             {QDateTime::currentDateTime()});
    ScriptedBoxes boxes;
    // The boxes are listed in the order they appear. Two compactions are expected on either
    // engine; the third, after the case data questions, comes only when the main database is a
    // SQLite file.
    boxes.answer(ui::vbYes, "Do you wish to initialize your database at this time?");
    expectCompaction(boxes);
    expectCompaction(boxes);
    boxes.answer(ui::vbYes, "clear the application data");
    // This box comes up because of the lock on client 3. Cancel does not stop the clearing: the
    // four unlocked clients go and the locked one stays.
    boxes.answer(ui::vbCancel, "Check other Corvane workstations");
    if (isSqlite())
        expectCompaction(boxes);
    startup::InitializeDatabases();

    EXPECT_EQ(count(s.UsersConnectionString, "Activity Log"), 0);
    EXPECT_EQ(count(s.QueryConnectionString, "Select and Sort Queries"), 0);
    // the running session's row is there again
    EXPECT_EQ(count(s.UsersConnectionString, "Access Log"), 1);
    // The log is emptied, but the session still holds the ID of its own row, so the row must come
    // back under the same ID.
    EXPECT_EQ(usersValue("SELECT [ID] FROM [Access Log]").toInt(), s.AccessLogID);
    EXPECT_EQ(count(s.MainConnectionString, "Clients"), 1);
    EXPECT_EQ(count(s.MainConnectionString, "Skills"), skills_);
    EXPECT_TRUE(dataInitialized());

    // the next IDs follow the survivors: 4 after the surviving client 3, 1 in an emptied table
    execMain("INSERT INTO [Clients] ([Last Name]) VALUES ('New')");
    EXPECT_EQ(mainValue("SELECT MAX([ID]) FROM [Clients]").toInt(), 4);
    execUsers("INSERT INTO [Activity Log] ([User ID], [Workstation], [Notes]) VALUES (1, 1, 'after')");
    EXPECT_EQ(usersValue("SELECT [ID] FROM [Activity Log]").toInt(), 1);
}

// A No here still counts as an answer: logs and queries are already emptied, the five clients
// stay, and the flag is set so that the question does not return.
TEST_P(DatabaseInitTest, NoToTheSecondQuestionKeepsTheCaseData)
{
    const core::Session& s = core::session();
    ScriptedBoxes boxes;
    boxes.answer(ui::vbYes, "Do you wish to initialize");
    expectCompaction(boxes);
    expectCompaction(boxes);
    boxes.answer(ui::vbNo, "clear the application data");
    if (isSqlite())
        expectCompaction(boxes);
    startup::InitializeDatabases();
    EXPECT_EQ(count(s.UsersConnectionString, "Activity Log"), 0);
    EXPECT_EQ(count(s.MainConnectionString, "Clients"), 5);
    EXPECT_TRUE(dataInitialized());
}

// Covers the ways to leave the data unmarked: a No to the first question, a user who is no
// administrator, and a call before the logon.
TEST_P(DatabaseInitTest, NoClearsNothingAndTheQuestionComesAgain)
{
    const core::Session& s = core::session();
    {
        // The script ends with this block, so the calls further down run with no answers prepared.
        ScriptedBoxes boxes;
        boxes.answer(ui::vbNo, "Do you wish to initialize");
        boxes.answer(ui::vbOK, "You will be asked each time you log on until you initialize the databases.");
        startup::InitializeDatabases();
    }
    EXPECT_EQ(count(s.UsersConnectionString, "Activity Log"), 3);
    EXPECT_FALSE(dataInitialized());

    // nobody but an administrator is asked
    core::session().IsAdministrator = false;
    startup::InitializeDatabases();
    EXPECT_FALSE(dataInitialized());

    // before the logon the settings record is only made sure of
    execMain("DELETE FROM [Parameters]");
    core::session().LoggedOn = false;
    // With nobody logged on, the deleted record 1 is created again with its flag still FALSE,
    // while the setting becomes "Yes". The administrator can therefore still be asked after the
    // logon.
    startup::MarkDataInitialized();
    EXPECT_EQ(mainValue("SELECT COUNT(*) FROM [Parameters] WHERE [ID] = 1").toInt(), 1);
    EXPECT_FALSE(dataInitialized());
    EXPECT_EQ(setting("CV", "Control", "Initialized"), "Yes");
}

TEST_P(DatabaseInitTest, ACompactionThatFailsPastRepairEndsTheStartUp)
{
    // A bare form under the logon window's name is enough to show that ending the start-up unloads
    // it.
    auto* logon = new ui::Form(QStringLiteral("VTLogon"));
    logon->show();
    save("CV", "Control", "Initialized", "No"); // the installation said Yes
    // The hook is asked before each step of a compaction; 0 lets the step go on. Only the flush
    // fails, with an input/output error.
    db::setCompactionFaultHook([](const char* call) { return QByteArray(call) == "flush" ? EIO : 0; });
    ScriptedBoxes boxes;
    boxes.answer(ui::vbYes, "Do you wish to initialize");
    boxes.answer(ui::vbOK, "Application terminated.");
    startup::MarkDataInitialized();
    // nothing after the message: no other database compacted, nothing marked as done
    EXPECT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown().at(1).style, ui::vbCritical);
    EXPECT_TRUE(startup::ProgramEnding());
    EXPECT_FALSE(ui::isLoaded(QStringLiteral("VTLogon")));
    // The saved query is still there because the start-up stops at the first failed compaction,
    // before it reaches the query database.
    EXPECT_EQ(count(core::session().QueryConnectionString, "Select and Sort Queries"), 1);
    EXPECT_FALSE(dataInitialized());
    EXPECT_EQ(setting("CV", "Control", "Initialized"), "No");
}

// The TEST_P bodies above only run through this line, which supplies the engines.
INSTANTIATE_ENGINE_TESTS(DatabaseInitTest);

} // namespace
