// Steps 2.3 to 2.5 and the two table builders, each on a database built as
// at the version before it, compared afterwards with the description at
// its own version; and the rules of step 2.3's conversions and question.
#include "UpdaterTest.h"

#include "platform/db/Error.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/FormRegistry.h"
#include "support/RecordingOpener.h"
#include "updater/Dispatch.h"
#include "updater/TableBuilders.h"
#include "updater/UpgradeLog.h"
#include "updater/frmCopyProgress.h"
#include "updater/steps/Steps.h"

#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <libpq-fe.h>

using namespace updatertest;
using updater::RunContext;

namespace {

class StepsTest : public UpdaterTest {
protected:
    // Agencies with these statuses (Null for a null pointer), named A1, A2, ...
    void agencies(std::initializer_list<const char*> statuses)
    {
        // The agencies are inserted in the order given, so reading them back by ID returns them in
        // the order of the list.
        int n = 0;
        for (const char* s : statuses)
            exec(QStringLiteral("INSERT INTO Agencies (Name, Status) VALUES (?, ?)"),
                 {db::Value(QStringLiteral("A%1").arg(++n)), s ? db::Value(QString::fromUtf8(s)) : db::Value()});
    }
    QString logText() const
    {
        QFile f(updater::UpgradeLogPath());
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }

    testenv::RecordingOpener opener;
    const QStringList& opened = opener.files;
};
INSTANTIATE_ENGINE_TESTS(StepsTest);

TEST_P(StepsTest, TheBuildersMakeTheirTablesEmptyAsTheDescriptionHasThem)
{
    // Version 2.1 has neither table, so both builders start from nothing.
    buildAt({2, 1});
    RunContext run;
    prepare(run);
    updater::CreateProbationOfficersTable(run);
    updater::CreateBlacklistTable(run);
    // Each builder shows its message before the work and clears it afterwards, which is the bare
    // "M:" in the list.
    EXPECT_EQ(labels, QStringList({"M:Creating [Probation_Officers] Table... Please wait...",
                                   "M:", "M:Creating [Blacklist] Table... Please wait...", "M:"}));
    run.releaseDatabase();
    // Each table is compared at the version that brings it in, 2.2 for the officers and 2.3 for
    // the blacklist, not at one common version.
    expectTableAt(QStringLiteral("Probation_Officers"), {2, 2});
    expectTableAt(QStringLiteral("Blacklist"), {2, 3});
    EXPECT_EQ(count(QStringLiteral("Blacklist")) + count(QStringLiteral("Probation_Officers")), 0);
    // Alphabetical ends with ID: two officers of one name are both taken
    exec(QStringLiteral("INSERT INTO Probation_Officers (Last_Name, First_Name) VALUES ('Smith', 'Ann'), ('Smith', 'Ann')"));
    EXPECT_EQ(count(QStringLiteral("Probation_Officers")), 2);
}

TEST_P(StepsTest, EachStepBringsTheVersionBeforeItToItsOwnAndASecondRunChangesNothing)
{
    struct Case {
        schema::Version from, to;
        bool (*step)(RunContext&);
    };
    const Case cases[] = {{{2, 2}, {2, 3}, &updater::UpgradeTo2_3},
                          {{2, 3}, {2, 4}, &updater::UpgradeTo2_4},
                          {{2, 4}, {2, 5}, &updater::UpgradeTo2_5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to.toString().toStdString());
        {
            // Every case starts from an empty database. The scope closes this connection before
            // buildAt makes the tables of the next version.
            db::Connection drop;
            drop.Open(connectionString());
            for (const QString& t : drop.catalog().tableNames())
                drop.DropTable(t);
        }
        // A copy left by the case before would make the check for this case's backup pass without
        // one.
        QFile::remove(copyFile());
        buildAt(c.from);
        {
            ScriptedBoxes boxes;
            // Of the three steps only 2.3 and 2.4 show a box here; 2.5 runs without any.
            if (c.to == schema::Version{2, 3})
                boxes.answer(ui::vbNo, "Will you be taking photos of your clients?");
            if (c.to == schema::Version{2, 4})
                boxes.answer(ui::vbOK, "Make sure and update Completion Codes to indicate which ones are failures.");
            RunContext run;
            prepare(run);
            EXPECT_TRUE(c.step(run));
            // The flag is set on both engines, while the file checked below exists on SQLite only.
            EXPECT_TRUE(run.BackupDone);
        }
        EXPECT_EQ(copyExists(), isSqlite()); // taken once, before the first change
        expectShapeAt(c.to);

        // again: the checks only, no backup, no change, no question
        QFile::remove(copyFile());
        // The texts of the first run would otherwise be taken for those of the second.
        statuses.clear();
        messages.clear();
        // A fresh context has no backup to its name, so the flag would show if the second run
        // asked for one.
        RunContext again;
        prepare(again);
        EXPECT_TRUE(c.step(again));
        EXPECT_FALSE(again.BackupDone);
        EXPECT_FALSE(copyExists());
        for (const QString& m : messages)
            EXPECT_FALSE(m.startsWith(QLatin1String("Adding")) || m.startsWith(QLatin1String("Creating"))) << m.toStdString();
        // Without this the loop above would also pass for a step that did nothing at all; the
        // status texts prove that the checks were made.
        EXPECT_FALSE(statuses.isEmpty());
        again.releaseDatabase();
        expectShapeAt(c.to);
    }
}

TEST_P(StepsTest, StepTwoPointThreeShowsEachCheckAndEachChangeInOrder)
{
    buildAt({2, 2});
    ScriptedBoxes boxes;
    boxes.answer(ui::vbYes, "Will you be taking photos of your clients?");
    RunContext run;
    prepare(run);
    ASSERT_TRUE(updater::UpgradeTo2_3(run));
    // "S:" marks a check and "M:" a change; the empty "M:" clears the message once the change is
    // done. The County and State checks at the end find nothing to change, so no message follows
    // them.
    const QStringList expected = {
        "S:Checking for [Agencies].[Inactive] field...",
        "M:Adding [Inactive] to [Agencies]. Please wait...",
        "M:Initializing [Inactive] = False in [Agencies]. Please wait...",
        "M:Converting [Status] = 'I' to [Inactive] in [Agencies]. Please wait...",
        "M:",
        "S:Checking for [Agencies].[Date_Inactivated] field...",
        "M:Adding [Date_Inactivated] to [Agencies]. Please wait...",
        "M:",
        "S:Checking for [Agencies].[Males_Accepted] field...",
        "M:Adding Worker Criteria fields to [Agencies]. Please wait...",
        "M:",
        "S:Checking for new [Clients] availability and Photo_ID fields...",
        "M:Adding [Photo_ID] to [Clients]. Please wait...",
        "M:",
        "S:Checking for [Court Charges] categories fields...",
        "M:Adding category fields to [Court Charges]. Please wait...",
        "M:",
        "S:Checking for [Blacklist] table...",
        "M:Creating [Blacklist] Table... Please wait...",
        "M:",
        "S:Checking for [Parameters].[Capture_Photos] field...",
        "M:Adding [Capture_Photos] to [Parameters]. Please wait...",
        "M:",
        "S:Verifying County and State Fields...",
        "S:Verifying [Agencies].[County] field...",
        "S:Verifying [Jurisdictions].[County] field...",
        "S:Verifying [Agencies].[State] field...",
    };
    EXPECT_EQ(labels, expected);
    run.releaseDatabase();
    // Yes is stored as 1.
    EXPECT_EQ(value(QStringLiteral("SELECT Capture_Photos FROM [Parameters] WHERE ID = 1")).toInt(), 1);
}

TEST_P(StepsTest, TheStatusesBecomeInactiveFlagsAndTheUnknownOnesAreReported)
{
    buildAt({2, 2});
    // I, i and N become inactive. A, Y, the empty text, the blank and Null become active without a
    // word. X and Z are unknown: they become active too, but are reported with their counts, X
    // twice and Z once.
    agencies({"I", "i", "N", "A", "Y", "", " ", nullptr, "X", "X", "Z"});
    {
        ScriptedBoxes boxes;
        // One box comes for each unknown status, not for each agency, and all of them come before
        // the question about photos.
        boxes.answer(ui::vbOK, "Unknown status of 'X' occurs 2 time(s).");
        boxes.answer(ui::vbOK, "Unknown status of 'Z' occurs 1 time(s).");
        boxes.answer(ui::vbNo, "Will you be taking photos");
        RunContext run;
        prepare(run);
        EXPECT_TRUE(updater::UpgradeTo2_3(run));
    }
    std::vector<int> flags;
    db::Connection c;
    c.Open(connectionString());
    for (const auto& r : c.Query(QStringLiteral("SELECT Inactive FROM Agencies ORDER BY ID")).rows)
        flags.push_back(r[0].toInt());
    // The first three agencies, I, i and N, carry the flag; the other eight do not.
    EXPECT_EQ(flags, std::vector<int>({1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    // The old column goes once its contents are converted.
    EXPECT_FALSE(c.FieldExists(QStringLiteral("Agencies"), QStringLiteral("Status")));
    EXPECT_EQ(value(QStringLiteral("SELECT Capture_Photos FROM [Parameters] WHERE ID = 1")).toInt(), 0);
}

TEST_P(StepsTest, AConversionThatFailsHalfWayLeavesEveryAgencyAsItWas)
{
    buildAt({2, 2});
    // Only the second agency is refused. The others could be written, so a conversion without a
    // common transaction would leave traces.
    agencies({"I", "N", "A", "X"});
    // the engine refuses the write of the agency with status N
    if (isSqlite()) {
        // The trigger looks at the old status, so it refuses any update that reaches this row,
        // whichever column is written. ABORT undoes only the failing statement and leaves the
        // transaction open; undoing the earlier ones is left to the code that began it.
        exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Agencies WHEN OLD.Status = 'N' BEGIN SELECT "
                            "RAISE(ABORT, 'refused'); END"));
    } else {
        // the layer's own texts have no function bodies: straight to the server
        const QByteArray info =
            (testenv::pgConnInfo() + QStringLiteral(" dbname=") + db::ConnectionInfo::parse(connectionString()).database)
                .toUtf8();
        PGconn* pg = PQconnectdb(info.constData());
        // The function has to exist before the trigger that names it, so the order of the two
        // texts matters.
        for (const char* sql : {"CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$ "
                                "LANGUAGE plpgsql",
                                "CREATE TRIGGER refuse BEFORE UPDATE ON \"Agencies\" FOR EACH ROW WHEN (OLD.\"Status\" = 'N') "
                                "EXECUTE FUNCTION refuse()"}) {
            // A trigger that was not made would let the conversion succeed, so each result is
            // checked before the step runs.
            PGresult* r = PQexec(pg, sql);
            EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQerrorMessage(pg);
            PQclear(r);
        }
        PQfinish(pg);
    }
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Cannot continue. Try again later after everyone exits the application.");
        RunContext run;
        prepare(run);
        EXPECT_THROW(updater::UpgradeTo2_3(run), updater::RunStopped);
        EXPECT_FALSE(run.complete());
    }
    db::Connection c;
    c.Open(connectionString());
    // The new column is gone as well: adding it and converting the statuses are undone together.
    EXPECT_FALSE(c.FieldExists(QStringLiteral("Agencies"), QStringLiteral("Inactive")));
    QStringList kept;
    for (const auto& r : c.Query(QStringLiteral("SELECT Status FROM Agencies ORDER BY ID")).rows)
        kept << r[0].toString();
    EXPECT_EQ(kept, QStringList({"I", "N", "A", "X"}));
}

TEST_P(StepsTest, TheCaptureQuestionComesOnlyWithTheColumnAndARowToHoldTheAnswer)
{
    struct Case {
        bool row;
        int answer; // 0: no question
        db::Value stored;
    };
    // Yes is kept as 1 and No as 0. Without a row in Parameters there is nowhere to keep an
    // answer, so no question is asked.
    const Case cases[] = {{true, ui::vbYes, db::Value(1)}, {true, ui::vbNo, db::Value(0)}, {false, 0, db::Value()}};
    for (const Case& k : cases) {
        {
            db::Connection drop;
            drop.Open(connectionString());
            for (const QString& t : drop.catalog().tableNames())
                drop.DropTable(t);
        }
        QFile::remove(copyFile());
        // The second argument decides whether Parameters gets its row.
        buildAt({2, 2}, k.row);
        {
            ScriptedBoxes boxes;
            if (k.answer)
                boxes.answer(k.answer, "Will you be taking photos of your clients?");
            RunContext run;
            prepare(run);
            EXPECT_TRUE(updater::UpgradeTo2_3(run));
            if (k.answer) {
                EXPECT_EQ(boxes.titles().back(), "CVUpdate Setup");
            }
        }
        db::Connection c;
        c.Open(connectionString());
        // The column is added in all three cases, also where no row can hold an answer.
        EXPECT_TRUE(c.FieldExists(QStringLiteral("Parameters"), QStringLiteral("Capture_Photos")));
        if (k.row) {
            EXPECT_EQ(value(QStringLiteral("SELECT Capture_Photos FROM [Parameters] WHERE ID = 1")), k.stored);
        }
    }
}

TEST_P(StepsTest, AChangeLeftOutForWantOfABackupAsksAgainAtTheNextAndLeavesTheStepIncomplete)
{
    if (!isSqlite())
        GTEST_SKIP() << "the server is never copied";
    buildAt({2, 3});
    int pressed = 0;
    ScriptedBoxes boxes;
    // The data folder already ends with its separator, so the file's name is joined to it
    // directly.
    const QString cancelled =
        QStringLiteral("Copy of ") + dataFolder() + QStringLiteral("CV.MDB to ") + copyFile() + QStringLiteral(" cancelled.");
    // One notice for each change left out: one in step 2.4 and four in step 2.5.
    for (int i = 0; i < 5; ++i)
        boxes.answer(ui::vbOK, cancelled.toUtf8().constData());
    RunContext run;
    prepare(run);
    // Cancel is pressed on the copy's progress window each time
    run.testPoint = [&](const char* point) {
        auto* w = ui::findForm<updater::frmCopyProgress>();
        // Progress is reported more than once in a copy. The test of cancelled() keeps it to one
        // click per copy, so pressed counts copies and not reports.
        if (QByteArrayView(point) == "backup-progress" && w && w->isVisible() && !w->cancelled()) {
            ++pressed;
            QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
        }
    };
    // Cancelling the copy does not throw as giving up a lock does. The step leaves its change out
    // and returns false, and the next step can still be called.
    EXPECT_FALSE(updater::UpgradeTo2_4(run)); // asked for Failure: left out, no reminder
    EXPECT_FALSE(updater::UpgradeTo2_5(run)); // asked again for each of its four columns
    EXPECT_EQ(pressed, 5);
    EXPECT_FALSE(run.complete());
    EXPECT_FALSE(copyExists());
    run.releaseDatabase();
    // Both steps have run, yet the database has the shape it was built with, because no change is
    // made without a backup.
    expectShapeAt({2, 3});
}

} // namespace
