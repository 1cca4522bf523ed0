// The way back of an upgrade: "Copy of CV.mdb" and the "Old_" originals of
// a rebuild are replaced only with the person's consent and only by the
// database as it was, never by one that a run which did not finish has
// changed. (The kill trials are in ProcessTest.)
#include "UpdaterTest.h"
#include "support/FileHash.h"

#include "platform/db/Error.h"
#include "platform/db/Maintenance.h"
#include "updater/Dispatch.h"
#include "updater/RunMark.h"
#include "updater/UpgradeLog.h"
#include "updater/steps/Steps.h"

#include <QCryptographicHash>

using namespace updatertest;
using updater::RunContext;
using updater::RunOutcome;

namespace {

using testenv::fileHash;

// Runs upgrades on a file database and checks what they leave in three files of one folder: the
// main database, its "Copy of" file and its "Old_" file. A test builds the database at an old
// version, plays one or more runs with their message boxes scripted, then looks at the files. File
// hashes taken before and after a run show that a file is byte for byte the same, while client
// names and columns show from which moment a copy dates. The mark and the stored version tell how
// far a run got. The order matters throughout: a hash or a row must be in place before the run it
// is to judge.
class WayBackTest : public UpdaterTest {
protected:
    // The base set-up comes first because the engine is asked for after it. A skip raised in SetUp
    // keeps googletest from running the test body.
    void SetUp() override
    {
        UpdaterTest::SetUp();
        if (!isSqlite())
            GTEST_SKIP() << "the server is never copied";
    }
    QString mainFile() { return folder().file(QStringLiteral("CV.MDB")); }
    QString oldFile() { return folder().file(QStringLiteral("Old_CV.mdb")); }
    // Each call has its own RunContext, gone on return. A second run in the same test therefore
    // gets nothing from the first through the context, just as a newly started program would not.
    RunOutcome runPlan(updater::TargetVersion target)
    {
        RunContext run;
        prepare(run, target);
        return updater::RunUpgradeSteps(run, updater::StandardUpgradePlan());
    }
    // The names of the clients of a database file.
    QStringList clients(const QString& file)
    {
        db::Connection c;
        c.Open(startup::AccessConnectionString(file));
        QStringList names;
        for (const auto& r : c.Query(QStringLiteral("SELECT [Last Name] FROM Clients ORDER BY ID")).rows)
            names << r[0].toString();
        return names;
    }
    updater::FileMark mark()
    {
        db::Connection c;
        c.Open(connectionString());
        return updater::ReadFileMark(c);
    }
    // If the log cannot be opened, readAll gives an empty array, so a test that looks for a
    // sentence in it fails on its own expectation.
    QString log()
    {
        QFile f(updater::UpgradeLogPath());
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }
};
INSTANTIATE_ENGINE_TESTS(WayBackTest);

TEST_P(WayBackTest, ACopyLeftByAnEarlierRunIsReplacedOnlyWhenThePersonSaysSo)
{
    buildAt({2, 5});
    // 'Then' is in the database before the copy is made and 'Now' is added after it, so the names
    // in the copy tell its age: the old copy holds one, a new copy holds both.
    exec(QStringLiteral("INSERT INTO Clients ([Last Name]) VALUES ('Then')"));
    db::BackupDatabaseFile(connectionString(), copyFile());
    exec(QStringLiteral("INSERT INTO Clients ([Last Name]) VALUES ('Now')"));
    const QByteArray earlier = fileHash(copyFile());
    const QString question = QStringLiteral("'") + copyFile() + QStringLiteral("' already exists.");
    {
        ScriptedBoxes boxes;
        for (int item = 0; item < 2; ++item) { // each of the two items of 2.6 asks for the copy
            boxes.answer(ui::vbNo, question.toUtf8().constData());
            boxes.answer(ui::vbOK, "cancelled.");
        }
        EXPECT_EQ(runPlan({2, 6, 0}), RunOutcome::NotStamped);
        EXPECT_EQ(boxes.shown().front().style, ui::vbYesNo);
    }
    EXPECT_EQ(fileHash(copyFile()), earlier);
    expectShapeAt({2, 5});
    EXPECT_TRUE(mark().original());
    {
        ScriptedBoxes boxes;
        // One Yes is scripted here although 2.6 has two items that need the copy: the copy made
        // for the first also serves the second.
        boxes.answer(ui::vbYes, question.toUtf8().constData());
        EXPECT_EQ(runPlan({2, 6, 0}), RunOutcome::AtTarget);
    }
    EXPECT_EQ(clients(copyFile()), QStringList({"Then", "Now"}));
    EXPECT_EQ(storedVersion(), "2.6.0");
    EXPECT_TRUE(mark().original()) << "the mark comes off with the stamp";
}

TEST_P(WayBackTest, TheCopyMadeBeforeARunThatDidNotFinishIsKeptAndTheLogSaysSo)
{
    buildAt({2, 11});
    exec(QStringLiteral("INSERT INTO Clients ([Last Name], Limitations) VALUES ('Ames', 'No lifting')"));
    {
        // a run that made its copy and its first changes and then stopped
        RunContext run;
        prepare(run, {2, 12, 0});
        // The step is called directly and not through RunUpgradeSteps, which leaves the database
        // changed but still marked as changed from 2.11. The scope ends this context before the
        // next run begins.
        EXPECT_TRUE(updater::UpgradeTo2_12(run));
    }
    ASSERT_TRUE(copyExists());
    EXPECT_EQ(mark().changedFrom, (schema::Version{2, 11}));
    const QByteArray made = fileHash(copyFile());
    {
        ScriptedBoxes boxes; // no question about the copy
        boxes.answer(ui::vbOK, "Don't forget to go to Options and set the Work Minutes Increment.");
        boxes.answer(ui::vbNo, "Do you want to track your clients' ethnicity? ");
        boxes.answer(ui::vbOK, "Remember to go to Administration, Auxiliary Tables, Office Locations");
        EXPECT_EQ(runPlan({schema::Current.major, schema::Current.minor, 0}), RunOutcome::AtTarget);
    }
    EXPECT_EQ(fileHash(copyFile()), made);
    EXPECT_TRUE(log().contains(QStringLiteral("'") + copyFile() + QStringLiteral("' was kept")));
    EXPECT_TRUE(mark().original());
    // The hash shows that the second run left the copy alone; these reads show that it was the
    // right copy to keep, with the 2.11 text and without the later column.
    db::Connection copy;
    copy.Open(startup::AccessConnectionString(copyFile()));
    EXPECT_EQ(copy.QueryValue(QStringLiteral("SELECT Limitations FROM Clients")), db::Value(QStringLiteral("No lifting")));
    EXPECT_FALSE(copy.FieldExists(QStringLiteral("Waiting_List"), QStringLiteral("Extra_Info")))
        << "2.12's column is not in the copy";
}

TEST_P(WayBackTest, ARebuiltFileIsNotRebuiltAgainAndItsOriginalStays)
{
    buildAt({2, 0});
    exec(QStringLiteral("INSERT INTO Clients ([Last Name]) VALUES ('Ames')"));
    exec(QStringLiteral("INSERT INTO Agencies (Name, Status) VALUES ('Parks', 'X')"));
    // Taken before the run, because the rebuild puts another file under this name and the original
    // is afterwards found under the "Old_" name.
    const QByteArray original = fileHash(mainFile());
    {
        // a run to 2.3 that rebuilt the file, made its copy and stopped half-way
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Cannot continue.");
        RunContext run;
        prepare(run, {2, 3, 0});
        // The exception leaves the step at the named point, after the rebuild and the copy. The
        // names are compared as text through QByteArrayView, since comparing two char pointers
        // would compare addresses.
        run.testPoint = [](const char* point) {
            if (QByteArrayView(point) == "2.3-inactive-converted")
                throw db::DbError(db::err::Command, QStringLiteral("power cut"));
        };
        EXPECT_EQ(updater::RunUpgradeSteps(run, updater::StandardUpgradePlan()), RunOutcome::Stopped);
    }
    EXPECT_EQ(fileHash(oldFile()), original);
    // The stored version still reads 2.0.0 although the file has been changed, so the version
    // alone cannot tell the next run that it is not an original; the mark does.
    EXPECT_EQ(storedVersion(), "2.0.0");
    ASSERT_TRUE(mark().changedFrom.has_value());
    {
        // no "replace Old_CV.mdb?" and no question about the copy
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Unknown status of 'X' occurs 1 time(s).");
        boxes.answer(ui::vbNo, "Will you be taking photos of your clients?");
        EXPECT_EQ(runPlan({2, 3, 0}), RunOutcome::AtTarget);
    }
    EXPECT_EQ(fileHash(oldFile()), original);
    EXPECT_TRUE(log().contains(QStringLiteral("was not rebuilt again")));
    EXPECT_EQ(clients(copyFile()), QStringList({"Ames"}));
    db::Connection copy;
    copy.Open(startup::AccessConnectionString(copyFile()));
    // The copy still has the 'X' as it was entered, so it dates from before the status conversion
    // that the first run was stopped in.
    EXPECT_EQ(copy.QueryValue(QStringLiteral("SELECT Status FROM Agencies")), db::Value(QStringLiteral("X")));
}

TEST_P(WayBackTest, AnOldOriginalIsNeverReplacedByAFileAnUpgradeChanged)
{
    buildAt({2, 0});
    exec(QStringLiteral("INSERT INTO Clients ([Last Name]) VALUES ('Ames')"));
    ASSERT_TRUE(QFile::copy(mainFile(), oldFile()));
    const QByteArray original = fileHash(oldFile());
    // changed by a step of 2.1, and carrying no mark
    {
        db::Connection c;
        c.Open(connectionString());
        c.AddColumn(QStringLiteral("Agencies"), db::ColumnDef{QStringLiteral("E_Mail"), db::ColumnType::Memo, 0, true, {}});
    }
    const QByteArray changed = fileHash(mainFile());
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "is not the original database");
        EXPECT_EQ(runPlan({2, 1, 0}), RunOutcome::Stopped);
        const QString prompt = boxes.shown().front().prompt;
        EXPECT_TRUE(prompt.contains(oldFile()) && prompt.contains(mainFile())) << prompt.toStdString();
        EXPECT_TRUE(prompt.contains(QStringLiteral("back in place of"))) << prompt.toStdString();
    }
    EXPECT_EQ(fileHash(oldFile()), original);
    EXPECT_EQ(fileHash(mainFile()), changed);
    EXPECT_FALSE(copyExists());

    // an original with an "Old_" file left from before: the question decides
    QFile::remove(mainFile());
    // QFile::copy does not overwrite an existing file, which is why the main file is removed
    // first.
    ASSERT_TRUE(QFile::copy(oldFile(), mainFile()));
    // The connection string is the same but the file behind it is another one, without the added
    // column, so what was remembered of the tables has to go before the next use.
    db::ForgetDatabaseCatalog(connectionString());
    // Only the main file gets 'Bell'. Finding both names in the "Old_" file at the end proves that
    // it was replaced by the main file as it stood before this run.
    exec(QStringLiteral("INSERT INTO Clients ([Last Name]) VALUES ('Bell')"));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Are you sure you want to replace");
        EXPECT_EQ(runPlan({2, 1, 0}), RunOutcome::AtTarget);
    }
    EXPECT_EQ(clients(oldFile()), QStringList({"Ames", "Bell"}));
}

} // namespace
