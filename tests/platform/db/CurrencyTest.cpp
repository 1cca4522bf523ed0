/*
 * Checks a fixed-point money value held as a 64-bit count of ten-thousandths, so 12 is 120000
 * units. Text and doubles go in through parse and fromDouble, and the results are compared as
 * whole units or as exact strings. Parsing rounds to four places and money text to cents, both
 * with halves going away from zero.
 */
#include "platform/db/Currency.h"

#include <gtest/gtest.h>

TEST(Currency, ParsesAndRoundsToFourPlaces)
{
    struct Case { const char* text; long long units; };
    // 0.00005 is half a unit and becomes 1, while 0.00004 is 0.4 of a unit and becomes 0.
    // Parentheses make the amount negative.
    const Case cases[] = {
        {"12", 120000}, {"-12.5", -125000}, {"1,234.5678", 12345678}, {"$12.00", 120000},
        {"(12.00)", -120000}, {"0.00005", 1}, {"-0.00005", -1}, {"0.00004", 0},
    };
    for (const auto& c : cases) {
        auto v = db::Currency::parse(QString::fromUtf8(c.text));
        ASSERT_TRUE(v.has_value()) << c.text;
        EXPECT_EQ(v->units(), c.units) << c.text;
    }
    EXPECT_FALSE(db::Currency::parse(QStringLiteral("")).has_value());
    EXPECT_FALSE(db::Currency::parse(QStringLiteral("abc")).has_value());
}

TEST(Currency, SumsExactly)
{
    db::Currency sum;
    // Each 0.1 is exactly 1000 units, so the sum is 100000000 units with no drift.
    for (int i = 0; i < 100000; ++i)
        sum += *db::Currency::parse(QStringLiteral("0.1"));
    EXPECT_EQ(sum.toString(), QStringLiteral("10000.00"));
    EXPECT_EQ(db::Currency::fromDouble(0.1 + 0.2).units(), 3000);
    EXPECT_EQ(db::Currency::fromUnits(-30000).toMoneyText(), QStringLiteral("-$3.00"));
    EXPECT_EQ(db::Currency::fromUnits(12345000).toMoneyText(), QStringLiteral("$1,234.50"));
}

TEST(Currency, MoneyTextIsRoundedToCentsHalfAwayAndGroupedByThousands)
{
    struct Case { long long units; const char* text; };
    // A cent is 100 units: 49 rounds to zero and 50 to one cent. -49 keeps its minus sign although
    // the amount shows as zero.
    const Case cases[] = {
        {0, "$0.00"}, {49, "$0.00"}, {50, "$0.01"}, {-49, "-$0.00"}, {-50, "-$0.01"},
        {999949, "$99.99"}, {999950, "$100.00"}, {9999999, "$1,000.00"}, {-12345000, "-$1,234.50"},
        {1234567890000, "$123,456,789.00"}, {10000000000000, "$1,000,000,000.00"},
        {INT64_MAX, "$922,337,203,685,477.58"}, {INT64_MIN, "-$922,337,203,685,477.58"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(db::Currency::fromUnits(c.units).toMoneyText(), QString::fromUtf8(c.text)) << c.units;
}

TEST(CurrencyRange, TheEndsOfTheRangeReadBackAndNothingChangesSign)
{
    EXPECT_EQ(db::Currency::parse(QStringLiteral("922337203685477.5807"))->units(), INT64_MAX);
    EXPECT_EQ(db::Currency::parse(QStringLiteral("-922337203685477.5808"))->units(), INT64_MIN);
    // One unit past INT64_MAX, which is refused rather than wrapped.
    EXPECT_FALSE(db::Currency::parse(QStringLiteral("922337203685477.5808")).has_value());
    EXPECT_FALSE(db::Currency::parse(QStringLiteral("99999999999999999999")).has_value());
    EXPECT_EQ(db::Currency::fromUnits(INT64_MAX).toString(), QStringLiteral("922337203685477.5807"));
    // 9.3e14 would need 9.3e18 units, so fromDouble stops at the end of the range where parse
    // gives no value.
    EXPECT_EQ(db::Currency::fromDouble(9.3e14).units(), INT64_MAX);
    EXPECT_EQ(db::Currency::fromDouble(1e300).units(), INT64_MAX);
    EXPECT_EQ(db::Currency::fromDouble(-1e300).units(), INT64_MIN);
    // The nearest double is 922337203685477.625, already past the last unit, so this too ends at
    // the limit.
    EXPECT_EQ(db::Currency::fromDouble(922337203685477.5807).units(), INT64_MAX);
}
