/*
 * Checks what has to hold before a queued rebuild may start, and the wait for its time.
 * CheckRebuildRequest reads the schedule, then the workstation name from the settings, and shows
 * each refusal on the queue label for 5 seconds. If both pass, it puts the requester and
 * workstation into the session, waits for the launch time and runs the queue. A recorder stands in
 * for the window and the clock, so texts and pauses can be compared without real waiting. The
 * queue is empty in these tests, so a run that goes ahead shows only the empty-queue text.
 */
#include "queueprocessor/RebuildRequest.h"

#include "QueueTest.h"
#include "core/GeneralDate.h"

namespace {

using queueprocessor::RequestOutcome;
using queuetest::QueueTest;

class RebuildRequestTest : public QueueTest {};
INSTANTIATE_ENGINE_TESTS(RebuildRequestTest);

constexpr const char* kNotScheduled = "No rebuild has been scheduled.";
constexpr const char* kNotSetUp = "This workstation is not set up for Corvane.";
constexpr const char* kNoAccess = "This workstation does not have access to Corvane.";

TEST_P(RebuildRequestTest, TheScheduleAndTheWorkstation)
{
    const QDateTime past(QDate(2026, 3, 1), QTime(8, 0));
    workstation(QStringLiteral("Old PC"), false);
    workstation(QStringLiteral("O'Brien's PC"), true);
    // One combination of schedule and workstation, with the refusals expected on the queue label
    // in the order they appear. When there are two, the outcome is that of the workstation, which
    // is checked last.
    struct Case {
        const char* name;
        bool parametersRow;
        db::Value requester;
        const char* workstationName;
        RequestOutcome outcome;
        std::vector<const char*> texts; // of the queue label
    };
    // A missing settings row ends the check without a text of its own, but the workstation is
    // still checked. The names with quotes must be compared as plain text, whether they match a
    // workstation or not. "ws1" is accepted for WS1, so letter case does not count.
    const std::vector<Case> cases = {
        {"no row 1", false, db::Value(queuetest::kAdminId), "WS1", RequestOutcome::NothingScheduled, {}},
        {"no row 1, unknown workstation", false, db::Value(queuetest::kAdminId), "PC9", RequestOutcome::WorkstationRefused,
         {kNoAccess}},
        {"requester Null", true, db::Value(), "WS1", RequestOutcome::NothingScheduled, {kNotScheduled}},
        {"requester 0", true, db::Value(0), "WS1", RequestOutcome::NothingScheduled, {kNotScheduled}},
        {"no workstation name", true, db::Value(queuetest::kAdminId), "", RequestOutcome::WorkstationRefused, {kNotSetUp}},
        {"unknown workstation", true, db::Value(queuetest::kAdminId), "PC9", RequestOutcome::WorkstationRefused,
         {kNoAccess}},
        {"inactive workstation", true, db::Value(queuetest::kAdminId), "Old PC", RequestOutcome::WorkstationRefused,
         {kNoAccess}},
        {"a quote that would select every row", true, db::Value(queuetest::kAdminId), "x' OR 'a'='a",
         RequestOutcome::WorkstationRefused, {kNoAccess}},
        {"both refusals in turn", true, db::Value(), "PC9", RequestOutcome::WorkstationRefused, {kNotScheduled, kNoAccess}},
        {"a name with an apostrophe, found", true, db::Value(queuetest::kAdminId), "O'Brien's PC", RequestOutcome::Ran, {}},
        {"allowed", true, db::Value(queuetest::kAdminId), "ws1", RequestOutcome::Ran, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from its own row, because a run that goes ahead clears the schedule and
        // would spoil the next case.
        exec(QStringLiteral("DELETE FROM [Parameters]"));
        if (c.parametersRow) {
            conn.InsertWithId(QStringLiteral("Parameters"), 1);
            schedule(c.requester, db::Value(past));
        }
        settings::SaveSetting("Vantrel Software", "Settings", "Workstation Name", QString::fromLatin1(c.workstationName));
        // A new recorder for each case keeps the texts and pauses of earlier cases out of the
        // comparison.
        queuetest::Recorder r;
        EXPECT_EQ(queueprocessor::CheckRebuildRequest(r.display(), r.clock()), c.outcome);
        QStringList refusals;
        for (const char* t : c.texts)
            refusals << QString::fromLatin1(t);
        if (c.outcome == RequestOutcome::Ran) {
            EXPECT_EQ(r.queueSize, QStringList{"There are no disqualifications in the rebuild queue."});
            EXPECT_TRUE(parameter("Next_Rebuild_Requested_By").isNull());
            EXPECT_TRUE(r.pauses.empty()) << "a past launch time starts at once";
        } else {
            EXPECT_EQ(r.queueSize, refusals);
            // One pause per text: "both refusals in turn" gives two pauses of 5000, and "no row 1"
            // gives none.
            EXPECT_EQ(r.pauses, std::vector<int>(c.texts.size(), 5000)) << "each refusal stays 5 seconds";
            EXPECT_TRUE(r.launchTime.isEmpty());
            if (c.parametersRow) { // a refusal changes nothing
                // Null is compared as well as the number, so a refusal that turned a stored 0 into
                // Null, or the reverse, would be noticed.
                EXPECT_EQ(parameter("Next_Rebuild_Requested_By").isNull(), c.requester.isNull());
                EXPECT_EQ(parameter("Next_Rebuild_Requested_By").toInt(), c.requester.toInt());
            }
        }
    }
    EXPECT_EQ(count(QStringLiteral("Blacklist")), 0);
}

TEST_P(RebuildRequestTest, TheRequesterAndThisWorkstationGoIntoTheSession)
{
    // A second workstation, so that its ID in the session and the log can only come from the
    // lookup by name.
    const int other = workstation(QStringLiteral("O'Brien's PC"), true);
    settings::SaveSetting("Vantrel Software", "Settings", "Workstation Name", "O'Brien's PC");
    schedule(db::Value(queuetest::kAdminId), db::Value(QDateTime(QDate(2026, 3, 1), QTime(8, 0))));
    EXPECT_EQ(queueprocessor::CheckRebuildRequest(rec.display(), rec.clock()), RequestOutcome::Ran);
    EXPECT_EQ(core::session().CurrentUserID, queuetest::kAdminId);
    EXPECT_EQ(core::session().CurrentUserName, "ANN");
    EXPECT_EQ(core::session().CurrentWorkstationID, other);
    // The queue is empty, so the log holds just the begin and finish rows.
    ASSERT_EQ(activity().size(), 2u);
    EXPECT_EQ(std::get<0>(activity()[0]), queuetest::kAdminId);
    EXPECT_EQ(std::get<1>(activity()[0]), other);

    // a requester missing from the users: ID 0, and the run still goes ahead
    schedule(db::Value(99), db::Value());
    // There is no launch time, so the run starts without waiting. The session still holds ANN from
    // the first run, so the 0 and the empty name show that a failed lookup replaces both.
    EXPECT_EQ(queueprocessor::CheckRebuildRequest(rec.display(), rec.clock()), RequestOutcome::Ran);
    EXPECT_EQ(core::session().CurrentUserID, 0);
    EXPECT_EQ(core::session().CurrentUserName, "");
    EXPECT_TRUE(parameter("Next_Rebuild_Requested_By").isNull());
}

TEST_P(RebuildRequestTest, TheWaitLooksAtTheClockEveryTenSeconds)
{
    // The text is written before each look at the clock, so there is always one more text than
    // there are pauses. For 25 seconds ahead the looks find 25, 15, 5 and -5 seconds left: four
    // texts, three pauses. Half a second ahead counts as due, because less than a whole second is
    // left.
    struct Case {
        const char* name;
        qint64 aheadMs; // of the launch time, from the start; INT64_MIN: none
        int waitingTexts;
        int pauses;
    };
    const Case cases[] = {
        {"25 seconds ahead", 25000, 4, 3},
        {"exactly 10 seconds ahead", 10000, 2, 1},
        {"half a second ahead", 500, 1, 0},
        {"in the past", -3600 * 1000, 1, 0},
        {"no launch time", INT64_MIN, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        queuetest::Recorder r;
        const QDateTime start = r.now;
        // The marker value becomes a null date, which stands for a schedule without a launch time.
        const QDateTime launch = c.aheadMs == INT64_MIN ? QDateTime() : start.addMSecs(c.aheadMs);
        queueprocessor::WaitForRebuildTime(launch, r.display(), r.clock());
        // The extra text is the "Rebuild began at" line that replaces the waiting text.
        ASSERT_EQ(r.launchTime.size(), c.waitingTexts + 1);
        for (int i = 0; i < c.waitingTexts; ++i)
            EXPECT_EQ(r.launchTime[i], "Waiting for " + core::GeneralDateText(launch));
        EXPECT_EQ(r.pauses, std::vector<int>(size_t(c.pauses), 10000));
        // The label shows the real start and not the planned one: 25 seconds ahead gives three
        // pauses, so it reads 30 seconds after the start.
        EXPECT_EQ(r.launchTime.back(), "Rebuild began at " + core::GeneralDateText(start.addSecs(10 * c.pauses)));
        EXPECT_TRUE(launch.isNull() || r.now.msecsTo(launch) < 1000) << "it never starts early";
    }
}

TEST_P(RebuildRequestTest, ADatabaseThatCannotBeOpenedIsShownWithoutABox)
{
    schedule(db::Value(queuetest::kAdminId), db::Value());
    // One connection string is broken in each pass while the other stays valid, so both ways of
    // failing are covered.
    for (const bool mainMissing : {true, false}) {
        SCOPED_TRACE(mainMissing ? "main database" : "users database");
        core::Session& s = core::session();
        // The folder "gone" does not exist, so the database file cannot be opened.
        const QString missing = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + folder().file("gone/CV.MDB")
            + QStringLiteral(";Persist Security Info=False;User ID=;Password=;");
        s.MainConnectionString = mainMissing ? missing : connectionString();
        s.UsersConnectionString = mainMissing ? users : missing;
        queuetest::Recorder r;
        EXPECT_EQ(queueprocessor::CheckRebuildRequest(r.display(), r.clock()), RequestOutcome::Failed);
        // The error text goes to the queue label and nowhere waits for an answer, which nobody
        // would give in an unattended run.
        ASSERT_EQ(r.queueSize.size(), 1);
        EXPECT_FALSE(r.queueSize[0].isEmpty());
        EXPECT_EQ(parameter("Next_Rebuild_Requested_By").toInt(), queuetest::kAdminId) << "the schedule stays";
    }
}

} // namespace
