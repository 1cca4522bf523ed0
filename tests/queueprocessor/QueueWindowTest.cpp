#include "queueprocessor/frmProcessDisqualificationsQueue.h"

#include "QueueTest.h"
#include "core/GeneralDate.h"
#include "disqualifications/AgencyRule.h"
#include "mainwindow/RebuildSchedule.h"
#include "platform/base/AppContext.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MsgBox.h"
#include "support/BuildPaths.h"
#include "support/CloseDuringRun.h"
#include "support/ScriptedBoxes.h"
#include "support/WaitFor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>

namespace {

using frmQueue = queueprocessor::frmProcessDisqualificationsQueue;
using queuetest::kAdminId;

// The labels as they stood at each pause of the window (the 10-second looks
// at the clock and the final 5 seconds).
struct PauseLog {
    std::vector<std::pair<int, QStringList>> pauses;

    PauseLog()
    {
        platform::clock().setSleepObserver([this](int ms) {
            if (ms != 10000 && ms != 5000)
                return; // the activity log's second
            if (auto* w = ui::findForm<frmQueue>())
                pauses.emplace_back(ms, QStringList{w->lblLaunchTime->text(), w->lblQueueSize->text(),
                                                    w->lblProcessCount->text()});
        });
    }
    ~PauseLog() { platform::clock().setSleepObserver({}); }
};

// Handles events until the window has unloaded itself.
bool closes(int timeoutMs = 60000)
{
    return testenv::waitFor([] { return !ui::findForm<frmQueue>(); }, timeoutMs);
}

TEST(QueueWindowTest, MissingSettingsAreShownAndTheWindowCloses)
{
    testenv::TestFolder folder;
    platform::clock().setSpeedFactor(0);
    PauseLog log;
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "This workstation has an incomplete setup for Corvane.");
    boxes.answer(ui::vbOK, "This workstation has an incomplete setup for Corvane.");
    frmQueue& w = ui::form<frmQueue>();
    EXPECT_EQ(w.windowTitle(), "Process Disqualifications Queue");
    EXPECT_TRUE(w.lblLaunchTime->font().bold());
    EXPECT_TRUE(w.lblQueueSize->font().bold());
    EXPECT_FALSE(w.lblProcessCount->font().bold());
    EXPECT_TRUE(w.closeButtonDisabled());
    w.Form_Load();
    EXPECT_FALSE(w.isVisible()) << "the boxes come before the window";
    ASSERT_TRUE(closes());
    ASSERT_EQ(log.pauses.size(), 1u);
    EXPECT_EQ(log.pauses[0].first, 5000);
    EXPECT_EQ(log.pauses[0].second,
              (QStringList{"", "Information to rebuild is missing. Rebuild not performed.", ""}));
}

class QueueWalkThroughTest : public queuetest::QueueTest {
protected:
    // An administrator closing CV with the queue not empty: Yes to the
    // question, `when` for the time the rebuild begins.
    static bool scheduleRebuildAt(const QDateTime& when)
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "There are items in the disqualification rebuild queue.");
        boxes.input(core::GeneralDateText(when), "Enter the date and time you wish the rebuild to begin");
        return mainwindow::ScheduleDisqualificationRebuild();
    }
};
INSTANTIATE_ENGINE_TESTS(QueueWalkThroughTest);

// An administrator changes an agency's exclusions, closes CV and schedules
// the rebuild two minutes ahead; the program waits, rebuilds and closes.
TEST_P(QueueWalkThroughTest, AScheduledRebuildFromCloseToEnd)
{
    const QDateTime closing(QDate(2026, 3, 2), QTime(17, 30, 0));
    platform::clock().fixNow(closing);
    core::Session& s = core::session();
    s.CurrentUserID = kAdminId; // logged on in CV
    const int c1 = client(QStringLiteral("One"));
    onCase(c1, charge(drug()));
    const int c2 = client(QStringLiteral("Two"));
    inHistory(c2, charge(sex()));
    const int shelter = agency(Flags{true, true, false, false}, false, QStringLiteral("Shelter"));
    entry(c2, shelter, true, QStringLiteral("by hand"));
    queue("Agencies", shelter, 1); // its exclusions were changed in the agency window
    setParameter("Next_Rebuild_Requested_By", db::Value());
    setParameter("Next_Disqualifications_Rebuild", db::Value());

    const QDateTime launch = closing.addSecs(120);
    ASSERT_TRUE(scheduleRebuildAt(launch));

    // the program starts with a session of its own
    s.CurrentUserID = 0;
    s.CurrentUserName.clear();
    PauseLog log;
    frmQueue& w = ui::form<frmQueue>();
    w.activateOnce();
    ASSERT_TRUE(closes());

    ASSERT_EQ(log.pauses.size(), 13u);
    for (size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(log.pauses[i].first, 10000);
        EXPECT_EQ(log.pauses[i].second, (QStringList{"Waiting for " + core::GeneralDateText(launch), "", ""}));
    }
    EXPECT_EQ(log.pauses[12].first, 5000) << "closes 5 seconds later";
    EXPECT_EQ(log.pauses[12].second, (QStringList{"Rebuild began at " + core::GeneralDateText(launch),
                                                  "There are 1 item(s) in the queue.", "Total of 1 processed."}));

    // the same rows as a rebuild made in CV
    const auto byProgram = automaticOf(shelter);
    EXPECT_EQ(byProgram, (std::set<std::pair<int, QString>>{{c1, "Drug Related - Case On File (Automatic)"}}));
    s.CurrentUserID = kAdminId;
    const Flags flags{true, true, false, false};
    ASSERT_TRUE(disqualifications::RebuildAgencyDisqualifications(shelter, flags, flags, true));
    EXPECT_EQ(automaticOf(shelter), byProgram);
    EXPECT_EQ(rowsOf(c2), (std::set<std::pair<int, bool>>{{shelter, true}}));

    const auto logRows = activity();
    ASSERT_EQ(logRows.size(), 3u);
    EXPECT_EQ(std::get<2>(logRows[1]), "Disqualications rebuild for agency Shelter");
    for (const auto& row : logRows) {
        EXPECT_EQ(std::get<0>(row), kAdminId);
        EXPECT_EQ(std::get<1>(row), workstationId);
    }
    EXPECT_EQ(count(QStringLiteral("Disqualifications_Queue")), 0);

    // the next administrator's close can schedule again
    queue("Agencies", shelter, 2);
    EXPECT_TRUE(scheduleRebuildAt(platform::clock().now().addSecs(60)));
}

// Nobody stops an unattended run: the program's own unload during it (the
// desktop session ending) waits for its end, and the queue is done whole.
TEST_P(QueueWalkThroughTest, AnUnloadDuringTheRunWaitsForItsEnd)
{
    const QDateTime closing(QDate(2026, 3, 2), QTime(17, 30, 0));
    platform::clock().fixNow(closing);
    core::Session& s = core::session();
    s.CurrentUserID = kAdminId;
    const int c1 = client(QStringLiteral("One"));
    onCase(c1, charge(drug()));
    const int shelter = agency(Flags{true, true, false, false}, false, QStringLiteral("Shelter"));
    queue("Agencies", shelter, 1);
    ASSERT_TRUE(scheduleRebuildAt(closing));
    s.CurrentUserID = 0;
    s.CurrentUserName.clear();
    frmQueue& w = ui::form<frmQueue>();
    w.show();
    testenv::CloseDuringRun close(w, [](ui::Form& f) {
        f.close();
        f.unload(ui::vbAppWindows);
    });
    w.activateOnce();
    EXPECT_TRUE(close.fired());
    EXPECT_TRUE(close.stayed()) << "the unload waits for the run";
    ASSERT_TRUE(closes());
    EXPECT_EQ(automaticOf(shelter), (std::set<std::pair<int, QString>>{{c1, "Drug Related - Case On File (Automatic)"}}));
    EXPECT_EQ(count(QStringLiteral("Disqualifications_Queue")), 0);
}

// The program itself, as CV starts it: no arguments, the settings store of
// this workstation, a file database; it ends by itself. (On the server its
// catalog is always "Corvane", which the test cluster's other tests use: the
// window's walk-through above runs the same steps on both engines.)
class QueueProgramTest : public queuetest::QueueTest {};
INSTANTIATE_TEST_SUITE_P(Engines, QueueProgramTest, ::testing::Values(db::Engine::Sqlite), testenv::engineName);

TEST_P(QueueProgramTest, TheProgramRunsTheQueueAndEnds)
{
    const int c1 = client();
    onCase(c1, charge(drug()));
    const int a = agency(drug(), false, QStringLiteral("Parks"));
    queue("Agencies", a, 1);
    schedule(db::Value(kAdminId), db::Value(QDateTime::currentDateTime().addSecs(-60)));
    conn.Close();
    usersConn.Close();
    platform::AppContext::instance().reset(); // the program has the files to itself
    settings::SaveSetting("CV", "Data", "Datasource Type", "Access");
    settings::SaveSetting("CV", "Data", "CV Data Path", folder().path());

    QProcess program;
    program.start(testenv::buildPath(CORVANE_QUEUE_PROCESSOR), {});
    ASSERT_TRUE(program.waitForFinished(120000)) << program.readAllStandardError().toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();

    conn.Open(connectionString());
    usersConn.Open(users);
    EXPECT_EQ(count(QStringLiteral("Disqualifications_Queue")), 0);
    EXPECT_EQ(automaticOf(a), (std::set<std::pair<int, QString>>{{c1, "Drug Related - Case On File (Automatic)"}}));
    EXPECT_TRUE(parameter("Next_Rebuild_Requested_By").isNull());
    const auto logRows = activity();
    ASSERT_EQ(logRows.size(), 3u);
    EXPECT_EQ(std::get<2>(logRows[1]), "Disqualications rebuild for agency Parks");
}

} // namespace
