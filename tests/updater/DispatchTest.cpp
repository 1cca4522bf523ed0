// The version dispatch over a table of stored versions with steps that only
// record their call, the stamp, the server's oldest version, and the run
// from 2.2 to 2.5 with the real steps.
#include "UpdaterTest.h"
#include "support/FileHash.h"

#include "platform/db/Error.h"
#include "platform/db/Maintenance.h"
#include "updater/Dispatch.h"
#include "updater/VersionRecord.h"
#include "updater/steps/Steps.h"

#include <QCryptographicHash>
#include <QProcess>

#include <sys/stat.h>
#include <unistd.h>

using namespace updatertest;
using updater::RunContext;
using updater::RunOutcome;

namespace {

// Most tests here swap the real steps for ones that write their version into `ran`, so the order
// of dispatch can be compared as a list without changing a table. The stored version is then set
// with stamp() to whatever the test needs.
class DispatchTest : public UpdaterTest {
protected:
    // Steps 2.0 to 2.23 that record their call; `answer` decides each one's outcome.
    updater::UpgradePlan recordingPlan(std::function<bool(const schema::Version&)> answer = {})
    {
        updater::UpgradePlan plan;
        for (int minor = 0; minor <= 23; ++minor) {
            const schema::Version v{2, minor};
            // `answer` is captured by copy because the plan outlives this call; `this` is captured
            // for `ran`, so a plan must not outlive its test.
            plan.steps.append({v, [this, v, answer](RunContext&) {
                                   // Recorded before the answer is asked, so a step that throws
                                   // still appears as the last one in the list.
                                   ran << v.toString();
                                   return answer ? answer(v) : true;
                               }});
        }
        plan.convertFiles = [this](RunContext&) { ran << QStringLiteral("convert"); };
        return plan;
    }
    RunOutcome runPlan(const updater::UpgradePlan& plan, updater::TargetVersion target)
    {
        RunContext run;
        prepare(run, target);
        return updater::RunUpgradeSteps(run, plan);
    }
    // Both ends are included: from(6, 8) gives 2.6, 2.7 and 2.8.
    static QStringList from(int minor, int last = 23)
    {
        QStringList steps;
        for (int m = minor; m <= last; ++m)
            steps << QStringLiteral("2.%1").arg(m);
        return steps;
    }
    // Nothing in runPlan empties this, so a test that runs a second plan clears it first or sees
    // both runs together.
    QStringList ran;
};
INSTANTIATE_ENGINE_TESTS(DispatchTest);

// The program's version is the newest step's: a new step comes with the
// version change (one place, the project's VERSION), and every version up to
// it has its step.
TEST(StandardPlan, HasAStepForEveryVersionUpToTheProgramsOwnInVersionOrder)
{
    // Comparing whole lists catches a gap, a duplicate and a wrong order alike. When the current
    // minor version is raised without a step, `want` is one entry longer and the test fails.
    QStringList have, want;
    for (const updater::UpgradeStep& s : updater::StandardUpgradePlan().steps)
        have << s.version.toString();
    for (int minor = 0; minor <= schema::Current.minor; ++minor)
        want << schema::Version{2, minor}.toString();
    EXPECT_EQ(have, want);
}

TEST_P(DispatchTest, TheStoredVersionChoosesTheStepsAndTheTargetIsStamped)
{
    if (!isSqlite())
        GTEST_SKIP() << "the server starts at 2.5 (below)";
    // The tables stay at 2.23 for all cases and only the stamp changes, which is enough because
    // the recording steps touch no table.
    buildAt({2, 23});
    struct Case {
        db::Value major, minor, revision;
        updater::TargetVersion target;
        QStringList expectedRuns;
        const char* after;
    };
    // The file conversion comes first and only for a stored version of 2.0 or older, or none: 2.0
    // gives convert and then 2.1 to 2.23, while 2.1 gives 2.2 to 2.23 without it. A step runs when
    // its version is above the stored one, so 2.22.5 leaves only 2.23.
    const Case cases[] = {
        {db::Value(), db::Value(), db::Value(), {2, 23, 1}, QStringList{"convert"} + from(0), "2.23.1"},
        {db::Value(1), db::Value(7), db::Value(3), {2, 23, 1}, QStringList{"convert"} + from(0), "2.23.1"},
        {db::Value(2), db::Value(0), db::Value(0), {2, 23, 1}, QStringList{"convert"} + from(1), "2.23.1"},
        {db::Value(2), db::Value(1), db::Value(0), {2, 23, 1}, from(2), "2.23.1"},
        {db::Value(2), db::Value(2), db::Value(0), {2, 23, 1}, from(3), "2.23.1"},
        {db::Value(2), db::Value(22), db::Value(5), {2, 23, 1}, from(23), "2.23.1"},
        // only the revision differs: nothing is done, the stored revision stays
        {db::Value(2), db::Value(23), db::Value(4), {2, 23, 1}, {}, "2.23.4"},
        // a program of major version 3 runs no step and stamps its version
        {db::Value(2), db::Value(22), db::Value(0), {3, 0, 0}, {}, "3.0.0"},
    };
    for (const Case& c : cases) {
        stamp(c.major, c.minor, c.revision);
        ran.clear();
        EXPECT_EQ(runPlan(recordingPlan(), c.target), RunOutcome::AtTarget);
        EXPECT_EQ(ran, c.expectedRuns) << c.after;
        EXPECT_EQ(storedVersion(), c.after);
    }
}

TEST_P(DispatchTest, AStepThatDidNotCompleteOrStoppedTheRunLeavesTheVersion)
{
    // Stored at 2.5, so each run below begins with step 2.6. The version must still be 2.5 after
    // each failure, or the next part would start later.
    buildAt({2, 5});
    // incomplete: the later steps run, the version stays
    EXPECT_EQ(runPlan(recordingPlan([](const schema::Version& v) {
                          return v != schema::Version{2, 7};
                      }),
                      {2, 23, 0}),
              RunOutcome::NotStamped);
    EXPECT_EQ(ran, from(6));
    EXPECT_EQ(storedVersion(), "2.5.0");

    // a database error: the fatal message, no later step
    ran.clear();
    // Unlike a step that returns false, one that throws ends the run: 2.8 is the last recorded and
    // 2.9 is not reached.
    updater::UpgradePlan failing = recordingPlan([](const schema::Version& v) -> bool {
        if (v == schema::Version{2, 8})
            throw db::DbError(db::err::Command, QStringLiteral("Syntax error in ALTER TABLE statement."));
        return true;
    });
    {
        ScriptedBoxes boxes;
        // The box has to carry both the error's number and its text, so whoever is called for help
        // can tell what failed.
        boxes.answer(ui::vbOK, "Error #-2147217900 encountered.\r\n\rSyntax error in ALTER TABLE statement.\r\n\rCannot "
                               "continue. Try again later after everyone exits the application.\rContact your System "
                               "Administrator if this error continues.");
        EXPECT_EQ(runPlan(failing, {2, 23, 0}), RunOutcome::Stopped);
        EXPECT_EQ(boxes.shown().front().style, ui::vbOKOnly);
    }
    EXPECT_EQ(ran, from(6, 8));
    EXPECT_EQ(storedVersion(), "2.5.0");

    // a step the program does not have yet: the version stays
    ran.clear();
    // The gap is met only when the run gets to it, not checked beforehand, so 2.6 to 2.19 have
    // already run when the message appears.
    updater::UpgradePlan partial = recordingPlan();
    partial.steps.removeIf([](const updater::UpgradeStep& s) { return s.version == schema::Version{2, 20}; });
    {
        // the steps before it run, then the run stops with its message
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "This program cannot upgrade the database to version 2.20: the database was left at version "
                               "2.5 with the changes up to version 2.19 made.");
        EXPECT_EQ(runPlan(partial, {2, 23, 0}), RunOutcome::NotStamped);
    }
    EXPECT_EQ(ran, from(6, 19));
    EXPECT_EQ(storedVersion(), "2.5.0");
    ran.clear();
    // With 2.19 as the target the missing 2.20 is not needed. The steps from 2.6 run again, since
    // the stored version never moved from 2.5, and this time the stamp is written.
    EXPECT_EQ(runPlan(partial, {2, 19, 0}), RunOutcome::AtTarget);
    EXPECT_EQ(storedVersion(), "2.19.0");
}

TEST_P(DispatchTest, ADatabaseNewerThanTheProgramIsRefusedUnchanged)
{
    buildAt({2, 23});
    // 3.0 has a lower minor number than the program's 2.23, so this pair fails if the minor
    // versions are compared without the major ones first.
    for (const auto& [major, minor] : {std::pair{2, 24}, std::pair{3, 0}}) {
        stamp(db::Value(major), db::Value(minor), db::Value(0));
        ran.clear();
        {
            ScriptedBoxes boxes;
            boxes.answer(ui::vbOK, "The version of the program you are running is out of date. Contact your System "
                                   "Administrator for an update.");
            EXPECT_EQ(runPlan(recordingPlan(), {2, 23, 1}), RunOutcome::Refused);
            EXPECT_EQ(boxes.shown().front().style, ui::vbCritical);
        }
        EXPECT_TRUE(ran.isEmpty());
        EXPECT_EQ(storedVersion(), QStringLiteral("%1.%2.0").arg(major).arg(minor));
    }
    EXPECT_FALSE(copyExists());
}

using testenv::fileHash;

// A file or folder nobody may write while it lives: its mode without write
// rights and, for root, whom modes do not stop, the immutable attribute.
class ReadOnly {
public:
    // The mode is read before anything is changed, so the destructor can put back exactly what was
    // there.
    explicit ReadOnly(const QString& path) : path_(path), mode_(QFile::permissions(path))
    {
        QFile::setPermissions(path, mode_ & ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther));
        // For an ordinary user the mode is enough and chattr is not started. For root the result
        // depends on chattr: it may be absent or the file system may not support the attribute,
        // and then held() is false.
        held_ = ::geteuid() != 0 || QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) == 0;
    }
    ~ReadOnly()
    {
        // The attribute has to go first: while a file is immutable, its mode cannot be changed
        // either, and the folder could not be cleaned up.
        if (::geteuid() == 0)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path_});
        QFile::setPermissions(path_, mode_);
    }
    bool held() const { return held_; }

private:
    QString path_;
    QFile::Permissions mode_;
    bool held_ = false;
};

TEST_P(DispatchTest, AReadOnlyDatabaseOrFolderIsRefusedOnceAndNothingChanges)
{
    if (!isSqlite())
        GTEST_SKIP() << "the rights of the file data source";
    buildAt({2, 5});
    const QString file = folder().file(QStringLiteral("CV.MDB"));
    const QByteArray before = fileHash(file);
    // The guard ends with each turn of the loop, so the folder's turn starts with a writable file
    // and its refusal can only come from the folder. SQLite writes its journal beside the
    // database, so the folder's rights matter as much as the file's.
    for (const QString& path : {file, folder().path()}) {
        SCOPED_TRACE(path.toStdString());
        ReadOnly readOnly(path);
        // The skip returns from the test, and the destructor still restores the mode on the way
        // out.
        if (!readOnly.held())
            GTEST_SKIP() << "the immutable attribute cannot be set here";
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "The database cannot be upgraded:");
        // The real steps are used with a target one version up, so there is work to do and the
        // refusal has to come before any of it.
        EXPECT_EQ(runPlan(updater::StandardUpgradePlan(), {2, 6, 0}), RunOutcome::Refused);
        ASSERT_EQ(boxes.shown().size(), 1u);
        const QString prompt = boxes.shown().front().prompt;
        EXPECT_TRUE(prompt.contains(path == file
                                        ? QStringLiteral("The file '") + file + QStringLiteral("' is read-only.")
                                        : QStringLiteral("The folder '") + path + QStringLiteral("' cannot be written.")))
            << prompt.toStdString();
        EXPECT_TRUE(prompt.contains(QStringLiteral("Nothing was changed.")));
        EXPECT_EQ(boxes.shown().front().style, ui::vbCritical);
    }
    // The hash covers every byte of the file, so even a changed header would show.
    EXPECT_EQ(fileHash(file), before);
    EXPECT_FALSE(copyExists());
    EXPECT_EQ(storedVersion(), "2.5.0");
}

TEST_P(DispatchTest, AFileThatIsNoDatabaseIsNamedWithWhatToDoAndADamagedOneIsKeptBeforeItsRepair)
{
    if (!isSqlite())
        GTEST_SKIP() << "files only";
    const QString file = folder().file(QStringLiteral("CV.MDB"));
    const QString kept = folder().file(QStringLiteral("Damaged CV.MDB"));
    struct Case {
        const char* name;
        std::function<void(QFile&)> damage;
    };
    // The first case overwrites the start of the file, where SQLite keeps its signature. The
    // second leaves 100 bytes, the length of SQLite's header with no content behind it.
    const Case cases[] = {
        {"garbage header", [](QFile& f) { f.write("this is no database header"); }},
        {"truncated", [](QFile& f) { f.resize(100); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The block closes the file, so the damage is on disk before the hash is taken.
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            c.damage(f);
        }
        const QByteArray before = fileHash(file);
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "is not a database, or it is damaged beyond repair");
        EXPECT_EQ(runPlan(updater::StandardUpgradePlan(), {2, 6, 0}), RunOutcome::Stopped);
        ASSERT_EQ(boxes.shown().size(), 1u);
        const QString prompt = boxes.shown().front().prompt;
        EXPECT_TRUE(prompt.contains(file) && prompt.contains(QStringLiteral("Restore the database from its copy")))
            << prompt.toStdString();
        EXPECT_EQ(fileHash(file), before);
        // The kept file belongs to a repair, and none is tried on a file that cannot be read at
        // all.
        EXPECT_FALSE(QFileInfo::exists(kept));
        EXPECT_FALSE(copyExists());
        // A fresh database for the next case, and after the last one for the repair below.
        QFile::remove(file);
        db::CreateDatabaseFile(file);
        buildAt({2, 5});
    }

    // damaged but readable: repaired in place, the damaged file kept beside it
    for (int i = 0; i < 300; ++i)
        exec(QStringLiteral("INSERT INTO Clients ([Last Name], Notes) VALUES (?, ?)"),
             {db::Value(QStringLiteral("Client %1").arg(i)), db::Value(QString(400, u'n'))});
    // 200 of the 300 clients go, with 400 characters of notes each. That leaves free pages in the
    // file, which the header's count can then contradict.
    exec(QStringLiteral("DELETE FROM Clients WHERE ID > 100"));
    {
        // the count of free pages in the header no longer fits the file
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // SQLite keeps the number of free pages in the four bytes at offset 36, high byte first,
        // so this claims 3.
        f.seek(36);
        f.write(QByteArray::fromHex("00000003"));
    }
    // An empty text means a sound file. Without this guard the test could pass on a file that was
    // never damaged.
    ASSERT_NE(db::CheckDatabaseFile(file), QString());
    const QByteArray damaged = fileHash(file);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Compacting complete.");
        boxes.answer(ui::vbOK, "Repair complete.");
        ran.clear();
        // The target equals the stored 2.5, so there is no step to run; the repair happens all the
        // same.
        EXPECT_EQ(runPlan(recordingPlan(), {2, 5, 0}), RunOutcome::AtTarget);
    }
    EXPECT_EQ(db::CheckDatabaseFile(file), QString());
    // The kept file is the damaged one byte for byte, taken before the repair touched it.
    EXPECT_EQ(fileHash(kept), damaged);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Clients")).toInt(), 100);
}

TEST_P(DispatchTest, AServerDatabaseBelowTwoPointFiveIsRefusedUnchanged)
{
    if (isSqlite())
        GTEST_SKIP() << "the file data source has the early steps";
    buildAt({2, 4});
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "The database is at version 2.4. A PostgreSQL database can be upgraded from version 2.5 on "
                               "only: nothing was changed.");
        EXPECT_EQ(runPlan(recordingPlan(), {2, 23, 0}), RunOutcome::Refused);
    }
    EXPECT_TRUE(ran.isEmpty());
    EXPECT_EQ(storedVersion(), "2.4.0");
    expectShapeAt({2, 4});

    // at 2.5 the later steps are dispatched, without a conversion or a copy
    stamp(db::Value(2), db::Value(5), db::Value(0));
    // The tables are still those of 2.4 and only the stamp says 2.5. That is enough here, as the
    // steps only record.
    EXPECT_EQ(runPlan(recordingPlan(), {2, 23, 0}), RunOutcome::AtTarget);
    EXPECT_EQ(ran, from(6));
    EXPECT_EQ(storedVersion(), "2.23.0");
}

TEST_P(DispatchTest, WithoutRowOneNothingIsDoneAndTheStampSaysSo)
{
    // The false leaves [Parameters] without its row, so there is no stored version to read and
    // nowhere to write one.
    buildAt({2, 2}, false);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Cannot find parameters. This should never happen.");
        EXPECT_EQ(runPlan(recordingPlan(), {2, 23, 0}), RunOutcome::Refused);
        EXPECT_EQ(boxes.shown().front().style, ui::vbCritical);
    }
    EXPECT_TRUE(ran.isEmpty());

    // the stamp alone
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "Cannot find parameters. This should never happen.");
    RunContext run;
    prepare(run, {2, 5, 0});
    EXPECT_FALSE(updater::WriteDatabaseVersion(run));
    // The run lets go of the database before the count is read through the fixture.
    run.releaseDatabase();
    // The stamp updates a row and does not add a missing one.
    EXPECT_EQ(count(QStringLiteral("[Parameters]")), 0);
}

TEST_P(DispatchTest, ADataFolderAtTwoPointTwoIsBroughtToTwoPointFive)
{
    if (!isSqlite())
        GTEST_SKIP() << "the server starts at 2.5";
    buildAt({2, 2});
    // The county and state are a pair that step 2.3 knows, so it finds nothing to report and asks
    // no further question. Status 'I' is there for the check of Inactive at the end.
    exec(QStringLiteral("INSERT INTO Agencies (Name, Status, County, State) VALUES ('Parks', 'I', 'Los Angeles', 'CA')"));
    ScriptedBoxes boxes;
    boxes.answer(ui::vbNo, "Will you be taking photos of your clients?");
    boxes.answer(ui::vbOK, "Make sure and update Completion Codes to indicate which ones are failures.");
    updater::UpgradePlan plan = updater::StandardUpgradePlan();
    // The real conversion is replaced by a recorder; from 2.2 it must not be called, so `ran`
    // stays empty.
    plan.convertFiles = [this](RunContext&) { ran << QStringLiteral("convert"); };
    // The steps reach 2.5, and the stamp takes the revision 3 from the target.
    EXPECT_EQ(runPlan(plan, {2, 5, 3}), RunOutcome::AtTarget);
    EXPECT_TRUE(ran.isEmpty());
    EXPECT_EQ(storedVersion(), "2.5.3");
    EXPECT_TRUE(copyExists());
    expectShapeAt({2, 5});
    EXPECT_EQ(value(QStringLiteral("SELECT Inactive FROM Agencies")).toInt(), 1);
}

} // namespace
