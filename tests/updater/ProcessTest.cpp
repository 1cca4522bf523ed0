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
#include "support/ProbeProcess.h"
#include "updater/FormatConversion.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QTimer>

using namespace updatertest;

namespace {

QByteArray fileHash(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
}

bool waitFor(const std::function<bool()>& condition, int timeoutMs = 60000)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

class ProcessTest : public UpdaterTest {
protected:
    void TearDown() override
    {
        qunsetenv("CORVANE_PROBE_PAUSE");
        qunsetenv("CORVANE_PROBE_ANSWERS");
        UpdaterTest::TearDown();
    }
};
INSTANTIATE_ENGINE_TESTS(ProcessTest);

TEST_P(ProcessTest, CVHandsOverAndGoesOnOnceTheDatabaseIsAtItsVersion)
{
    buildAt(isSqlite() ? schema::Version{2, 2} : schema::Version{2, 4});
    exec(QStringLiteral("INSERT INTO Agencies (Name, County, State) VALUES ('Parks', 'Atlantis', 'CA')"));
    core::Session& s = core::session();
    s.CurrentUserID = kAllowedUser;
    startup::programVersion() = {2, 5, 1};
    startup::updaterProgram() = testenv::buildPath(CORVANE_UPDATERPROBE);
    // photos: No; the log of 2.3: Yes; the reminder of 2.4
    qputenv("CORVANE_PROBE_ANSWERS",
            QByteArray::number(ui::vbNo) + ',' + QByteArray::number(ui::vbYes) + ',' + QByteArray::number(ui::vbOK));
    int mainWindow = 0;
    startup::setShowMainWindowHook([&] { ++mainWindow; });

    const QString handoff = startup::WriteHandoffFile();
    ASSERT_FALSE(handoff.isEmpty());
    ASSERT_TRUE(startup::StartUpdater(handoff));
    startup::frmUpdating& wait = ui::form<startup::frmUpdating>();
    wait.FileName = handoff;
    ASSERT_TRUE(waitFor([&] { return !QFileInfo::exists(handoff); }));
    {
        ScriptedBoxes boxes;
        if (!isSqlite())
            boxes.answer(ui::vbOK, "The database has not been updated to version 2.5.1 (it is at version 2.4.0)");
        wait.Timer1_Timer();
    }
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
    for (const char* status : {"I", "N", "A", "X"})
        exec(QStringLiteral("INSERT INTO Agencies (Name, Status) VALUES ('Site', ?)"), {db::Value(QString::fromLatin1(status))});
    qputenv("CORVANE_PROBE_PAUSE", "2.3-inactive-converted");
    {
        testenv::ProbeProcess probe(QStringLiteral(CORVANE_UPDATERPROBE),
                                    {QStringLiteral("step"), connectionString(), dataFolder()});
        ASSERT_EQ(probe.answer(), "paused 2.3-inactive-converted");
        probe.kill();
    }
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
    EXPECT_FALSE(c.FieldExists(QStringLiteral("Agencies"), QStringLiteral("Inactive")));
    QStringList kept;
    for (const auto& r : c.Query(QStringLiteral("SELECT Status FROM Agencies ORDER BY ID")).rows)
        kept << r[0].toString();
    EXPECT_EQ(kept, QStringList({"I", "N", "A", "X"}));
    c.Close();
    if (isSqlite()) {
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
        db::Connection c;
        c.Open(connectionString());
        std::vector<db::Params> rows;
        for (int i = 0; i < 20000; ++i)
            rows.push_back({db::Value(QStringLiteral("Client %1").arg(i))});
        c.ExecuteBatch(QStringLiteral("INSERT INTO Clients ([Last Name]) VALUES (?)"), rows);
    }
    const QString file = folder().file(QStringLiteral("CV.MDB"));
    const QByteArray before = fileHash(file);
    qputenv("CORVANE_PROBE_PAUSE", "half");
    {
        testenv::ProbeProcess probe(QStringLiteral(CORVANE_UPDATERPROBE),
                                    {QStringLiteral("convert"), dataFolder(), QStringLiteral("CV")});
        ASSERT_EQ(probe.answer(), "paused half");
        EXPECT_FALSE(QDir(folder().path()).entryList({QStringLiteral("CV.MDB.convert-*")}, QDir::Files).isEmpty());
        probe.kill();
    }
    EXPECT_EQ(fileHash(file), before);
    EXPECT_FALSE(QFileInfo::exists(folder().file(QStringLiteral("Old_CV.mdb"))));

    updater::RunContext run;
    prepare(run);
    updater::ConvertDatabaseFormat(run, QStringLiteral("CV"), dataFolder());
    EXPECT_TRUE(QDir(folder().path()).entryList({QStringLiteral("CV.MDB.convert-*")}, QDir::Files).isEmpty());
    EXPECT_EQ(fileHash(folder().file(QStringLiteral("Old_CV.mdb"))), before);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Clients")).toInt(), 20000);
    expectShapeAt({2, 2});
}

} // namespace
