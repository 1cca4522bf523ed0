// The rules of the jurisdiction success analysis that need no database: the
// tally of closed cases and schedule hours, the threshold, the packed address
// and the period's condition.
#include "statistics/SuccessAnalysis.h"
#include "statistics/SuccessWorkbook.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using namespace statistics;
using db::Value;

// Exercises the calculation rules on figures built in memory, largely as tables whose row text
// names the rule that fails. addSchedule and addClosedCase change a JurisdictionFigures, and
// active() and Qualifies() then decide from its counts whether the jurisdiction is reported.
// PackJurisdictionAddress and CaseDateCondition stand apart: they turn their inputs into address
// lines, or into an SQL condition with its bound dates. No state passes from one test to another.
TEST(SuccessRules, SchedulesAddTheirHoursRoundedHalvesToEven)
{
    struct Case {
        const char* what;
        qint64 before;
        Value completed, totalHours;
        qint64 after;
        // The opposite of what addSchedule returns: false from it means that the hours are missing
        // and a message is due.
        bool messageOwed;
    } cases[] = {
        {"completed", 3, Value(true), Value(5), 8, false},
        {"not completed still counts", 3, Value(false), Value(5), 8, false},
        {"Completed empty adds nothing", 3, Value(), Value(5), 3, false},
        {"Completed empty, no hours: no message", 3, Value(), Value(), 3, false},
        {"no hours: nothing, and its message", 3, Value(true), Value(), 3, true},
        {"2.5 rounds to 2", 0, Value(true), Value(2.5), 2, false},
        {"3.5 rounds to 4", 0, Value(true), Value(3.5), 4, false},
        {"1 + 0.5 rounds to 2", 1, Value(true), Value(0.5), 2, false},
        {"2 + 0.5 rounds to 2", 2, Value(true), Value(0.5), 2, false},
        {"0.4 rounds down", 7, Value(false), Value(0.4), 7, false},
    };
    for (const Case& c : cases) {
        JurisdictionFigures j;
        // The starting total matters because the sum is rounded, not the addend: 1 + 0.5 = 1.5
        // becomes 2, and 2 + 0.5 = 2.5 becomes 2 as well.
        j.hours = c.before;
        EXPECT_EQ(j.addSchedule(c.completed, c.totalHours), !c.messageOwed) << c.what;
        EXPECT_EQ(j.hours, c.after) << c.what;
    }
    EXPECT_EQ(EmptyHoursMessage(42), u"Case ID 42 has empty total hours worked.");
}

TEST(SuccessRules, ClosedCasesFailOrComplete)
{
    JurisdictionFigures j;
    j.addClosedCase(Value(true));
    j.addClosedCase(Value(false));
    j.addClosedCase(Value()); // an empty Failure is a completion
    EXPECT_EQ(j.failed, 1);
    EXPECT_EQ(j.completed, 2);
    EXPECT_TRUE(j.active());
    EXPECT_FALSE(JurisdictionFigures().active());
    JurisdictionFigures hoursOnly;
    // Hours make a jurisdiction active even when no case is closed, so it can be reported with
    // both closed counts at zero.
    hoursOnly.hours = 3;
    EXPECT_TRUE(hoursOnly.active());
}

TEST(SuccessRules, TheThreshold)
{
    struct Case {
        const char* what;
        ThresholdKind kind;
        // The threshold as text. Its number is rounded halves to even before the comparison:
        // "12.5" becomes 12, so 12 of 100 qualifies, while "13.5" becomes 14, so 13 of 100 does
        // not.
        const char* text;
        qint64 cases, total;
        bool active;
        bool qualifies;
    } cases[] = {
        {"no threshold, active", ThresholdKind::None, "", 1, 10, true, true},
        {"no threshold, open cases only", ThresholdKind::None, "", 5, 10, false, false},
        {"75 percent against 50", ThresholdKind::MinimumPercent, "50", 3, 4, true, true},
        {"25 percent against 50", ThresholdKind::MinimumPercent, "50", 1, 4, true, false},
        {"100 percent", ThresholdKind::MinimumPercent, "100", 4, 4, true, true},
        {"0 percent", ThresholdKind::MinimumPercent, "0", 1, 1000, true, true},
        {"12.5 is compared as 12", ThresholdKind::MinimumPercent, "12.5", 12, 100, true, true},
        {"13.5 is compared as 14 (13)", ThresholdKind::MinimumPercent, "13.5", 13, 100, true, false},
        {"13.5 is compared as 14 (14)", ThresholdKind::MinimumPercent, "13.5", 14, 100, true, true},
        {"no case in the period", ThresholdKind::MinimumPercent, "0", 0, 0, true, false},
        {"inactive never", ThresholdKind::MinimumPercent, "0", 4, 4, false, false},
        {"at least 0 cases", ThresholdKind::MinimumNumber, "0", 0, 10, true, true},
        {"at least 3 cases (3)", ThresholdKind::MinimumNumber, "3", 3, 10, true, true},
        {"at least 3 cases (2)", ThresholdKind::MinimumNumber, "3", 2, 10, true, false},
        {"at least 2.5 cases is 2", ThresholdKind::MinimumNumber, "2.5", 2, 10, true, true},
    };
    for (const Case& c : cases) {
        JurisdictionFigures j;
        j.cases = c.cases;
        // One completed case makes the figures active, independently of the case count; that is
        // how "at least 0 cases" can pair an active jurisdiction with a count of 0.
        j.completed = c.active ? 1 : 0;
        // A total of 0 leaves no percentage to compare, so even "0" percent is not met. An
        // inactive jurisdiction fails although it has 4 of 4 cases.
        EXPECT_EQ(Qualifies(j, c.total, c.kind, QString::fromLatin1(c.text)), c.qualifies) << c.what;
    }
}

TEST(SuccessRules, TheAddressIsPackedUpwards)
{
    struct Case {
        const char* what;
        Value line1, line2, city, state, postal;
        // The expected lines for the workbook's columns K, L and M, filled from the top without
        // gaps: with no first line, "Suite 2" moves up and the city line follows it.
        const char* k;
        const char* l;
        const char* m;
    } cases[] = {
        {"all", Value("1 Court St"), Value("Suite 2"), Value("Xenia"), Value("OH"), Value("45385"), "1 Court St", "Suite 2",
         "Xenia OH 45385"},
        {"no first line", Value(""), Value("Suite 2"), Value("Xenia"), Value("OH"), Value("45385"), "Suite 2", "Xenia OH 45385",
         ""},
        {"no state keeps its blank", Value(), Value(), Value("Xenia"), Value(), Value("45385"), "Xenia  45385", "", ""},
        {"no city: no state or code", Value("1 Court St"), Value(), Value(), Value("OH"), Value("45385"), "1 Court St", "", ""},
        {"nothing", Value(), Value(), Value(""), Value(), Value(), "", "", ""},
    };
    for (const Case& c : cases) {
        JurisdictionFigures j;
        j.addressLine1 = c.line1;
        j.addressLine2 = c.line2;
        j.city = c.city;
        j.state = c.state;
        j.postalCode = c.postal;
        // An empty city drops the whole city line, state and code included. With a city the parts
        // are joined by single blanks even when the state is empty, hence the two blanks in "Xenia
        // 45385".
        const PackedAddress a = PackJurisdictionAddress(j);
        EXPECT_EQ(a.lines[0], QString::fromLatin1(c.k)) << c.what;
        EXPECT_EQ(a.lines[1], QString::fromLatin1(c.l)) << c.what;
        EXPECT_EQ(a.lines[2], QString::fromLatin1(c.m)) << c.what;
    }
}

TEST(SuccessRules, ThePeriodIsBoundAtMidnight)
{
    const QDate start(2026, 1, 1), end(2026, 1, 31);
    const PeriodCondition created = CaseDateCondition(CaseDateBasis::Creation, start, end);
    // The dates are placeholders, so the order of params has to follow the text: start first, end
    // second.
    EXPECT_EQ(created.sql, u"Cases.[Date Created] >= ? AND Cases.[Date Created] <= ?");
    ASSERT_EQ(created.params.size(), 2u);
    EXPECT_EQ(created.params[0].toDateTime(), QDateTime(start, QTime(0, 0)));
    // The end is bound at 00:00 of its day and compared with <=, so a case dated January 31 at
    // 10:00 is outside while one stored at midnight is inside.
    EXPECT_EQ(created.params[1].toDateTime(), QDateTime(end, QTime(0, 0)));
    // The completion basis also asks for a code above 0, so a completion date by itself does not
    // select a case.
    EXPECT_EQ(CaseDateCondition(CaseDateBasis::Completion, start, end).sql,
              u"Cases.[Date Completed] >= ? AND Cases.[Date Completed] <= ? AND Cases.[Completion Code] > 0");
    EXPECT_TRUE(CaseDateCondition(CaseDateBasis::Referral, start, end).sql.startsWith(u"Cases.[Date Referred] >= ?"));
    EXPECT_TRUE(CaseDateCondition(CaseDateBasis::Registration, start, end).sql.startsWith(u"Cases.[Registration Date] >= ?"));
}

} // namespace
