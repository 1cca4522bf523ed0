// Two workstations posting the same server database at once: each item is
// posted once (the second run is refused or finds nothing left).
#include "PostingTest.h"

#include "support/ProbeProcess.h"

using namespace postingtest;

// Starts two posting processes against one prepared database and checks that their combined work
// equals the input exactly. The test loads payments and schedules in bulk, closes its own
// connection, sends both probes the run command and only then waits for their answers. It adds up
// the counts of the runs that completed and compares them with the stored receipts, balance and
// hours, so an item posted twice or lost shows in at least one figure.
class ConcurrentRuns : public PostingTest {};
INSTANTIATE_ENGINE_TESTS(ConcurrentRuns);

TEST_P(ConcurrentRuns, EachItemIsPostedOnce)
{
    if (isSqlite())
        GTEST_SKIP() << "the file data source is opened exclusively (see Run.InUseThenProceedAgainIntoTheSameLog)";
    const qint64 client = addClient();
    const qint64 a = addCase(client, "A", db::Value(money(100000)), db::Value(money(100000)));
    const qint64 agency = addAgency();
    constexpr int Payments = 4000, Schedules = 3000;
    {
        db::Connection c;
        c.Open(connectionString());
        std::vector<db::Params> rows;
        // Days stop at 28 so that every month accepts them. The dates repeat after 84 rows, so
        // many payments share a receipt row and two runs at work together would add to the same
        // rows.
        for (int i = 0; i < Payments; ++i)
            rows.push_back({db::Value(a), db::Value(money(2.5)), db::Value(day(2020, 1 + i % 12, 1 + i % 28)),
                            db::Value(i % 2 ? "ANN" : "BOB")});
        c.ExecuteBatch(QStringLiteral("INSERT INTO [Payments Received] ([Case ID], [Payment Amount], [Payment Date], [Created By]) "
                                      "VALUES (?, ?, ?, ?)"),
                       rows);
        rows.clear();
        // Each schedule is worth 1 hour and 30 minutes, and the start dates spread over the ten
        // years 2015 to 2024.
        for (int i = 0; i < Schedules; ++i)
            rows.push_back({db::Value(a), db::Value(client), db::Value(agency), db::Value(day(2015 + i % 10, 5, 1)), db::Value(1),
                            db::Value(30), db::Value(true)});
        c.ExecuteBatch(QStringLiteral("INSERT INTO [Work Schedules] ([Case ID], [Client ID], [Agency ID], [Date Starting], "
                                      "[Total Hours], Total_Minutes, Completed) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                       rows);
    }
    testenv::ProbeProcess one(QStringLiteral(CORVANE_POSTINGPROBE), {connectionString(), "ANN", "WS1", "HOST-A"});
    testenv::ProbeProcess two(QStringLiteral(CORVANE_POSTINGPROBE), {connectionString(), "BOB", "WS2", "HOST-B"});
    // Both commands are sent before either answer is read; waiting for the first answer here would
    // make the runs follow one another and test nothing.
    one.post(QStringLiteral("run"));
    two.post(QStringLiteral("run"));
    const QStringList answers{one.answer(), two.answer()};
    qint64 payments = 0, schedules = 0;
    for (const QString& answer : answers) {
        const QStringList w = answer.split(u' ');
        // The words after the first are the outcome, the payments posted and the schedules posted.
        // The size check stops the test before w[2] or w[3] could be read past the end.
        ASSERT_GE(w.size(), 4) << answer.toStdString();
        EXPECT_TRUE(w[1] == QLatin1String("completed") || w[1] == QLatin1String("refused")) << answer.toStdString();
        if (w[1] == QLatin1String("completed")) {
            payments += w[2].toLongLong();
            schedules += w[3].toLongLong();
        }
    }
    // Holds for either way the race ends: one run does all 4000 and the other is refused or finds
    // none, or the two share them.
    EXPECT_EQ(payments, Payments);
    EXPECT_EQ(schedules, Schedules);
    EXPECT_EQ(value(QStringLiteral("SELECT SUM(Amount) FROM [Daily Receipts]")).toCurrency(), money(2.5 * Payments));
    EXPECT_EQ(feeBalance(a), money(100000 - 2.5 * Payments));
    // Hours are turned into minutes before comparing, so it doesn't matter how the sums are split
    // between the two columns: 3000 schedules of 90 minutes make 270000.
    EXPECT_EQ(value(QStringLiteral("SELECT SUM([Hours Completed]) * 60 + SUM(Minutes_Completed) FROM [Agency Hours Summary]")).toLong(),
              qint64(Schedules) * 90);
    EXPECT_EQ(count(QStringLiteral("[Payments Received]"), QStringLiteral("WHERE [When Posted] IS NULL")), 0);
}
