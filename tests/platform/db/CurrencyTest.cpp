#include "platform/db/Currency.h"

#include <gtest/gtest.h>

TEST(Currency, ParsesAndRoundsToFourPlaces)
{
    struct Case { const char* text; long long units; };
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
    for (int i = 0; i < 100000; ++i)
        sum += *db::Currency::parse(QStringLiteral("0.1"));
    EXPECT_EQ(sum.toString(), QStringLiteral("10000.00"));
    EXPECT_EQ(db::Currency::fromDouble(0.1 + 0.2).units(), 3000);
    EXPECT_EQ(db::Currency::fromUnits(-30000).toMoneyText(), QStringLiteral("-$3.00"));
    EXPECT_EQ(db::Currency::fromUnits(12345000).toMoneyText(), QStringLiteral("$1,234.50"));
}

TEST(CurrencyRange, TheEndsOfTheRangeReadBackAndNothingChangesSign)
{
    EXPECT_EQ(db::Currency::parse(QStringLiteral("922337203685477.5807"))->units(), INT64_MAX);
    EXPECT_EQ(db::Currency::parse(QStringLiteral("-922337203685477.5808"))->units(), INT64_MIN);
    EXPECT_FALSE(db::Currency::parse(QStringLiteral("922337203685477.5808")).has_value());
    EXPECT_FALSE(db::Currency::parse(QStringLiteral("99999999999999999999")).has_value());
    EXPECT_EQ(db::Currency::fromUnits(INT64_MAX).toString(), QStringLiteral("922337203685477.5807"));
    EXPECT_EQ(db::Currency::fromDouble(9.3e14).units(), INT64_MAX);
    EXPECT_EQ(db::Currency::fromDouble(1e300).units(), INT64_MAX);
    EXPECT_EQ(db::Currency::fromDouble(-1e300).units(), INT64_MIN);
    EXPECT_EQ(db::Currency::fromDouble(922337203685477.5807).units(), INT64_MAX);
}
