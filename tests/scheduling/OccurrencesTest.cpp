// The occurrence numbers of a case's schedules on both engines: the next
// number, the taken test, the renumbering of a save, and two connections
// numbering one case at the same moment.
#include "scheduling/Occurrences.h"

#include "SchedulingTest.h"

#include <atomic>
#include <latch>
#include <set>
#include <thread>

namespace {

using namespace scheduling;

class OccurrencesTest : public scheduletest::SchedulingTest { };
INSTANTIATE_ENGINE_TESTS(OccurrencesTest);

TEST_P(OccurrencesTest, TheNextNumberIsTheHighestOfTheCasePlusOne)
{
    struct Case {
        std::vector<db::Value> numbers;
        int next;
    };
    const Case cases[] = {
        {{}, 1},
        {{db::Value(1), db::Value(2), db::Value(5)}, 6},
        {{db::Value(), db::Value()}, 1}, // empty numbers are passed over
        {{db::Value(3), db::Value()}, 4},
        {{db::Value(0)}, 1},
    };
    db::Connection c;
    c.Open(connectionString());
    // The loop adds one before use, so the cases are numbered from 101 and the second one, with 1,
    // 2 and 5, is case 102, which the check after the loop asks for again.
    int caseId = 100;
    for (const Case& k : cases) {
        ++caseId;
        for (const db::Value& n : k.numbers)
            schedule(caseId, n);
        schedule(caseId + 1000, db::Value(40)); // another case's numbers do not count
        EXPECT_EQ(GetNextSequence(c, caseId), k.next) << "case " << caseId;
    }
    EXPECT_EQ(GetNextSequence(102), 6) << "on a connection of its own";
}

TEST_P(OccurrencesTest, ANumberIsTakenOnlyByAnotherScheduleOfTheCase)
{
    // IsOccurrenceTaken leaves out the row whose ID it is given, so this schedule's 2 is free to
    // itself. With ID 0 no row is left out and the same 2 counts as taken.
    const int own = schedule(7, db::Value(2));
    schedule(7, db::Value(3));
    schedule(8, db::Value(4));
    db::Connection c;
    c.Open(connectionString());
    EXPECT_FALSE(IsOccurrenceTaken(c, own, 7, 2)) << "its own number";
    EXPECT_TRUE(IsOccurrenceTaken(c, own, 7, 3));
    EXPECT_FALSE(IsOccurrenceTaken(c, own, 7, 4)) << "another case's number";
    EXPECT_TRUE(IsOccurrenceTaken(c, 0, 7, 2)) << "a row not yet written";
}

TEST_P(OccurrencesTest, ASaveKeepsAFreeNumberAndRenumbersATakenOrEmptyOne)
{
    schedule(5, db::Value(1));
    schedule(5, db::Value(2));
    const int row = schedule(5, db::Value(9));
    struct Case {
        std::optional<int> typed;
        int kept;
    };
    // The case holds 1, 2 and this row's 9. A free 4 is kept; 2 belongs to another row, so the
    // schedule gets one past the highest, 9 + 1 = 10, its own number counting. An empty entry gets
    // 10 as well.
    const Case cases[] = {{9, 9}, {4, 4}, {2, 10}, {std::nullopt, 10}};
    db::Connection c;
    c.Open(connectionString());
    for (const Case& k : cases) {
        const int n = NumberSchedule(c, 5, row, Numbering::KeepUnlessTaken, k.typed, [&](db::Connection& w, int number) {
            w.Execute(QStringLiteral("UPDATE [Work Schedules] SET Occurance = ? WHERE ID = ?"),
                      {db::Value(number), db::Value(row)});
        });
        EXPECT_EQ(n, k.kept);
        EXPECT_EQ(cell("Occurance", row).toInt(), k.kept);
        // Back to 9 for the next pass. Left at 4, the highest would be 4 and the taken 2 would
        // become 5 instead of 10.
        exec(QStringLiteral("UPDATE [Work Schedules] SET Occurance = 9 WHERE ID = ?"), {db::Value(row)});
    }
    EXPECT_FALSE(c.InTransaction());
}

TEST_P(OccurrencesTest, AFailedWriteKeepsNothing)
{
    db::Connection c;
    c.Open(connectionString());
    // The callback writes a row and then throws, inside the transaction that NumberSchedule
    // opened. The error must reach the caller with the row rolled back and the connection free for
    // the AddScheduleRow below, which then starts at number 1.
    EXPECT_THROW(NumberSchedule(c, 3, 0, Numbering::Next, std::nullopt,
                                [](db::Connection& w, int number) {
                                    w.Execute(QStringLiteral("INSERT INTO [Work Schedules] ([Case ID], Occurance) VALUES (3, ?)"),
                                              {db::Value(number)});
                                    throw db::DbError(db::err::Command, QStringLiteral("refused"));
                                }),
                 db::DbError);
    EXPECT_FALSE(c.InTransaction());
    EXPECT_EQ(count(QStringLiteral("[Work Schedules]")), 0);
    int occurrence = 0;
    const int id = AddScheduleRow(c, 3, occurrence);
    EXPECT_EQ(occurrence, 1);
    EXPECT_EQ(cell("Occurance", id).toInt(), 1);
    EXPECT_EQ(cell("Agency ID", id).toInt(), 0);
    EXPECT_EQ(cell("Total Hours", id).toInt(), 0);
}

// Two workstations save schedules of one case at the same moment, each
// holding a row whose number the other also holds, and add new ones: no two
// schedules of the case end with one number.
TEST_P(OccurrencesTest, TwoConnectionsNumberingOneCaseAtOnceNeverShareANumber)
{
    constexpr int kRounds = 12;
    db::Connection a, b;
    a.Open(connectionString());
    b.Open(connectionString());
    const QString update = QStringLiteral("UPDATE [Work Schedules] SET Occurance = ? WHERE ID = ?");
    // the texts read once on this thread: the threads only look them up
    for (db::Connection* c : {&a, &b}) {
        c->BeginTransaction();
        c->LockInTransaction(QStringLiteral("warm"), 0);
        GetNextSequence(*c, 0);
        IsOccurrenceTaken(*c, 0, 0, 0);
        c->Execute(update, {db::Value(0), db::Value(0)});
        // The row for case 0 exists just inside this transaction; the rollback takes it away
        // again, so the warm-up leaves no schedule behind.
        c->Execute(
            QStringLiteral("INSERT INTO [Work Schedules] ([Case ID], [Agency ID], Occurance, [Total Hours], Total_Minutes, "
                           "Time_Assigned, Time_Completed) VALUES (?, 0, ?, 0, 0, 0, 0)"),
            {db::Value(0), db::Value(0)});
        c->LastInsertId();
        c->RollbackTransaction();
    }
    for (int round = 0; round < kRounds; ++round) {
        const int caseId = 500 + round;
        // Both rows hold 7 and both saves ask to keep it. Whichever is numbered first finds 7 held
        // by the other row and moves to 8; the second then finds 7 held by itself alone and keeps
        // it. With the two added rows the case ends with 7, 8, 9 and 10.
        const int rowA = schedule(caseId, db::Value(7));
        const int rowB = schedule(caseId, db::Value(7));
        std::latch start(2);
        std::atomic<int> failures = 0;
        auto work = [&](db::Connection& c, int row) {
            // The latch lets neither thread go on before both are here, so that the saves can
            // overlap.
            start.arrive_and_wait();
            try {
                NumberSchedule(c, caseId, row, Numbering::KeepUnlessTaken, 7, [&](db::Connection& w, int n) {
                    w.Execute(update, {db::Value(n), db::Value(row)});
                });
                int occurrence = 0;
                AddScheduleRow(c, caseId, occurrence);
            } catch (const db::DbError&) {
                // An exception leaving a thread's function would end the program, so it is counted
                // here and checked after the join.
                ++failures;
            }
        };
        std::thread ta([&] { work(a, rowA); });
        std::thread tb([&] { work(b, rowB); });
        // Joined before the ASSERT: that returns from the test on failure, and destroying a
        // std::thread not yet joined ends the program.
        ta.join();
        tb.join();
        ASSERT_EQ(failures, 0);
        db::Connection c;
        c.Open(connectionString());
        const db::ResultTable t =
            c.Query(QStringLiteral("SELECT Occurance FROM [Work Schedules] WHERE [Case ID] = ?"), {db::Value(caseId)});
        std::set<int> numbers;
        for (const auto& r : t.rows)
            numbers.insert(r[0].toInt());
        EXPECT_EQ(t.rows.size(), 4u);
        EXPECT_EQ(numbers.size(), t.rows.size()) << "round " << round;
    }
}

} // namespace
