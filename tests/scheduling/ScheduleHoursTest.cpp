// The hours a new schedule is proposed and the hours line of a case.
#include "scheduling/ScheduleHours.h"

#include "SchedulingTest.h"

#include <gtest/gtest.h>

namespace {

using namespace scheduling;

// The proposal is the assigned hours less the time worked, never below zero. For 40 hours and
// 12:45 worked, 2400 - 765 = 1635 minutes, which is 27:15. Minutes above 59 count in full: 10:90
// is 11:30 and leaves 28:30.
TEST(ScheduleHours, TheProposalIsWhatIsStillOpenOnTheCase)
{
    struct Case {
        qint64 assigned;
        HoursAndMinutes worked, proposed;
    };
    const Case cases[] = {
        {40, {12, 45}, {27, 15}}, {40, {0, 0}, {40, 0}},   {40, {10, 90}, {28, 30}}, // minutes carried into hours
        {40, {40, 0}, {0, 0}},    {40, {39, 30}, {0, 30}}, {40, {45, 15}, {0, 0}}, // more than assigned
        {0, {0, 0}, {0, 0}},
    };
    for (const Case& k : cases)
        EXPECT_EQ(ProposedHours(k.assigned, k.worked), k.proposed)
            << k.assigned << " " << k.worked.hours << ":" << k.worked.minutes;
}

TEST(ScheduleHours, MinutesAreShownAsHundredthsAndHoursWithTwoDecimals)
{
    // Minutes times 100 / 60, rounded and padded to two digits: 40 gives 66.67 and so "67", 5
    // gives 8.33 and so "08".
    const std::pair<int, const char*> hundredths[] = {{30, "50"}, {20, "33"}, {40, "67"}, {5, "08"}, {1, "02"}, {15, "25"}};
    for (const auto& [minutes, text] : hundredths)
        EXPECT_EQ(Hundredths(minutes), QString::fromLatin1(text)) << minutes;
    // Below one hour the leading zero is dropped, so zero itself reads ".00".
    const std::pair<float, const char*> hours[] = {{0.5f, ".50"}, {-3.0f, "-3.00"},  {21.25f, "21.25"},     {40.0f, "40.00"},
                                                   {0.0f, ".00"}, {27.25f, "27.25"}, {12345.5f, "12345.50"}};
    for (const auto& [h, text] : hours)
        EXPECT_EQ(HoursText(h), QString::fromLatin1(text)) << h;
}

TEST(ScheduleHours, TheHoursLineNamesOnlyThePartsThatHaveHours)
{
    // 40 - 10.50 - 8.25 leaves 21.25.
    EXPECT_EQ(HoursLine(40, {10, 30}, {8, 15}),
              u"Completed Hrs: 10.50  Scheduled Hrs: 8.25 Hrs Left: 21.25 (Not including this work schedule)");
    // With both parts empty the space before "Hrs Left" remains.
    EXPECT_EQ(HoursLine(40, {}, {}), u" Hrs Left: 40.00 (Not including this work schedule)");
    EXPECT_EQ(HoursLine(10, {9, 30}, {}), u"Completed Hrs: 9.50 Hrs Left: .50 (Not including this work schedule)");
    // Whole scheduled hours appear without decimals. Hours left may go negative here, unlike the
    // proposal, which stops at zero.
    EXPECT_EQ(HoursLine(10, {}, {13, 0}), u"Scheduled Hrs: 13 Hrs Left: -3.00 (Not including this work schedule)");
}

class ScheduleHoursDbTest : public scheduletest::SchedulingTest { };
INSTANTIATE_ENGINE_TESTS(ScheduleHoursDbTest);

TEST_P(ScheduleHoursDbTest, TheOtherSchedulesAreSummedCompletedOrNot)
{
    // Case 4 has 10:30 completed and 2:15 open, together 12:45. The 5 hours of the schedule passed
    // as own and the 100 hours of case 9 must stay out of the sum.
    schedule(4, db::Value(1), 10, 30, true);
    schedule(4, db::Value(2), 2, 15, false);
    const int own = schedule(4, db::Value(3), 5, 0);
    schedule(9, db::Value(1), 100, 0);
    db::Connection c;
    c.Open(connectionString());
    EXPECT_EQ(OtherSchedulesTotal(c, 4, own), (HoursAndMinutes{12, 45}));
    EXPECT_EQ(OtherSchedulesTotal(c, 5, 0), (HoursAndMinutes{0, 0})) << "no schedules";
}

} // namespace
