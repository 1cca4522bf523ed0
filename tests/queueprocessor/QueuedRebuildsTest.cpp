/*
 * Runs the queued rebuilds on a test database and checks what they leave behind: queue rows,
 * Blacklist rows, the schedule in Parameters, the activity log and the texts sent to the window's
 * labels. Before each test a rebuild is scheduled in the administrator's name; the test then fills
 * the queue and calls RunQueuedRebuilds with a recorder in place of the window and the clock. Two
 * tests go through CheckRebuildRequest instead, because they need its lookup of the requester or
 * its handling of a database error. Hooks in the run options and in the recorder inject failures
 * or change the database between two rows.
 */
#include "queueprocessor/QueuedRebuilds.h"

#include "QueueTest.h"
#include "core/GeneralDate.h"
#include "platform/base/Clock.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"
#include "queueprocessor/RebuildRequest.h"
#include "support/ScriptedBoxes.h"

namespace {

using queuetest::kAdminId;
using queuetest::QueueTest;

class QueuedRebuildsTest : public QueueTest {
protected:
    void SetUp() override
    {
        QueueTest::SetUp();
        // RunQueuedRebuilds takes the user and workstation for its log rows from the session.
        // CheckRebuildRequest would normally put them there, so tests that skip it need them set
        // here.
        core::session().CurrentUserID = kAdminId;
        core::session().CurrentWorkstationID = workstationId;
        schedule(db::Value(kAdminId), db::Value(QDateTime(QDate(2026, 3, 2), QTime(21, 0))));
    }
    // The time is read from the recorder when this is called, not when the log row was written. An
    // expected text therefore matches only if the clock has not moved since that row: after a run
    // with pauses, "finished" can be checked this way but "began" cannot.
    QString at(const char* what) const
    {
        return QStringLiteral("CVProcessDisqualificationsQueue") + QLatin1String(what) + core::GeneralDateText(rec.now)
            + u'.';
    }
    // Same order as the tuples from activity(): user, workstation, notes.
    std::tuple<int, int, QString> logged(const QString& notes) const { return {kAdminId, workstationId, notes}; }
};
INSTANTIATE_ENGINE_TESTS(QueuedRebuildsTest);

TEST_P(QueuedRebuildsTest, AnEmptyQueueIsLoggedAndItsScheduleCleared)
{
    // Nothing is processed, yet the run still writes both log rows and clears the schedule. No
    // pause moves the clock, so both rows carry the same time.
    const auto result = queueprocessor::RunQueuedRebuilds(rec.display(), rec.clock());
    EXPECT_EQ(result.queued, 0);
    EXPECT_EQ(rec.queueSize, QStringList{"There are no disqualifications in the rebuild queue."});
    EXPECT_TRUE(rec.processCount.isEmpty());
    EXPECT_TRUE(parameter("Next_Rebuild_Requested_By").isNull());
    EXPECT_TRUE(parameter("Next_Disqualifications_Rebuild").isNull());
    EXPECT_EQ(activity(), (std::vector<std::tuple<int, int, QString>>{logged(at(" began at ")), logged(at(" finished at "))}));
}

// An Options window elsewhere holds the settings row (its claim, or its
// record lock): the unattended run asks nobody; it tries again quietly and
// clears the schedule once the window lets go. Held past its tries, it logs
// that the schedule could not be cleared and the schedule stays.
TEST_P(QueuedRebuildsTest, ASettingsRowHeldElsewhereIsWaitedForQuietlyAndTheOutcomeLogged)
{
    // A second connection plays the other workstation; the run under test keeps its own.
    db::Connection options;
    options.Open(connectionString());
    db::Recordset held;
    held.Open(QStringLiteral("SELECT * FROM [Parameters] WHERE ID = 1"), options, db::CursorType::Keyset, db::LockType::Pessimistic);
    // Writing the value back to itself changes no data. The edit it leaves open is what holds the
    // row, until CancelUpdate gives it up.
    const auto claim = [&] { held[u"Use_Waiting_List"] = held[u"Use_Waiting_List"].value(); }; // as the Options window claims it
    const auto lock = [&] {
        exec(QStringLiteral("INSERT INTO CV_Lock_Queue (Table_Name, Table_ID, User_Name, Workstation_Name) "
                            "VALUES ('Parameters', 1, 'BOB', 'WS2')"));
    };
    const auto unlock = [&] { exec(QStringLiteral("DELETE FROM CV_Lock_Queue")); };
    // Wraps a copy of the recorder's clock. The original pause is still called, so pauses are
    // recorded and time moves on as in the other tests.
    queueprocessor::QueueClock clock = rec.clock();
    const auto pause = clock.pause;
    int waits = 0; // the retries' pauses
    std::function<void()> atThirdWait;
    clock.pause = [&](int ms) {
        pause(ms);
        // Only pauses of the retry length are counted, and the count goes up even when no release
        // is set. The release happens inside the third pause, so the next try finds the row free.
        if (ms == queueprocessor::kUnattendedPauseMs && ++waits == 3 && atThirdWait)
            atThirdWait();
    };
    // Each hold is paired with its own release, so both ways of holding the row go through the
    // same checks.
    const std::pair<std::function<void()>, std::function<void()>> holds[] = {{claim, [&] { held.CancelUpdate(); }},
                                                                             {lock, unlock}};
    for (const auto& [take, letGo] : holds) {
        take();
        waits = 0;
        atThirdWait = letGo;
        {
            ScriptedBoxes boxes; // a box would fail the test
            queueprocessor::RunQueuedRebuilds(rec.display(), clock);
        }
        // Three failed tries, each followed by a pause, then a fourth that clears the schedule.
        EXPECT_EQ(waits, 3);
        EXPECT_TRUE(parameter("Next_Rebuild_Requested_By").isNull());
        EXPECT_TRUE(parameter("Next_Disqualifications_Rebuild").isNull());
        EXPECT_EQ(activity().back(), logged(at(" finished at ")));
        // The run has just cleared the schedule. Without a new one, the next pass would find Null
        // from the start and its checks would prove nothing.
        schedule(db::Value(kAdminId), db::Value(QDateTime(QDate(2026, 3, 2), QTime(21, 0))));
    }

    // held past the tries: logged, the schedule stays for the next run
    claim();
    waits = 0;
    // An empty function tests as false, so nothing lets go of the row during this run.
    atThirdWait = {};
    {
        ScriptedBoxes boxes;
        queueprocessor::RunQueuedRebuilds(rec.display(), clock);
    }
    // The run pauses between tries and not after the last one, hence one pause fewer than tries.
    EXPECT_EQ(waits, queueprocessor::kUnattendedTries - 1);
    EXPECT_EQ(parameter("Next_Rebuild_Requested_By").toInt(), kAdminId);
    const auto logs = activity();
    ASSERT_GE(logs.size(), 2u);
    // The failure is logged before the closing row, so it is the last but one. Giving up on the
    // schedule does not keep the run from finishing.
    EXPECT_TRUE(std::get<2>(logs[logs.size() - 2])
                    .startsWith(QStringLiteral("CVProcessDisqualificationsQueue: the rebuild schedule could not be cleared (")))
        << std::get<2>(logs[logs.size() - 2]).toStdString();
    EXPECT_EQ(logs.back(), logged(at(" finished at ")));
    held.CancelUpdate();
}

TEST_P(QueuedRebuildsTest, AgenciesAndClientsOldestFirst)
{
    const int drugCharge = charge(drug());
    const int theftCharge = charge(theft());
    const int c1 = client(QStringLiteral("One"));
    const int c2 = client(QStringLiteral("Two"));
    const int c3 = client(QStringLiteral("Three"));
    onCase(c1, drugCharge);
    inHistory(c2, theftCharge);
    const int foodBank = agency(drug(), false, QStringLiteral("Food Bank"));
    const int parks = agency(theft(), false, QStringLiteral("Parks"));
    // An automatic row that no longer applies: the client has only a theft charge and this agency
    // excludes drug charges. The rebuild must remove it but keep the manual row below for the same
    // client and agency.
    entry(c2, foodBank, false, QStringLiteral("stale"));
    const int manual = entry(c2, foodBank, true, QStringLiteral("by hand"));
    // The last argument sets the age of the row, and a lower number is older. The two client rows
    // are added in the opposite order to their age, so a run in order of insertion would fail the
    // check on clientRuns.
    queue("Agencies", foodBank, 1);
    queue("Agencies", 999, 2); // deleted since it was queued
    queue("Agencies", foodBank, 3);
    queue("Clients", c2, 5);
    queue("agencies", c3, 4); // not "Agencies" exactly: a client row
    std::vector<int> agencyRuns, clientRuns;
    queueprocessor::QueueRunOptions options;
    // The fault hooks serve as spies here: they throw nothing and note the ID of each rebuild that
    // is started. The deleted agency 999 never reaches them.
    options.agencyFault = [&](int id) { agencyRuns.push_back(id); };
    options.clientFault = [&](int id) { clientRuns.push_back(id); };

    const auto result = queueprocessor::RunQueuedRebuilds(rec.display(), rec.clock(), options);

    EXPECT_EQ(result.queued, 5);
    EXPECT_EQ(result.processed, 4);
    EXPECT_EQ(agencyRuns, (std::vector<int>{foodBank, foodBank})) << "two rows for one agency: two rebuilds";
    EXPECT_EQ(clientRuns, (std::vector<int>{c3, c2}));
    EXPECT_EQ(queued(), std::vector<int>{999}) << "a deleted agency's row stays";
    EXPECT_EQ(rec.queueSize, QStringList{"There are 5 item(s) in the queue."});
    // One text per row, whether or not it was processed: Food Bank gives 1, the deleted 999 leaves
    // it at 1, Food Bank again gives 2, and the two clients give 3 and 4.
    EXPECT_EQ(rec.processCount, (QStringList{"Total of 1 processed.", "Total of 1 processed.", "Total of 2 processed.",
                                             "Total of 3 processed.", "Total of 4 processed."}));
    EXPECT_EQ(automaticOf(foodBank), (std::set<std::pair<int, QString>>{{c1, "Drug Related - Case On File (Automatic)"}}));
    // Parks was never queued itself; its row comes from the rebuild of the client.
    EXPECT_EQ(rowsOf(c2), (std::set<std::pair<int, bool>>{{foodBank, true}, {parks, false}}));
    EXPECT_EQ(value(QStringLiteral("SELECT Notes FROM Blacklist WHERE ID = ?"), {db::Value(manual)}).toString(), "by hand");
    EXPECT_EQ(count(QStringLiteral("Blacklist"), QStringLiteral("WHERE Manually_Entered = ? AND Created_By <> ?"),
                    {db::Value(false), db::Value(QString::number(kAdminId))}),
              0)
        << "the new rows carry the requester";
    const QString foodBankNote = QStringLiteral("Disqualications rebuild for agency Food Bank");
    EXPECT_EQ(activity(), (std::vector<std::tuple<int, int, QString>>{logged(at(" began at ")), logged(foodBankNote),
                                                                      logged(foodBankNote), logged(at(" finished at "))}))
        << "client rows are not logged";
    EXPECT_TRUE(parameter("Next_Rebuild_Requested_By").isNull()) << "cleared although a row stays";
}

TEST_P(QueuedRebuildsTest, ARowQueuedDuringTheRunWaitsForTheNextRun)
{
    const int first = agency(drug(), false, QStringLiteral("First"));
    const int later = agency(sex(), false, QStringLiteral("Later"));
    queue("Agencies", first, 1);
    // Called when a row's count is shown, so the new row arrives while the run is under way. The
    // size check adds it only once. A run that read the queue again would pick it up and count 2.
    rec.onProcessCount = [&] {
        if (rec.processCount.size() == 1)
            queue("Agencies", later, 0); // by another connection, and older than the row read
    };
    const auto result = queueprocessor::RunQueuedRebuilds(rec.display(), rec.clock());
    EXPECT_EQ(result.queued, 1);
    EXPECT_EQ(result.processed, 1);
    EXPECT_EQ(queued(), std::vector<int>{later});
    EXPECT_EQ(rec.processCount, QStringList{"Total of 1 processed."});
}

TEST_P(QueuedRebuildsTest, ARebuildThatFailsKeepsItsRowAndTheRunGoesOn)
{
    const int c1 = client();
    onCase(c1, charge(drug()));
    const int failing = agency(drug(), false, QStringLiteral("Failing"));
    const int next = agency(drug(), false, QStringLiteral("Next"));
    // A successful rebuild would remove this automatic row, so finding it afterwards shows that
    // the failed one left nothing half done.
    const int stale = entry(c1 + 100, failing, false, QStringLiteral("stale"));
    queue("Agencies", failing, 1);
    queue("Clients", c1, 2);
    queue("Agencies", next, 3);
    queueprocessor::QueueRunOptions options;
    // The hook is called for both agencies but throws for one, so the other shows that the run
    // carries on after a failure.
    options.agencyFault = [&](int id) {
        if (id == failing)
            testenv::failHere(id);
    };
    options.clientFault = &testenv::failHere;

    const auto result = queueprocessor::RunQueuedRebuilds(rec.display(), rec.clock(), options);

    EXPECT_EQ(result.processed, 1);
    EXPECT_EQ(result.failed, 2);
    EXPECT_EQ(queued(), (std::vector<int>{failing, c1}));
    // The queue label also shows the error text, once for each row that failed.
    EXPECT_EQ(rec.queueSize, (QStringList{"There are 3 item(s) in the queue.", "injected failure", "injected failure"}));
    EXPECT_EQ(rec.processCount,
              (QStringList{"Total of 0 processed.", "Total of 0 processed.", "Total of 1 processed."}));
    EXPECT_EQ(count(QStringLiteral("Blacklist"), QStringLiteral("WHERE ID = ?"), {db::Value(stale)}), 1)
        << "the failed agency is left as it was";
    EXPECT_EQ(automaticOf(next), (std::set<std::pair<int, QString>>{{c1, "Drug Related - Case On File (Automatic)"}}));
    EXPECT_EQ(activity().size(), 3u) << "begin, the agency that was rebuilt, finish";
    // Failed rows do not hold the schedule back. They stay in the queue until another rebuild is
    // scheduled.
    EXPECT_TRUE(parameter("Next_Rebuild_Requested_By").isNull());
}

TEST_P(QueuedRebuildsTest, AnUnknownRequesterGivesIdZero)
{
    const int c1 = client();
    onCase(c1, charge(violent()));
    const int a = agency(violent(), false, QStringLiteral("Shelter"));
    queue("Agencies", a, 1);
    // Replaces the schedule from SetUp with a user ID that is not in the users list. The session
    // still holds the administrator, so the zeros below show that the failed lookup overwrites it.
    schedule(db::Value(99), db::Value(QDateTime(QDate(2026, 3, 2), QTime(21, 0))));
    EXPECT_EQ(queueprocessor::CheckRebuildRequest(rec.display(), rec.clock()), queueprocessor::RequestOutcome::Ran);
    EXPECT_EQ(value(QStringLiteral("SELECT Created_By FROM Blacklist WHERE Agency_ID = ?"), {db::Value(a)}).toString(), "0");
    const auto log = activity();
    ASSERT_EQ(log.size(), 3u);
    for (const auto& row : log)
        EXPECT_EQ(std::get<0>(row), 0);
}

TEST_P(QueuedRebuildsTest, ADatabaseErrorInTheMiddleOfTheRunEndsIt)
{
    const int first = agency(drug(), false, QStringLiteral("First"));
    const int second = agency(drug(), false, QStringLiteral("Second"));
    queue("Agencies", first, 1);
    queue("Agencies", second, 2);
    // The table disappears after the first agency is done, so the error comes with the second. A
    // failed rebuild costs only its own row, but this error stops the run and comes back as
    // Failed.
    rec.onProcessCount = [&] { exec(QStringLiteral("DROP TABLE Agencies")); };

    EXPECT_EQ(queueprocessor::CheckRebuildRequest(rec.display(), rec.clock()), queueprocessor::RequestOutcome::Failed);

    ASSERT_EQ(rec.queueSize.size(), 2);
    EXPECT_EQ(rec.queueSize[0], "There are 2 item(s) in the queue.");
    EXPECT_FALSE(rec.queueSize[1].isEmpty()) << "the layer's description";
    // The first agency's row was removed as soon as it was done, so a later run begins with the
    // second.
    EXPECT_EQ(queued(), std::vector<int>{second});
    EXPECT_EQ(parameter("Next_Rebuild_Requested_By").toInt(), kAdminId) << "the schedule stays for a later run";
    EXPECT_EQ(activity().size(), 2u) << "begin and the first agency; no finish";
}

} // namespace
