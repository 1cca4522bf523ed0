// CVUpdate as a process of its own: CV hands over to it and goes on, and a
// step or a rebuild killed half-way leaves the database as it was.
#include "UpdaterTest.h"

#include "platform/db/Error.h"
#include "platform/db/Maintenance.h"
#include "platform/ui/FormRegistry.h"
#include "startup/MainWindowHook.h"
#include "startup/ProgramVersion.h"
#include "startup/UpdateHandoff.h"
#include "startup/frmUpdating.h"
#include "support/BuildPaths.h"
#include "support/DatabaseCopies.h"
#include "support/FileHash.h"
#include "support/ProbeProcess.h"
#include "support/WaitFor.h"
#include "updater/Dispatch.h"
#include "updater/FormatConversion.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QTimer>

#include <iostream>
#include <random>

using namespace updatertest;

namespace {

using testenv::fileHash;

// One minute is the default. The upgrade of the office with long texts, which runs from 2.14 to
// the current version, passes 300000 ms instead.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = 60000) { return testenv::waitFor(condition, timeoutMs); }

// Each test drives the updater as a child process, so what the test wants of it is told through
// environment variables, which the child inherits, and through the hand-off file. The tests run
// per engine: isSqlite() picks between the file CV.MDB and a server database where the
// expectations differ.
class ProcessTest : public UpdaterTest {
protected:
    void TearDown() override
    {
        // Cleared here and not only in the tests, because a failed ASSERT returns from the test
        // body at once. A variable left behind would be inherited by the probes of later tests; a
        // leftover pause, for one, could stop them half-way.
        for (const char* name : {"CORVANE_PROBE_PAUSE", "CORVANE_PROBE_ANSWERS", "CORVANE_PROBE_POINTS", "CORVANE_PROBE_OFFICER"})
            qunsetenv(name);
        UpdaterTest::TearDown();
    }

    // CVUpdate (the probe) on a hand-off file for the program's version, to
    // its end: its exit status and what it printed.
    struct Ended {
        // Stays -1 unless the process exited normally, so a crash is never mistaken for an exit
        // status of 0.
        int status = -1;
        QStringList out, err;
    };
    Ended runUpdater()
    {
        // WriteHandoffFile takes no arguments, so the session has to be set up before it is
        // called.
        core::session().CurrentUserID = kAllowedUser;
        const QString handoff = startup::WriteHandoffFile();
        QProcess p;
        // The quotes are part of the argument: QProcess already keeps the list's elements apart,
        // so they are not needed for the spaces in a path.
        p.start(testenv::buildPath(CORVANE_UPDATERPROBE), {u'"' + handoff + u'"'});
        p.waitForFinished(300000);
        Ended e;
        e.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        // Dropping the empty parts removes the one after the last line break, so the list holds
        // only lines with text and can be counted.
        e.out = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        e.err = QString::fromUtf8(p.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
        QFile::remove(handoff);
        return e;
    }
    // The same, killed (kill -9) right after it reached its `at`-th point;
    // false when it ended before that.
    bool runUpdaterKilledAfter(int at)
    {
        core::session().CurrentUserID = kAllowedUser;
        const QString handoff = startup::WriteHandoffFile();
        // Makes the probe print a line beginning with "at " for each point it passes; the loop
        // below counts these.
        qputenv("CORVANE_PROBE_POINTS", "1");
        bool killed = false;
        {
            testenv::ProbeProcess probe(QStringLiteral(CORVANE_UPDATERPROBE), {u'"' + handoff + u'"'}, 300000);
            // Only "at " lines move the count; other output is read and passed over. With at = 2
            // and the lines "at a", "note", "at b", reached goes 1, 1, 2 and the loop ends with
            // killed true. If the answers stop after "at a", the loop breaks with killed false.
            for (int reached = 0; reached < at;) {
                const QString line = probe.answer();
                if (line == QLatin1String("no answer"))
                    break;
                reached += line.startsWith(QLatin1String("at "));
                killed = reached == at;
            }
            // Also called when the loop broke off early, so the probe is not left running while
            // the caller goes on to the rerun.
            probe.kill();
        }
        qunsetenv("CORVANE_PROBE_POINTS");
        QFile::remove(handoff);
        // the server ends the killed client's session (and its exclusive hold) a moment later
        EXPECT_TRUE(waitFor([&] {
            // A refused connection only means "not yet": the error is turned into false and the
            // wait asks again. The connection is local to the attempt, so the caller gets none of
            // it.
            try {
                db::Connection c;
                c.Open(connectionString(), true);
                return true;
            } catch (const db::DbError&) {
                return false;
            }
        }));
        return killed;
    }
    // Stored versions have three parts and the schema's has two, so 2.5 would give "2.5.0". It
    // fits only tests that set the program's revision to 0.
    QString current() const { return schema::Current.toString() + QStringLiteral(".0"); }
    // Takes the first column only. A NULL comes back as the text "Null", which keeps it apart from
    // an empty string in the comparisons. The order is that of the query, so a query for several
    // rows needs its own ORDER BY.
    QStringList rows(const QString& connection, const QString& sql)
    {
        db::Connection c;
        c.Open(connection);
        QStringList out;
        for (const auto& r : c.Query(sql).rows)
            out << (r[0].isNull() ? QStringLiteral("Null") : r[0].toString());
        return out;
    }
};
INSTANTIATE_ENGINE_TESTS(ProcessTest);

TEST_P(ProcessTest, CVHandsOverAndGoesOnOnceTheDatabaseIsAtItsVersion)
{
    // The file starts at 2.2 and has the steps to 2.5 before it. The server database starts at
    // 2.4, just below the oldest version the updater takes on a server, so the same hand-over ends
    // in a refusal there.
    buildAt(isSqlite() ? schema::Version{2, 2} : schema::Version{2, 4});
    exec(QStringLiteral("INSERT INTO Agencies (Name, County, State) VALUES ('Parks', 'Atlantis', 'CA')"));
    core::Session& s = core::session();
    s.CurrentUserID = kAllowedUser;
    // The revision is 1 so that the stored version ("2.5.1") can be told from the shape's, which
    // has only major and minor (2.5).
    startup::programVersion() = {2, 5, 1};
    startup::updaterProgram() = testenv::buildPath(CORVANE_UPDATERPROBE);
    // photos: No; the log of 2.3: Yes; the reminder of 2.4
    qputenv("CORVANE_PROBE_ANSWERS",
            QByteArray::number(ui::vbNo) + ',' + QByteArray::number(ui::vbYes) + ',' + QByteArray::number(ui::vbOK));
    // A count and not a flag, so that a main window opened twice would fail the test too.
    int mainWindow = 0;
    startup::setShowMainWindowHook([&] { ++mainWindow; });

    const QString handoff = startup::WriteHandoffFile();
    ASSERT_FALSE(handoff.isEmpty());
    ASSERT_TRUE(startup::StartUpdater(handoff));
    startup::frmUpdating& wait = ui::form<startup::frmUpdating>();
    wait.FileName = handoff;
    // The hand-off file going away is the sign that the updater is through with it. The timer is
    // called by hand only after that, so one tick is enough to decide how CV goes on.
    ASSERT_TRUE(waitFor([&] { return !QFileInfo::exists(handoff); }));
    {
        // The box is scripted on the server alone, where the version found is older than the
        // program's. The block keeps the script in force just for the tick.
        ScriptedBoxes boxes;
        if (!isSqlite())
            boxes.answer(ui::vbOK, "The database has not been updated to version 2.5.1 (it is at version 2.4.0)");
        wait.Timer1_Timer();
    }
    // The waiting window closes in both cases, whether CV goes on or stops.
    EXPECT_EQ(ui::findForm<startup::frmUpdating>(), nullptr);
    if (isSqlite()) {
        EXPECT_EQ(storedVersion(), "2.5.1");
        EXPECT_EQ(mainWindow, 1);
        EXPECT_TRUE(copyExists());
        expectShapeAt({2, 5});
    } else {
        // the server database is refused as it stands
        EXPECT_EQ(storedVersion(), "2.4.0");
        EXPECT_EQ(mainWindow, 0);
        expectShapeAt({2, 4});
    }
}

TEST_P(ProcessTest, AStepKilledHalfWayLeavesEveryAgencyAsItWas)
{
    buildAt({2, 2});
    // One row per status, all with the same name; read back in ID order they must give I, N, A, X
    // again.
    for (const char* status : {"I", "N", "A", "X"})
        exec(QStringLiteral("INSERT INTO Agencies (Name, Status) VALUES ('Site', ?)"), {db::Value(QString::fromLatin1(status))});
    qputenv("CORVANE_PROBE_PAUSE", "2.3-inactive-converted");
    {
        testenv::ProbeProcess probe(QStringLiteral(CORVANE_UPDATERPROBE),
                                    {QStringLiteral("step"), connectionString(), dataFolder()});
        // Waiting for this answer proves that the step was under way when it was killed. A kill
        // before the first change would let the checks below pass without testing anything.
        ASSERT_EQ(probe.answer(), "paused 2.3-inactive-converted");
        probe.kill();
    }
    // Declared outside the wait because the connection that finally succeeds is the one the checks
    // below read through.
    db::Connection c;
    // the server notices the killed client and ends its session (with the
    // run's exclusive hold) a moment later
    ASSERT_TRUE(waitFor([&] {
        try {
            c.Open(connectionString());
            return true;
        } catch (const db::DbError&) {
            return false;
        }
    }));
    // Both sides of the conversion are looked at: the new column must be gone and the old values
    // must still be there. Either alone could hold with the step half undone.
    EXPECT_FALSE(c.FieldExists(QStringLiteral("Agencies"), QStringLiteral("Inactive")));
    QStringList kept;
    for (const auto& r : c.Query(QStringLiteral("SELECT Status FROM Agencies ORDER BY ID")).rows)
        kept << r[0].toString();
    EXPECT_EQ(kept, QStringList({"I", "N", "A", "X"}));
    c.Close();
    if (isSqlite()) {
        // An empty text is the answer for a file with no fault found, so a failure shows the fault
        // itself.
        EXPECT_EQ(db::CheckDatabaseFile(folder().file(QStringLiteral("CV.MDB"))), QString());
    }
    expectShapeAt({2, 2});
}

TEST_P(ProcessTest, ARebuildKilledHalfWayLeavesTheOriginalAndTheNextOneCompletes)
{
    if (!isSqlite())
        GTEST_SKIP() << "files only";
    buildAt({2, 2});
    {
        // The block ends the connection's life before the file is hashed, so the hash is taken
        // when the rows are written.
        db::Connection c;
        c.Open(connectionString());
        std::vector<db::Params> rows;
        for (int i = 0; i < 20000; ++i)
            rows.push_back({db::Value(QStringLiteral("Client %1").arg(i))});
        c.ExecuteBatch(QStringLiteral("INSERT INTO Clients ([Last Name]) VALUES (?)"), rows);
    }
    const QString file = folder().file(QStringLiteral("CV.MDB"));
    // Taken before the probe starts; both the file after the kill and the "Old_" file after the
    // second rebuild are compared with these bytes.
    const QByteArray before = fileHash(file);
    qputenv("CORVANE_PROBE_PAUSE", "half");
    {
        testenv::ProbeProcess probe(QStringLiteral(CORVANE_UPDATERPROBE),
                                    {QStringLiteral("convert"), dataFolder(), QStringLiteral("CV")});
        ASSERT_EQ(probe.answer(), "paused half");
        // Seen while the probe is paused: the rebuild writes to a work file beside the database
        // and not into it, which is why a kill can leave the original whole.
        EXPECT_FALSE(QDir(folder().path()).entryList({QStringLiteral("CV.MDB.convert-*")}, QDir::Files).isEmpty());
        probe.kill();
    }
    EXPECT_EQ(fileHash(file), before);
    // The original gets its "Old_" name only once the rebuild is complete, so at this point there
    // must be no such file.
    EXPECT_FALSE(QFileInfo::exists(folder().file(QStringLiteral("Old_CV.mdb"))));

    updater::RunContext run;
    prepare(run);
    updater::ConvertDatabaseFormat(run, QStringLiteral("CV"), dataFolder());
    // The pattern takes any ending, so the work file left by the killed run has to be gone as well
    // as that of this run.
    EXPECT_TRUE(QDir(folder().path()).entryList({QStringLiteral("CV.MDB.convert-*")}, QDir::Files).isEmpty());
    EXPECT_EQ(fileHash(folder().file(QStringLiteral("Old_CV.mdb"))), before);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Clients")).toInt(), 20000);
    expectShapeAt({2, 2});
}

// An upgrade from 2.0 (files only: the server starts at 2.5) and from 2.11,
// killed at random points of its run and run again to its end: a copy that
// holds the original rows is there after every trial (on the server, which
// is never copied, the rows themselves), and the "Old_" original of a
// rebuild is untouched. The trials are bounded by count and by time.
TEST_P(ProcessTest, AnUpgradeKilledAtRandomPointsAndRunAgainAlwaysLeavesTheWayBack)
{
    // The seed is printed with the results at the end. Put in place of the random one, it gives
    // the same kill points again as long as the runs pass the same number of points.
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    // after the first trial of a start, more while its time lasts
    constexpr int kTrialsPerStart = 3;
    constexpr qint64 kStartBudgetMs = 15000;
    startup::programVersion() = {schema::Current.major, schema::Current.minor, 0};
    startup::updaterProgram() = testenv::buildPath(CORVANE_UPDATERPROBE);
    // the questions a rerun may meet, whatever the point of the kill
    qputenv("CORVANE_PROBE_ANSWERS", QByteArray::number(ui::vbYes) + ":already exists," + QByteArray::number(ui::vbYes)
                                         + ":Are you sure you want to replace");
    const QString main = folder().file(QStringLiteral("CV.MDB"));
    const QString users = folder().file(QStringLiteral("CV_USERS.MDB"));
    // The kept files must not begin with any of the prefixes that restore deletes, or the first
    // restore would remove the data it is about to put back.
    const QString keptMain = folder().file(QStringLiteral("fixture-main"));
    const QString keptUsers = folder().file(QStringLiteral("fixture-users"));
    QStringList reached;
    for (const schema::Version start : {schema::Version{2, 0}, schema::Version{2, 11}}) {
        // Versions compare by number and not as text: with the server's oldest at 2.5, the start
        // at 2.0 is left out and 2.11 is run, since 11 is more than 5.
        if (!isSqlite() && start < updater::kOldestServerVersion)
            continue;
        SCOPED_TRACE(start.toString().toStdString());
        // the office's data as it was (on the server a copy of the database)
        const QString kept =
            testenv::pgConnectionString(QStringLiteral("kept_%1_%2").arg(QCoreApplication::applicationPid()).arg(start.minor));
        // Puts the office back to its data before the upgrade. It runs before the uninterrupted
        // run and before every trial, so no trial starts from what another left.
        const auto restore = [&] {
            if (isSqlite()) {
                // The layer must let go of both databases before their files are replaced
                // underneath it.
                db::ForgetDatabaseCatalog(connectionString());
                db::ForgetDatabaseCatalog(core::session().UsersConnectionString);
                // Everything a run may have left goes, by prefix: databases, work files, copies
                // and "Old_" files. A copy left from an earlier trial would otherwise satisfy the
                // check for one below.
                for (const QString& f : QDir(folder().path()).entryList(QDir::Files))
                    if (f.startsWith(QLatin1String("CV")) || f.startsWith(QLatin1String("Copy of"))
                        || f.startsWith(QLatin1String("Old_")) || f.startsWith(QLatin1String("Damaged")))
                        QFile::remove(folder().file(f));
                // QFile::copy does not overwrite, so this works only because the files of these
                // names were removed just above.
                QFile::copy(keptMain, main);
                QFile::copy(keptUsers, users);
                return;
            }
            testenv::dropServerDatabase(connectionString());
            testenv::copyServerDatabase(db::ConnectionInfo::parse(connectionString()).database,
                                        db::ConnectionInfo::parse(kept).database);
        };
        buildAt(start);
        // One row with a text and one with NULL, so that the move to [Public_Limitations] is
        // checked for both.
        exec(QStringLiteral("INSERT INTO Clients ([Last Name], Limitations) VALUES ('Ames', 'No lifting'), ('Bell', NULL)"));
        // Only shapes before 2.3 have the Status column; the step to 2.3 replaces it with
        // Inactive.
        if (start < schema::Version{2, 3})
            exec(QStringLiteral("INSERT INTO Agencies (Name, Status) VALUES ('Parks', 'X')"));
        if (isSqlite()) {
            db::BackupDatabaseFile(connectionString(), keptMain);
            // The users database is kept too, because restore deletes it along with the main one:
            // its name also begins with "CV".
            db::BackupDatabaseFile(core::session().UsersConnectionString, keptUsers);
        } else {
            // The database is about to be the source of a server copy, and nobody may be connected
            // to it then.
            db::ForgetDatabaseCatalog(connectionString());
            testenv::copyServerDatabase(db::ConnectionInfo::parse(kept).database,
                                        db::ConnectionInfo::parse(connectionString()).database);
        }
        // A guard and not a call at the end, so that the kept server database is dropped even when
        // an ASSERT leaves the test early. Each start has its own.
        const auto dropKept = qScopeGuard([&] {
            if (!isSqlite())
                testenv::dropServerDatabase(kept);
        });
        // The hash is of the kept file, since restore puts exactly these bytes in CV.MDB and the
        // rebuild then sets them aside as "Old_CV.mdb".
        const QByteArray original = isSqlite() ? fileHash(keptMain) : QByteArray();

        // an uninterrupted run: how many points it passes
        restore();
        qputenv("CORVANE_PROBE_POINTS", "1");
        const Ended whole = runUpdater();
        qunsetenv("CORVANE_PROBE_POINTS");
        ASSERT_EQ(whole.status, 0) << whole.err.join(u'\n').toStdString();
        const int points = int(std::count_if(whole.out.begin(), whole.out.end(),
                                             [](const QString& l) { return l.startsWith(QLatin1String("at ")); }));
        // The count is the upper end of the random range below, which needs at least 1; a probe
        // that printed no points would stop the test here.
        ASSERT_GT(points, 5);

        QElapsedTimer spent;
        spent.start();
        // The first trial always runs; the time is looked at only before a further one, and a
        // trial begun is finished. At 8 seconds each, the second starts at 8 s and the third, due
        // at 16 s, is not run.
        for (int trial = 0; trial < kTrialsPerStart && (trial < 1 || spent.elapsed() < kStartBudgetMs); ++trial) {
            restore();
            // Both ends are included, so a kill may come right after the first point or after the
            // last.
            const int at = std::uniform_int_distribution<int>(1, points)(random);
            SCOPED_TRACE(at);
            const bool killed = runUpdaterKilledAfter(at);
            const Ended again = runUpdater();
            EXPECT_EQ(again.status, 0) << again.err.join(u'\n').toStdString();
            // A run that ended before the kill is noted and not failed: the checks hold for it
            // just the same, with the rerun finding a finished upgrade.
            reached << start.toString() + QStringLiteral(": killed after point %1 of %2").arg(at).arg(points)
                           + (killed ? QString() : QStringLiteral(" (it had ended)"));
            EXPECT_EQ(storedVersion(), current());
            EXPECT_EQ(rows(connectionString(), QStringLiteral("SELECT [Last Name] FROM Clients ORDER BY ID")),
                      QStringList({"Ames", "Bell"}));
            EXPECT_EQ(rows(connectionString(), QStringLiteral("SELECT Public_Limitations FROM Clients ORDER BY ID")),
                      QStringList({"No lifting", "Null"}));
            if (!isSqlite())
                continue;
            // the copy: the original rows, at the version the upgrade began from
            const QString copy = startup::AccessConnectionString(copyFile());
            ASSERT_TRUE(copyExists());
            // The version tells when the copy was made: for the start at 2.11 it must read "11". A
            // rerun that replaced it with a half-upgraded database would show a later number.
            EXPECT_EQ(rows(copy, QStringLiteral("SELECT [Minor Version Number] FROM [Parameters]")),
                      QStringList({QString::number(start.minor)}));
            EXPECT_EQ(rows(copy, QStringLiteral("SELECT Limitations FROM Clients ORDER BY ID")),
                      QStringList({"No lifting", "Null"}));
            // Of the two starts only 2.0 is below 2.3, and only there is a rebuild with its "Old_"
            // file expected.
            if (start < schema::Version{2, 3}) {
                EXPECT_EQ(rows(copy, QStringLiteral("SELECT Status FROM Agencies")), QStringList({"X"}));
                EXPECT_EQ(fileHash(folder().file(QStringLiteral("Old_CV.mdb"))), original);
            }
        }
    }
    std::cout << "kill trials (seed " << seed << "): " << reached.join(QStringLiteral("; ")).toStdString() << std::endl;
    RecordProperty("trials", reached.join(QStringLiteral("; ")).toStdString());
}

// The long texts of an office (a 300-character [Limitations], a
// 60-character [Licensee]) upgrade with the rest, and CV starts on the result.
TEST_P(ProcessTest, AnOfficeWithTextsLongerThanTheNewColumnsUpgradesAndCVStarts)
{
    buildAt({2, 14});
    // The last character differs from the rest, so a text cut short shows at once by its missing
    // full stop.
    const QString limitations = QString(299, u'L') + u'.';
    const QString licensee = QString(59, u'N') + u'.';
    exec(QStringLiteral("INSERT INTO Clients ([Last Name], Limitations) VALUES ('Ames', ?)"), {db::Value(limitations)});
    exec(QStringLiteral("UPDATE [Parameters] SET Licensee = ? WHERE ID = 1"), {db::Value(licensee)});
    core::session().CurrentUserID = kAllowedUser;
    startup::programVersion() = {schema::Current.major, schema::Current.minor, 0};
    startup::updaterProgram() = testenv::buildPath(CORVANE_UPDATERPROBE);
    int mainWindow = 0;
    startup::setShowMainWindowHook([&] { ++mainWindow; });
    const QString handoff = startup::WriteHandoffFile();
    ASSERT_TRUE(startup::StartUpdater(handoff));
    startup::frmUpdating& wait = ui::form<startup::frmUpdating>();
    wait.FileName = handoff;
    // The upgrade itself runs during this wait, hence the longer limit.
    ASSERT_TRUE(waitFor([&] { return !QFileInfo::exists(handoff); }, 300000));
    wait.Timer1_Timer();
    EXPECT_EQ(mainWindow, 1);
    EXPECT_EQ(storedVersion(), current());
    EXPECT_EQ(value(QStringLiteral("SELECT Public_Limitations FROM Clients")), db::Value(limitations));
    EXPECT_EQ(value(QStringLiteral("SELECT Licensee FROM [Parameters]")), db::Value(licensee));
    // The location's name takes the first 40 characters of the licensee, here 40 times N without
    // the full stop, while [Parameters] above keeps all 60.
    EXPECT_EQ(value(QStringLiteral("SELECT Location_Name FROM Office_Locations")), db::Value(licensee.left(40)));
}

// Nobody waits on the quick conversion window of an unattended run: the
// probe chooses (a quick button and OK) or skips (Ignore) as it is told.
TEST_P(ProcessTest, TheProbeAnswersTheQuickConversionWindowSoThatNoRunHangs)
{
    startup::programVersion() = {2, 20, 0};
    for (const char* choice : {"organization", "ignore"}) {
        SCOPED_TRACE(choice);
        // Both choices use the same folder, so the copy made by the first run must go before the
        // second begins.
        QFile::remove(copyFile());
        buildAt({2, 19});
        {
            db::Connection c;
            c.Open(connectionString());
            // The shape is given the old text column by hand; its content is what the conversion
            // window asks about.
            c.AddColumn(QStringLiteral("Cases"),
                        db::ColumnDef{QStringLiteral("Probation Officer"), db::ColumnType::Text, 0, true, {}});
        }
        exec(QStringLiteral("INSERT INTO Cases (ID, [Probation Officer], [Completion Code]) VALUES (1, 'Dept 7 (north)', 0)"));
        qputenv("CORVANE_PROBE_OFFICER", choice);
        const Ended e = runUpdater();
        // Expected for both choices: the probe reports the text it was asked about, which shows
        // that the window did come up and was answered.
        EXPECT_TRUE(e.err.contains(QStringLiteral("officer: Dept 7 (north)"))) << e.err.join(u'\n').toStdString();
        if (QByteArrayView(choice) == "organization") {
            EXPECT_EQ(e.status, 0);
            EXPECT_EQ(storedVersion(), "2.20.0");
            // Only the first six characters are compared, so the test does not settle what becomes
            // of "(north)".
            EXPECT_EQ(value(QStringLiteral("SELECT Organization FROM Probation_Officers")).toString().left(6), "Dept 7");
        } else {
            // Ignore: the cases point at no officer
            EXPECT_EQ(e.status, 0);
            EXPECT_EQ(storedVersion(), "2.20.0");
            // Skipping the window still completes the upgrade, but no officer is made from the
            // text.
            EXPECT_EQ(count(QStringLiteral("Probation_Officers")), 0);
            EXPECT_EQ(value(QStringLiteral("SELECT Probation_Officer_ID FROM Cases")).toInt(), 0);
        }
    }
}

} // namespace
