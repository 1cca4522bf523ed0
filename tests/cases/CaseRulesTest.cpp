// The rules of the case window that need no database: hours, balances as the
// totals move, the field checks and their order, the rebuilds a save makes.
#include "cases/CaseBalances.h"
#include "cases/CaseClient.h"
#include "cases/CaseHours.h"
#include "cases/CaseValidation.h"

#include "support/ScriptedBoxes.h"
#include "platform/ui/MsgBox.h"

#include <gtest/gtest.h>

namespace {

using cases::CaseEntry;
using cases::CaseField;

// Dereferences the parse result unchecked, so it is only for literals known to be valid amounts.
db::Currency cur(const char* amount) { return *db::Currency::parse(QString::fromUtf8(amount)); }

// Minutes become hundredths of an hour, rounded to two places: 3 / 60 is 0.05, 5 / 60 is 0.083 and
// shows as .08, 59 / 60 is 0.983 and shows as .98. Two decimals are shown even for whole hours.
TEST(CaseHours, HundredthsOfAnHour)
{
    const struct {
        int h, m;
        const char* text;
    } rows[] = {{2, 3, "2.05"}, {2, 5, "2.08"}, {2, 30, "2.50"}, {5, 0, "5.00"}, {0, 59, "0.98"}, {12, 30, "12.50"}};
    for (const auto& r : rows)
        EXPECT_EQ(cases::HoursText(r.h, r.m), QString::fromLatin1(r.text)) << r.h << ":" << r.m;
}

// The arguments are the hours assigned, then hours and minutes completed, then hours and minutes
// scheduled. What is left is 40 - 12.50 - 8.00 = 19.50. A part that is zero is left out of the
// text, while the hours left are shown even at zero or below.
TEST(CaseHours, Summary)
{
    EXPECT_EQ(cases::HoursSummaryText(40, 12, 30, 8, 0), "Completed Hrs: 12.50  Scheduled Hrs: 8.00  Hrs Left: 19.50");
    EXPECT_EQ(cases::HoursSummaryText(40, 0, 0, 0, 0), "Hrs Left: 40.00") << "no schedules";
    EXPECT_EQ(cases::HoursSummaryText(10, 0, 0, 2, 3), "Scheduled Hrs: 2.05  Hrs Left: 7.95");
    EXPECT_EQ(cases::HoursSummaryText(10, 12, 0, 1, 0), "Completed Hrs: 12.00  Scheduled Hrs: 1.00  Hrs Left: -3.00")
        << "more worked than assigned";
    // 40 and 20 minutes round to 0.67 and 0.33, which still add up to the one hour assigned, so no
    // stray hundredth is left over.
    EXPECT_EQ(cases::HoursSummaryText(1, 0, 40, 0, 20), "Completed Hrs: 0.67  Scheduled Hrs: 0.33  Hrs Left: 0.00");
}

// The balance should be the total less what was paid: 100 - 25 = 75. A stored 75 agrees and stays
// unadjusted, while a stored 100 is replaced. Without a total or without the payments there is
// nothing to compute from, so the stored balance is returned as it is and not flagged.
TEST(CaseBalances, LoadCheck)
{
    const db::Value null;
    const struct {
        db::Value total, stored;
        std::optional<db::Currency> paid;
        bool adjusted;
        const char* balance;
        const char* why;
    } rows[] = {
        {db::Value(cur("100")), db::Value(cur("75")), cur("25"), false, "75", "as recorded: no message"},
        {db::Value(cur("100")), db::Value(cur("100")), cur("25"), true, "75", "a payment made elsewhere"},
        {db::Value(cur("50")), null, cur("0"), true, "50", "a Null balance counts as 0"},
        {db::Value(cur("0")), null, cur("0"), false, "0", "nothing owed, nothing paid"},
        {null, db::Value(cur("30")), cur("10"), false, "30", "a Null total leaves the balance"},
        {db::Value(cur("100")), db::Value(cur("90")), std::nullopt, false, "90", "payments not read"},
        {db::Value(cur("10")), db::Value(cur("10")), cur("12.5"), true, "-2.5", "overpaid"},
    };
    for (const auto& r : rows) {
        const auto check = cases::CheckBalance(r.total, r.stored, r.paid);
        EXPECT_EQ(check.adjusted, r.adjusted) << r.why;
        EXPECT_EQ(check.balance, cur(r.balance)) << r.why;
    }
    // The kind picks the opening words; both amounts are shown with a dollar sign, two decimals
    // and a comma at the thousands, so 1234.5 reads $1,234.50.
    EXPECT_EQ(cases::BalanceAdjustedMessage(cases::BalanceKind::Fee, cur("100"), cur("75")),
              "Balance due has been adjusted from $100.00 to $75.00");
    EXPECT_EQ(cases::BalanceAdjustedMessage(cases::BalanceKind::Restitution, cur("0"), cur("1234.5")),
              "Restitution due has been adjusted from $0.00 to $1,234.50");
}

// The balance moves by as much as the total does: from 100 to 150 is 50 more, so 40 becomes 90. An
// emptied total counts as 0 and is shown as 0.00, giving 40 - 100 = -60. Other accepted text is
// shown as typed, so "100" gains no decimals.
TEST(CaseBalances, TotalShifts)
{
    const struct {
        const char* text;
        const char* lastTotal;
        const char* lastBalance;
        bool taken;
        const char* shownTotal;
        const char* balance;
    } rows[] = {
        {"150.00", "100", "40", true, "150.00", "90"},
        {"100", "150", "90", true, "100", "40"},
        {"100.00", "100", "40", true, "100.00", "40"},
        {"", "100", "40", true, "0.00", "-60"},
        {"1.2.3", "100", "40", false, "", ""},
    };
    for (const auto& r : rows) {
        const auto shift = cases::ShiftBalance(QString::fromLatin1(r.text), cur(r.lastTotal), cur(r.lastBalance));
        // An ASSERT, since the lines below read the shift. A text that is no number gives no shift
        // at all, and its row ends at the continue.
        ASSERT_EQ(shift.has_value(), r.taken) << r.text;
        if (!shift)
            continue;
        EXPECT_EQ(shift->totalText, QString::fromLatin1(r.shownTotal)) << r.text;
        EXPECT_EQ(shift->balance, cur(r.balance)) << r.text;
    }
}

// The least entry that passes. The type and both totals are needed, as an empty one is refused;
// the dates and whole numbers may stay empty. Each refusal below therefore comes from its own
// change.
CaseEntry validEntry()
{
    CaseEntry e;
    e.caseType = QStringLiteral("A");
    e.totalFee = QStringLiteral("0.00");
    e.totalRestitution = QStringLiteral("0.00");
    return e;
}

TEST(CaseValidation, AValidCaseAndEmptyNumbers)
{
    // No answer is scripted, because a valid case shows no box.
    ScriptedBoxes boxes;
    CaseEntry e = validEntry();
    EXPECT_TRUE(cases::ValidateCase(e).ok);
    // The check takes the entry by reference and writes to it: an empty number comes back as "0".
    EXPECT_EQ(e.hoursAssigned, "0");
    EXPECT_EQ(e.jailTime, "0");
}

// Rows that break two fields at once fix the order of the checks: the type before the hours, the
// records check date and the hours before the jail time, the fee before the restitution. Two equal
// dates are refused as well, so the referral must be strictly earlier.
TEST(CaseValidation, RefusalsInOrder)
{
    const struct {
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*change)(CaseEntry&);
        CaseField focus;
        const char* message;
    } rows[] = {
        {[](CaseEntry& e) { e.caseType.clear(); e.hoursAssigned = QStringLiteral("x"); }, CaseField::None, "You must specify a case type."},
        {[](CaseEntry& e) { e.recordsCheckDate = QStringLiteral("13/45/2020"); e.jailTime = QStringLiteral("x"); }, CaseField::RecordsCheckDate,
         "That is not a valid date."},
        {[](CaseEntry& e) { e.hoursAssigned = QStringLiteral("1.5"); e.jailTime = QStringLiteral("x"); }, CaseField::HoursAssigned,
         "Hours assigned must be in whole numbers."},
        {[](CaseEntry& e) { e.jailTime = QStringLiteral("3d"); }, CaseField::JailTime, "Jail Time must be in whole numbers."},
        {[](CaseEntry& e) { e.dateReferred = QStringLiteral("1/2/1700"); }, CaseField::DateReferred, "Year cannot be less than 1800."},
        {[](CaseEntry& e) { e.registrationDate = QStringLiteral("soon"); }, CaseField::RegistrationDate, "That is not a valid date."},
        {[](CaseEntry& e) { e.dateReferred = QStringLiteral("3/1/2024"); e.assignedCompletion = QStringLiteral("3/1/2024"); },
         CaseField::DateReferred, "The referral date must proceed the completion date"},
        {[](CaseEntry& e) { e.dateReferred = QStringLiteral("3/2/2024"); e.continuanceDate = QStringLiteral("3/1/2024"); },
         CaseField::DateReferred, "The referral date must proceed the continuance date"},
        {[](CaseEntry& e) { e.nextVisitDate = QStringLiteral("31/31/2024"); }, CaseField::NextVisitDate, "That is not a valid date."},
        {[](CaseEntry& e) { e.totalFee = QStringLiteral("1.2.3"); e.totalRestitution = QStringLiteral("x"); }, CaseField::TotalFee,
         "The Total Fee is not numeric. Please check."},
        {[](CaseEntry& e) { e.totalRestitution = QString(); }, CaseField::TotalRestitution, "The Total Restitution is not numeric. Please check."},
        {[](CaseEntry& e) { e.dateReferred = QStringLiteral("3/1/2024"); e.dateCompleted = QStringLiteral("3/1/2024"); }, CaseField::DateReferred,
         "The referral date must proceed the actual completion date"},
    };
    for (const auto& r : rows) {
        ScriptedBoxes boxes;
        // One box per row, even where two fields are wrong: the check stops at its first refusal.
        boxes.answer(ui::vbOK, r.message);
        CaseEntry e = validEntry();
        r.change(e);
        const auto check = cases::ValidateCase(e);
        EXPECT_FALSE(check.ok) << r.message;
        // The focus names the field to go back to. For a pair of dates in the wrong order that is
        // the referral date, not the later one; a missing case type gives None.
        EXPECT_EQ(check.focus, r.focus) << r.message;
    }
}

TEST(CaseValidation, TheReferralDateComesFirst)
{
    ScriptedBoxes boxes;
    CaseEntry e = validEntry();
    e.dateReferred = QStringLiteral("3/1/2024");
    e.assignedCompletion = QStringLiteral("3/2/2024");
    e.continuanceDate = QStringLiteral("4/1/2024");
    e.dateCompleted = QStringLiteral("3/2/2024");
    EXPECT_TRUE(cases::ValidateCase(e).ok) << "one day earlier passes";
    e.dateReferred.clear();
    // The completion date now lies years before the continuance date and still passes, since the
    // dates are compared with the referral date and not with one another.
    e.dateCompleted = QStringLiteral("1/1/2000");
    EXPECT_TRUE(cases::ValidateCase(e).ok) << "no referral date: no order";
}

// The arguments are the client before and after, then the charge before and after. A changed
// charge rebuilds the one client, while a changed client rebuilds both, old one first, whatever
// the charge. A 0 means none, so a case that had no client before rebuilds only the new one.
TEST(CaseClient, RebuildsAfterASave)
{
    using V = std::vector<int>;
    EXPECT_EQ(cases::ClientsToRebuild(5, 5, 3, 3), V{}) << "nothing changed";
    EXPECT_EQ(cases::ClientsToRebuild(5, 5, 3, 4), V{5}) << "another charge";
    EXPECT_EQ(cases::ClientsToRebuild(5, 5, 3, 0), V{5}) << "the charge cleared";
    // The parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(cases::ClientsToRebuild(5, 6, 3, 3), (V{5, 6})) << "moved: the old and the new client";
    EXPECT_EQ(cases::ClientsToRebuild(5, 6, 3, 4), (V{5, 6}));
    EXPECT_EQ(cases::ClientsToRebuild(0, 6, 0, 0), V{6});
}

} // namespace
