// Step 2.0 on data folders as at 1.x (the server starts at 2.5): the shape
// it leaves, a second run over a file it half made, a change failing
// half-way, and the rows it derives from the old data.
#include "UpdaterTest.h"

#include "platform/db/Error.h"
#include "platform/db/Maintenance.h"
#include "startup/ProgramVersion.h"
#include "startup/UpdateHandoff.h"
#include "support/ProbeProcess.h"
#include "updater/Dispatch.h"
#include "updater/steps/Steps.h"

#include <algorithm>

using namespace updatertest;
using updater::RunContext;
using updater::RunOutcome;

namespace {

// Two ways to run the step: runStep() calls it directly, while runPlan() goes through the
// dispatcher. The tests rely on the difference: a run through the plan leaves a copy of the
// database, the bare step does not.
class UpgradeTo2_0Test : public UpdaterTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, so the folder and the users and system databases exist even
        // when the test is then skipped. A skip here keeps the test body from running, but
        // TearDown() still runs.
        UpdaterTest::SetUp();
        if (!isSqlite())
            GTEST_SKIP() << "the server starts at 2.5";
    }
    void TearDown() override
    {
        // The variable belongs to the whole test process. Clearing it here, not in the test that
        // sets it, also covers a test that leaves early on a failed ASSERT, so no later probe
        // pauses by surprise.
        qunsetenv("CORVANE_PROBE_PAUSE");
        UpdaterTest::TearDown();
    }
    // The step alone on a run of its own; answers whether it completed.
    bool runStep()
    {
        // The context lives for this call only, but its sinks append to the fixture's lists. Texts
        // of a second run therefore follow those of the first unless the test clears the lists in
        // between.
        RunContext run;
        prepare(run, {2, 0, 0});
        return updater::UpgradeTo2_0(run);
    }
    RunOutcome runPlan(updater::TargetVersion target = {2, 0, 0})
    {
        RunContext run;
        prepare(run, target);
        return updater::RunUpgradeSteps(run, updater::StandardUpgradePlan());
    }
    // The rows of a query, each as its columns joined by "|" ("Null" for Null).
    QStringList rows(const QString& sql)
    {
        QStringList out;
        db::Connection c;
        c.Open(connectionString());
        for (const auto& r : c.Query(sql).rows) {
            // Null is spelled out to keep it apart from an empty text, and Yes/No values come out
            // as True or False. A row of "5551234567" and Null reads "5551234567|Null".
            QStringList cols;
            for (const db::Value& v : r)
                cols << (v.isNull() ? QStringLiteral("Null") : v.toString());
            out << cols.join(u'|');
        }
        return out;
    }
    int width(const QString& table, const QString& column)
    {
        db::Connection c;
        c.Open(connectionString());
        // Both the table and the column must exist, as neither lookup is checked before it is
        // used.
        return c.catalog().table(table)->column(column)->width;
    }
    // The announced changes: the message label's texts without the empty ones, so an empty list
    // means that no change was announced. Progress texts of the checks go to statuses instead.
    QStringList changes() const
    {
        QStringList out;
        for (const QString& m : messages)
            if (!m.isEmpty())
                out << m;
        return out;
    }
};
INSTANTIATE_ENGINE_TESTS(UpgradeTo2_0Test);

TEST_P(UpgradeTo2_0Test, AOnePointXFolderIsBroughtToTwoPointZeroKeepingItsValuesAndASecondRunChangesNothing)
{
    buildAt({1, 0});
    // The county ends in a space and the phones are bare digits. Both columns are widened by the
    // step, and the values must come through neither trimmed nor reformatted.
    exec(QStringLiteral("INSERT INTO Agencies (Name, County) VALUES ('Parks', 'San Bernardino ')"));
    exec(QStringLiteral("INSERT INTO Clients ([Last Name], Type, [Other Phone], [Employer Phone]) VALUES ('Ames', 'A', "
                        "'5551234567', '5559876543')"));
    ScriptedBoxes boxes;
    EXPECT_EQ(runPlan(), RunOutcome::AtTarget);
    EXPECT_EQ(storedVersion(), "2.0.0");
    EXPECT_TRUE(copyExists());
    expectShapeAt({2, 0});
    EXPECT_EQ(rows(QStringLiteral("SELECT County FROM Agencies")), QStringList{"San Bernardino "});
    EXPECT_EQ(rows(QStringLiteral("SELECT [Other Phone], [Employer Phone] FROM Clients")), QStringList{"5551234567|5559876543"});
    // The switches do not all start alike: Auto Assign Receipts begins as False, the other three
    // as True.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Data Initialized], [Use Social Security Number], [Auto Assign Receipts], [Use "
                                  "File Number] FROM Parameters WHERE ID = 1")),
              QStringList{"True|True|False|True"});
    EXPECT_EQ(statuses.count(QStringLiteral("Verifying Client Types set up Correctly")), 1);
    EXPECT_TRUE(changes().contains(QStringLiteral("Adding [By Case Type] relation to [Cases]. Please wait...")));

    // again over the finished file: the checks only
    QFile::remove(copyFile());
    // The first run's copy is removed above and its texts here, so whatever is found afterwards
    // comes from the second run alone.
    messages.clear();
    statuses.clear();
    // Called directly, the step goes through its checks again although the file is already stamped
    // 2.0.0.
    EXPECT_TRUE(runStep());
    EXPECT_FALSE(copyExists());
    EXPECT_EQ(changes(), QStringList());
    // Each of these labels appears even when there is nothing to change. The number is exact, so a
    // check that gains or loses a label has to be matched here.
    EXPECT_EQ(statuses.size(), 19);
    expectShapeAt({2, 0});
}

TEST_P(UpgradeTo2_0Test, AOnePointXFolderGoesOnThroughEveryLaterStepToTheCurrentVersion)
{
    const updater::UpgradePlan plan = updater::StandardUpgradePlan();
    for (int minor = 0; minor <= schema::Current.minor; ++minor)
        if (std::none_of(plan.steps.begin(), plan.steps.end(), [&](const updater::UpgradeStep& s) {
                // Every version from 2.0 up to the current minor needs its own step. With a gap
                // the run could not be expected to arrive at the current shape, so the test is
                // skipped instead of failing.
                return s.version == schema::Version{2, minor};
            }))
            GTEST_SKIP() << "the plan has no step to 2." << minor;
    buildAt({1, 0});
    ScriptedBoxes boxes;
    // The three questions are answered No and the three notices acknowledged with OK. Each text
    // has to match its box, trailing spaces included.
    boxes.answer(ui::vbNo, "Will you be taking photos of your clients?");
    boxes.answer(ui::vbOK, "Make sure and update Completion Codes to indicate which ones are failures.");
    // 2.0 switched file numbers on, so 2.7 asks about numbering them
    boxes.answer(ui::vbNo, "Do you wish to auto assign file numbers? ");
    boxes.answer(ui::vbOK, "Don't forget to go to Options and set the Work Minutes Increment.");
    boxes.answer(ui::vbNo, "Do you want to track your clients' ethnicity? ");
    boxes.answer(ui::vbOK, "Remember to go to Administration, Auxiliary Tables, Office Locations");
    EXPECT_EQ(runPlan({schema::Current.major, schema::Current.minor, 0}), RunOutcome::AtTarget);
    // The version's own text has two parts, while storedVersion() joins three columns, hence the
    // added revision 0.
    EXPECT_EQ(storedVersion(), schema::Current.toString() + QStringLiteral(".0"));
    expectShapeAt(schema::Current);
}

TEST_P(UpgradeTo2_0Test, ASecondRunOverAHalfMadeFileMakesOnlyWhatIsMissingAndShortensNothing)
{
    buildAt({1, 0});
    // an earlier run made [Client Types] (since edited), Data Initialized and
    // the wider Other Phone; someone widened County beyond 30
    {
        // Builds a column from name, type and width; width stays 0 for a type that needs none,
        // such as YesNo.
        const auto column = [](const char* name, db::ColumnType type, int width = 0) {
            db::ColumnDef d;
            d.name = QString::fromUtf8(name);
            d.type = type;
            d.width = width;
            return d;
        };
        db::Connection c;
        c.Open(connectionString());
        // Made from the 2.0 description, so the table already has its final shape and the step has
        // no reason to touch it.
        c.CreateTable(schema::tableAt(*schema::findTable(schema::Database::Main, u"Client Types"), {2, 0}));
        c.Execute(QStringLiteral("INSERT INTO [Client Types] (Code, Description) VALUES ('A', 'Grown-up')"));
        c.AddColumn(QStringLiteral("Parameters"), column("Data Initialized", db::ColumnType::YesNo));
        c.AlterColumn(QStringLiteral("Clients"), column("Other Phone", db::ColumnType::Text, 15));
        c.AlterColumn(QStringLiteral("Agencies"), column("County", db::ColumnType::Text, 40));
    }
    // The name has 39 characters: it fits the widened column of 40 but would be cut by a change to
    // 30. The phone below fills its 15 characters exactly.
    const QString county = QStringLiteral("The County of the Forty Character Names");
    exec(QStringLiteral("INSERT INTO Agencies (Name, County) VALUES ('Parks', ?)"), {db::Value(county)});
    exec(QStringLiteral("INSERT INTO Clients ([Last Name], Type, [Other Phone]) VALUES ('Ames', 'J', '555-123-4567 x9')"));
    ScriptedBoxes boxes;
    EXPECT_TRUE(runStep());
    const QStringList made = changes();
    for (const char* text : {"Creating [Client Types] Table... Please wait...",
                             "Adding [Data Initialized] to [Parameters]. "
                             "Please wait...",
                             "Expanding [Client.Other Phone] to 15 characters. Please wait...",
                             "Updating [County] in [Agencies] to 30 characters. Please wait..."})
        EXPECT_FALSE(made.contains(QString::fromUtf8(text))) << text;
    // Each column is judged by itself: Other Phone being wide enough already must not keep
    // Employer Phone from being widened.
    EXPECT_TRUE(made.contains(QStringLiteral("Expanding [Client.Employer Phone] to 15 characters. Please wait...")));
    EXPECT_TRUE(made.contains(QStringLiteral("Creating [Receipts] Table... Please wait...")));
    // The client of type J gets no row here: a [Client Types] table that already exists is left as
    // the user edited it.
    EXPECT_EQ(rows(QStringLiteral("SELECT Code, Description FROM [Client Types]")), QStringList{"A|Grown-up"});
    EXPECT_EQ(rows(QStringLiteral("SELECT County FROM Agencies")), QStringList{county});
    // 30 is a minimum for the step, not a fixed width, so a wider column stays as it is.
    EXPECT_EQ(width(QStringLiteral("Agencies"), QStringLiteral("County")), 40);
    EXPECT_EQ(rows(QStringLiteral("SELECT [Other Phone] FROM Clients")), QStringList{"555-123-4567 x9"});
    // Data Initialized was added by the earlier run, which set it then
    EXPECT_EQ(rows(QStringLiteral("SELECT [Use File Number] FROM Parameters")), QStringList{"True"});
}

TEST_P(UpgradeTo2_0Test, AChangeFailingHalfWayLeavesNoTraceEndsTheRunAndWritesNoVersion)
{
    buildAt({1, 0});
    // One case with restitution and one payment give the orders check real rows to work on before
    // it is interrupted.
    exec(QStringLiteral("INSERT INTO Cases (ID, [People ID], [Total Restitution]) VALUES (1, 4, 150)"));
    exec(QStringLiteral("INSERT INTO [Restitution Received] ([Case ID], [Amount Received]) VALUES (1, 20)"));
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "Cannot continue. Try again later after everyone exits the application.");
    // The run is built by hand because runPlan() offers no way to set a test point.
    RunContext run;
    prepare(run, {2, 0, 0});
    // Called with the name of each point the run passes; only this one throws, as a failing
    // statement would, after the check has begun its changes.
    run.testPoint = [](const char* point) {
        if (QByteArrayView(point) == "2.0-orders-made")
            throw db::DbError(db::err::Command, QStringLiteral("Disk I/O error"));
    };
    EXPECT_EQ(updater::RunUpgradeSteps(run, updater::StandardUpgradePlan()), RunOutcome::Stopped);
    // The run object is still alive, so it has to let go of the database before the connections
    // below read the file.
    run.releaseDatabase();
    EXPECT_EQ(storedVersion(), "1.0.0");
    // neither the tables nor the column of the failed check, nor any later check
    db::Connection c;
    c.Open(connectionString());
    for (const char* table : {"Restitution Types", "Restitution Orders", "Client Types", "Receipts"})
        EXPECT_FALSE(c.TableExists(QString::fromUtf8(table))) << table;
    EXPECT_FALSE(c.FieldExists(QStringLiteral("Restitution Received"), QStringLiteral("Order ID")));
    EXPECT_FALSE(c.FieldExists(QStringLiteral("Parameters"), QStringLiteral("Data Initialized")));
}

TEST_P(UpgradeTo2_0Test, CVUpdateKilledInTheMiddleOfACheckLeavesNoTraceOfIt)
{
    buildAt({1, 0});
    exec(QStringLiteral("INSERT INTO Cases (ID, [People ID], [Total Restitution]) VALUES (1, 4, 150)"));
    exec(QStringLiteral("INSERT INTO [Restitution Received] ([Case ID], [Amount Received]) VALUES (1, 20)"));
    // User and version are set before the hand-off file is written, since the other process is
    // given only that file's path and has none of this session's state.
    core::session().CurrentUserID = kAllowedUser;
    startup::programVersion() = {2, 0, 0};
    const QString handoff = startup::WriteHandoffFile();
    ASSERT_FALSE(handoff.isEmpty());
    // Set before the probe starts, because a child process takes over its parent's environment at
    // its start. The point is the one the previous test throws at.
    qputenv("CORVANE_PROBE_PAUSE", "2.0-orders-made");
    {
        // one argument, the path in double quotes, as CV starts it
        testenv::ProbeProcess probe(QStringLiteral(CORVANE_UPDATERPROBE), {u'"' + handoff + u'"'});
        // Waiting for this answer makes sure that the kill lands inside the check, not before or
        // after it.
        ASSERT_EQ(probe.answer(), "paused 2.0-orders-made");
        // A killed process runs no handler and no destructor, unlike the thrown error in the
        // previous test. What undoes the half-made check must be the database's own recovery when
        // the file is next opened.
        probe.kill();
    }
    // An empty text means that the check found nothing wrong with the file.
    EXPECT_EQ(db::CheckDatabaseFile(folder().file(QStringLiteral("CV.MDB"))), QString());
    EXPECT_EQ(storedVersion(), "1.0.0");
    db::Connection c;
    c.Open(connectionString());
    EXPECT_FALSE(c.TableExists(QStringLiteral("Restitution Orders")));
    EXPECT_FALSE(c.FieldExists(QStringLiteral("Restitution Received"), QStringLiteral("Order ID")));
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Restitution Received]")).toInt(), 1);
}

TEST_P(UpgradeTo2_0Test, TheTypeTablesAreDescribedFromTheCodesInUseAndCaseTypesFilledOnlyWhenEmpty)
{
    buildAt({1, 0});
    // Five clients with four different codes, Null among them: A occurs twice but gets one row. X
    // has no known description, so its row is still added, with a Null description and a box
    // naming the code.
    exec(QStringLiteral("INSERT INTO Clients ([Last Name], Type) VALUES ('a', 'A'), ('b', 'J'), ('c', NULL), ('d', 'X'), "
                        "('e', 'A')"));
    // The blank code is a code of its own, described as Unknown, and the repeated P gives one row,
    // so three rows come from four cases.
    exec(QStringLiteral("INSERT INTO Cases ([Case Type]) VALUES (' '), ('P'), ('Q'), ('P')"));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Unknown Client Type of 'X'\r\nSelect Types of...Clients in Auxiliary Tables of "
                               "Administration to correct.");
        boxes.answer(ui::vbOK, "Unknown Case Type of 'Q'\r\nSelect Types of...Cases in Auxiliary Tables of "
                               "Administration to correct.");
        EXPECT_TRUE(runStep());
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT Code, Description, [Created By] FROM [Client Types] ORDER BY ID")),
              QStringList({"Null|Unknown (Null)|CV Update", "A|Adult|CV Update", "J|Juvenile|CV Update", "X|Null|CV Update"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Code, Description, [Verify Docket Number], [Created By] FROM [Case Types] ORDER "
                                  "BY ID")),
              QStringList({" |Unknown|False|CV Update", "P|Probation|False|CV Update", "Q|Null|False|CV Update"}));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM [Client Types] WHERE [Date Created] IS NULL")).toInt(), 0);

    // [Case Types] with rows: nothing is added for codes it lacks
    exec(QStringLiteral("DELETE FROM [Case Types] WHERE Code <> 'P'"));
    exec(QStringLiteral("INSERT INTO Cases ([Case Type]) VALUES ('Z')"));
    // No box is scripted for this run: with P left in the table, code Z is neither added nor
    // reported.
    EXPECT_TRUE(runStep());
    EXPECT_EQ(rows(QStringLiteral("SELECT Code FROM [Case Types]")), QStringList{"P"});
}

TEST_P(UpgradeTo2_0Test, EachCaseWithRestitutionGetsOneOrderHoldingItsPayments)
{
    buildAt({1, 0});
    // Only cases 1 and 4 have a total above zero, so only they get an order. Payments 1, 3 and 5
    // belong to case 1 and make its Paid 20 + 30 + 50 = 100; case 4 has none and gets 0, not Null.
    exec(QStringLiteral("INSERT INTO Cases (ID, [People ID], [Total Restitution]) VALUES (1, 40, 150), (2, 41, 0), (3, 42, "
                        "NULL), (4, 43, 75.25)"));
    exec(QStringLiteral("INSERT INTO [Restitution Received] (ID, [Case ID], [Amount Received]) VALUES (1, 1, 20), (2, 2, "
                        "10), (3, 1, 30), (4, 3, 5), (5, 1, 50)"));
    ScriptedBoxes boxes;
    EXPECT_TRUE(runStep());
    EXPECT_EQ(rows(QStringLiteral("SELECT Description, [Created By] FROM [Restitution Types]")),
              QStringList{"Restitution, Miscellaneous|CORVANE"});
    // The engine assigns the IDs, so the type's and the order's are read back instead of being
    // assumed.
    const QString type = value(QStringLiteral("SELECT ID FROM [Restitution Types]")).toString();
    EXPECT_EQ(rows(QStringLiteral("SELECT [Client ID], [Case ID], [Type ID], Total, Paid, [Created By], Description FROM "
                                  "[Restitution Orders] ORDER BY ID")),
              QStringList({"40|1|" + type + "|150|100|CORVANE|Null", "43|4|" + type + "|75.25|0|CORVANE|Null"}));
    const QString order = value(QStringLiteral("SELECT ID FROM [Restitution Orders] WHERE [Case ID] = 1")).toString();
    // Payments 2 and 4 belong to cases without an order. They are kept, with a Null Order ID.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Order ID] FROM [Restitution Received] ORDER BY ID")),
              QStringList({order, "Null", order, "Null", order}));
}

TEST_P(UpgradeTo2_0Test, EachNumberedFeePaymentGetsAReceiptInReceiptNumberOrder)
{
    buildAt({1, 0});
    // Payments 3 and 4, numbered 0 and Null, get no receipt. Number 3 is used twice, and payments
    // 2 and 5 each get a receipt of their own with it, ahead of payment 1 with number 7.
    exec(QStringLiteral("INSERT INTO [Payments Received] (ID, [Receipt Number]) VALUES (1, 7), (2, 3), (3, 0), (4, NULL), "
                        "(5, 3)"));
    ScriptedBoxes boxes;
    EXPECT_TRUE(runStep());
    EXPECT_EQ(
        rows(QStringLiteral("SELECT [Receipt Number], [Fee Payment ID], [Restitution Payment ID], [Created By], "
                            "Notes, [Date Printed], [Updated By] FROM Receipts ORDER BY ID")),
        QStringList({"3|2|0|CV Upgrade|Null|Null|Null", "3|5|0|CV Upgrade|Null|Null|Null", "7|1|0|CV Upgrade|Null|Null|Null"}));
    EXPECT_EQ(count(QStringLiteral("Receipts"), QStringLiteral("WHERE [Date Created] IS NULL")), 0);
}

TEST_P(UpgradeTo2_0Test, TheSwitchesAreAddedWithoutRowOneAndSaySo)
{
    // Without row 1 there is nowhere to store the switches' starting values, yet the columns must
    // still be added.
    buildAt({1, 0}, false);
    ScriptedBoxes boxes;
    for (int i = 0; i < 4; ++i) // Data Initialized and the three switches
        boxes.answer(ui::vbOK, "Unable to retrieve Parameters record.");
    EXPECT_TRUE(runStep());
    // The exact count shows that no box beyond the four scripted ones came up.
    EXPECT_EQ(boxes.shown().size(), 4u);
    expectShapeAt({2, 0});
    // The step must not make up for the missing row by inserting one.
    EXPECT_EQ(count(QStringLiteral("Parameters")), 0);
}

} // namespace
