// The jurisdiction success analysis read from the database, on both engines:
// which cases count, how codes and schedules add up, the period's ends, and
// the message of a schedule without hours.
#include "StatisticsTest.h"

#include "statistics/SuccessAnalysis.h"

#include "support/QtPrinters.h"

namespace {

using namespace statistics;
using db::Value;

// Runs AnalyseJurisdictions against case, schedule and jurisdiction rows that a test has just
// inserted, and checks the figures that come back. A test fills the tables through the fixture's
// helpers, then calls analyse(), which reads them over a connection of its own, and picks one
// office's figures with named(). Rows must be in place before analyse() runs, since later inserts
// do not reach a result already returned. Schedules without hours come back separately, as case
// ids in the order their messages were raised.
class SuccessAnalysisTest : public stattest::StatisticsTest {
protected:
    SuccessAnalysis analyse(CaseDateBasis basis, const QDate& start, const QDate& end, std::vector<qint64>* emptyHours = nullptr)
    {
        db::Connection c;
        c.Open(connectionString());
        AnalysisProgress progress;
        // The pointer is copied into the callback, and a null one drops the ids, so a test that
        // does not look at messages can leave the argument out.
        progress.emptyHours = [emptyHours](qint64 caseId) {
            if (emptyHours)
                emptyHours->push_back(caseId);
        };
        return AnalyseJurisdictions(c, CaseDateCondition(basis, start, end), progress);
    }
    // The reference points into the analysis passed in, so that object has to outlive it. A
    // temporary will do only if the figure is read within the same full expression.
    static const JurisdictionFigures& named(const SuccessAnalysis& a, const char* name)
    {
        for (const JurisdictionFigures& j : a.jurisdictions)
            if (j.officeName.toString() == QString::fromLatin1(name))
                return j;
        // ADD_FAILURE does not stop the test, so the caller still needs something to read; being
        // static, this default object stays valid after the return.
        static JurisdictionFigures none;
        ADD_FAILURE() << name << " not read";
        return none;
    }
};
INSTANTIATE_ENGINE_TESTS(SuccessAnalysisTest);

const QDate kJan1(2026, 1, 1), kJan31(2026, 1, 31);

TEST_P(SuccessAnalysisTest, CasesCodesAndHoursOfOneJurisdiction)
{
    completionCodes();
    const qint64 a = jurisdiction("Adams Court");
    const qint64 open = caseOf(a, QDate(2026, 1, 5));
    caseOf(a, QDate(2026, 1, 6), Value(1), QDate(2026, 1, 20)); // completed
    caseOf(a, QDate(2026, 1, 7), Value(2), QDate(2026, 1, 20)); // failed
    caseOf(a, QDate(2026, 1, 8), Value(99), QDate(2026, 1, 20)); // a code without a row: in neither
    caseOf(a, QDate(2026, 1, 9), Value(0)); // code 0: open
    caseOf(a, QDate(2026, 2, 1), Value(1), QDate(2026, 2, 2)); // outside the period
    schedule(open, Value(4));
    schedule(open, Value(3), Value(false)); // not completed: still counted
    // The 7 hours expected below are 4 + 3; this schedule without hours adds nothing and only
    // raises a message.
    const qint64 emptyA = schedule(open, Value());
    const qint64 late = caseOf(a, QDate(2026, 1, 10));
    schedule(late, Value());
    schedule(late, Value());
    Q_UNUSED(emptyA);

    std::vector<qint64> messages;
    const SuccessAnalysis s = analyse(CaseDateBasis::Creation, kJan1, kJan31, &messages);
    const JurisdictionFigures& j = named(s, "Adams Court");
    // Six of the seven cases fall in January. Four of them are neither failed nor completed: the
    // two without a code, code 0 and code 99.
    EXPECT_EQ(j.cases, 6) << "open cases count";
    EXPECT_EQ(j.failed, 1);
    EXPECT_EQ(j.completed, 1);
    EXPECT_EQ(j.hours, 7);
    EXPECT_EQ(s.totalCases, 6);
    EXPECT_EQ(messages, (std::vector<qint64>{open, late, late})) << "one message per schedule, in case order";
}

TEST_P(SuccessAnalysisTest, HoursThatAreNoWholeNumberRoundScheduleBySchedule)
{
    if (!isSqlite())
        GTEST_SKIP() << "the server's Total Hours holds whole hours only";
    const qint64 a = jurisdiction("Adams Court");
    const qint64 first = caseOf(a, QDate(2026, 1, 5));
    const qint64 second = caseOf(a, QDate(2026, 1, 6));
    const qint64 third = caseOf(a, QDate(2026, 1, 7));
    schedule(first, Value(0.5));  // 0.5 rounds to 0
    schedule(second, Value(1));   // 1
    schedule(third, Value(2.5));  // 3.5 rounds to 4
    schedule(third, Value());     // its message
    schedule(third, Value(0.5));  // 4.5 rounds to 4
    std::vector<qint64> messages;
    const SuccessAnalysis s = analyse(CaseDateBasis::Creation, kJan1, kJan31, &messages);
    // Rounding each schedule by itself would give 0 + 1 + 2 + 0 = 3, so the 4 shows that the
    // running total is what gets rounded, across cases too.
    EXPECT_EQ(named(s, "Adams Court").hours, 4) << "a plain sum would give 4.5";
    EXPECT_EQ(messages, std::vector<qint64>{third});
}

TEST_P(SuccessAnalysisTest, TheTotalCountsCasesOfJurisdictionsOnFile)
{
    // Brown is inserted before Adams, so insertion order and name order differ and the check on
    // the first entry means something.
    const qint64 b = jurisdiction("Brown Court");
    const qint64 a = jurisdiction("Adams Court");
    caseOf(a, QDate(2026, 1, 5));
    caseOf(b, QDate(2026, 1, 5));
    caseOf(b, QDate(2026, 1, 6));
    caseOf(777, QDate(2026, 1, 5)); // referred by no jurisdiction on file
    caseOf(0, QDate(2026, 1, 5));
    const SuccessAnalysis s = analyse(CaseDateBasis::Creation, kJan1, kJan31);
    ASSERT_EQ(s.jurisdictions.size(), 2u);
    EXPECT_EQ(s.jurisdictions[0].officeName.toString(), u"Adams Court") << "in Sort Name order";
    EXPECT_EQ(s.jurisdictions[1].cases, 2);
    EXPECT_EQ(s.totalCases, 3);
}

// A jurisdiction without a sort name comes first on either engine, as the
// system sorts Nulls.
TEST_P(SuccessAnalysisTest, AJurisdictionWithoutASortNameComesFirst)
{
    jurisdiction("Adams Court");
    // Inserted directly, with an Office Name alone. By that name Zeta would come last, so its
    // first place can only come from the empty sort name.
    insert("Jurisdictions", {{"Office Name", Value("Zeta Court")}});
    const SuccessAnalysis s = analyse(CaseDateBasis::Creation, kJan1, kJan31);
    ASSERT_EQ(s.jurisdictions.size(), 2u);
    EXPECT_EQ(s.jurisdictions[0].officeName.toString(), u"Zeta Court");
    EXPECT_EQ(s.jurisdictions[1].officeName.toString(), u"Adams Court");
}

TEST_P(SuccessAnalysisTest, ThePeriodEndsAtMidnightOfTheEndDate)
{
    completionCodes();
    const qint64 a = jurisdiction("Adams Court");
    const QDate end(2026, 1, 31);
    // completed at midnight of the end date: in; later that day: out
    insert("Cases", {{"Referred By", Value(a)}, {"Completion Code", Value(1)}, {"Date Completed", Value(end.startOfDay())}});
    insert("Cases",
           {{"Referred By", Value(a)}, {"Completion Code", Value(2)}, {"Date Completed", Value(QDateTime(end, QTime(10, 0)))}});
    // a completion date without a code is no closed case
    insert("Cases", {{"Referred By", Value(a)}, {"Completion Code", Value(0)}, {"Date Completed", Value(end.startOfDay())}});
    insert("Cases", {{"Referred By", Value(a)}, {"Completion Code", Value(1)}, {"Date Completed", Value(kJan1.startOfDay())}});
    const SuccessAnalysis s = analyse(CaseDateBasis::Completion, kJan1, end);
    const JurisdictionFigures& j = named(s, "Adams Court");
    // Of the four rows, the midnight ones of January 1 and 31 with code 1 remain. The 10:00 row is
    // the only one with code 2, so failed stays 0.
    EXPECT_EQ(j.cases, 2);
    EXPECT_EQ(j.completed, 2);
    EXPECT_EQ(j.failed, 0);
    // the same day as start and end
    EXPECT_EQ(named(analyse(CaseDateBasis::Completion, end, end), "Adams Court").cases, 1);
}

TEST_P(SuccessAnalysisTest, EachBasisSelectsByItsDate)
{
    const qint64 a = jurisdiction("Adams Court");
    insert("Cases", {{"Referred By", Value(a)}, {"Date Referred", Value(QDate(2026, 1, 3))}});
    insert("Cases", {{"Referred By", Value(a)}, {"Registration Date", Value(QDate(2026, 1, 3))}});
    insert("Cases", {{"Referred By", Value(a)}, {"Registration Date", Value(QDate(2026, 1, 4))}});
    // One row has a Date Referred and two have a Registration Date. None gives a Date Created, and
    // an empty date satisfies no range comparison, so Creation finds nothing.
    EXPECT_EQ(analyse(CaseDateBasis::Referral, kJan1, kJan31).totalCases, 1);
    EXPECT_EQ(analyse(CaseDateBasis::Registration, kJan1, kJan31).totalCases, 2);
    EXPECT_EQ(analyse(CaseDateBasis::Creation, kJan1, kJan31).totalCases, 0);
}

} // namespace
