/*
 * Checks the money and hours totals of a case on both engines. The helpers insert payments,
 * restitution and work schedules, and the tests compare the sums that the core functions read back
 * from those tables. Cases are told apart by their ID alone, so rows of several cases lie side by
 * side in one test.
 */
#include "core/CaseTotals.h"

#include "CoreDbTest.h"

#include "platform/ui/MousePointer.h"

namespace {

using coretest::CoreDbTest;

class CaseTotalsTest : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        makeTables({"Payments Received", "Restitution Received", "Work Schedules"});
    }
    void pay(int caseId, const char* amount)
    {
        // The amount is parsed from text straight into a currency value, so no binary rounding
        // gets in before the sum is tested.
        exec(QStringLiteral("INSERT INTO [Payments Received] ([Case ID], [Payment Amount]) VALUES (?, ?)"),
             {db::Value(caseId), db::Value(*db::Currency::parse(QString::fromUtf8(amount)))});
    }
    void receive(int caseId, const char* amount)
    {
        exec(QStringLiteral("INSERT INTO [Restitution Received] ([Case ID], [Amount Received]) VALUES (?, ?)"),
             {db::Value(caseId), db::Value(*db::Currency::parse(QString::fromUtf8(amount)))});
    }
    // Returns the new schedule's ID.
    int schedule(int caseId, int hours, int minutes, bool completed)
    {
        exec(QStringLiteral("INSERT INTO [Work Schedules] ([Case ID], [Total Hours], [Total_Minutes], Completed) VALUES (?, ?, ?, ?)"),
             {db::Value(caseId), db::Value(hours), db::Value(minutes), db::Value(completed)});
        return value(QStringLiteral("SELECT MAX(ID) FROM [Work Schedules]")).toInt();
    }
    struct Hours {
        int completedHours, completedMinutes, openHours, openMinutes;
        bool operator==(const Hours&) const = default;
    };
    Hours hours(int caseId, int leaveOut)
    {
        // The outputs start at -1, which no total can be, so one that the function leaves unset
        // fails the comparison instead of passing as 0.
        Hours h{-1, -1, -1, -1};
        core::GetCaseHoursTotal(caseId, leaveOut, h.completedHours, h.completedMinutes, h.openHours, h.openMinutes);
        return h;
    }
};
INSTANTIATE_ENGINE_TESTS(CaseTotalsTest);

TEST_P(CaseTotalsTest, MoneyTotalsAreExact)
{
    // The thirds make exactly 100.0000 and the rest adds 0.3. A sum in binary floating point would
    // miss, since 0.1 + 0.2 is not quite 0.3 there.
    for (const char* amount : {"33.3333", "33.3333", "33.3334", "0.1", "0.2"})
        pay(1, amount);
    pay(2, "5");
    receive(1, "0.1");
    receive(1, "0.2");
    EXPECT_EQ(core::GetCasePaymentsTotal(1), *db::Currency::parse(QStringLiteral("100.3")));
    EXPECT_EQ(core::GetCaseRestitutionTotal(1), *db::Currency::parse(QStringLiteral("0.3")));
    EXPECT_EQ(core::GetCasePaymentsTotal(3), db::Currency()) << "no payments: 0";
    EXPECT_EQ(core::GetCaseRestitutionTotal(2), db::Currency());
}

TEST_P(CaseTotalsTest, HoursCarryWholeHoursOutOfTheMinutes)
{
    schedule(1, 2, 45, true);
    const int edited = schedule(1, 1, 30, true);
    schedule(1, 0, 50, false);
    // 125 completed minutes give 2 h 5 min with 50 open minutes beside them. Carried together, the
    // 175 minutes would come to 2 h 55 min.
    schedule(2, 0, 125, true);
    schedule(2, 0, 50, false);
    schedule(3, 4, 0, true);
    const int onlyOne = value(QStringLiteral("SELECT MAX(ID) FROM [Work Schedules]")).toInt();

    // A known pointer is set first so that the check at the end shows the totals leave it as they
    // found it.
    ui::setMousePointer(ui::vbArrow);
    // 3 h and 75 min become 4 h 15 min; the open 50 minutes stay below an hour and carry nothing.
    EXPECT_EQ(hours(1, 0), (Hours{4, 15, 0, 50})) << "2 h 45 min + 1 h 30 min";
    EXPECT_EQ(hours(1, edited), (Hours{2, 45, 0, 50})) << "the schedule being edited left out";
    EXPECT_EQ(hours(2, 0), (Hours{2, 5, 0, 50})) << "open and completed minutes carried apart";
    EXPECT_EQ(hours(3, onlyOne), (Hours{0, 0, 0, 0}));
    EXPECT_EQ(hours(4, 0), (Hours{0, 0, 0, 0}));
    EXPECT_EQ(ui::mousePointer(), ui::vbArrow);
}

} // namespace
