// The texts of posting that need no database: years, amounts, the log's
// file name, entry layouts and the hour arithmetic of the summaries.
#include "posting/EntryTexts.h"
#include "posting/HourTotals.h"
#include "posting/KeyLookups.h"
#include "posting/PostingLog.h"
#include "posting/PostingYears.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace posting;

namespace {

// The United States forms for the length of a test.
class UsLocale {
public:
    // saved_ is built before this body runs, and a default-constructed QLocale takes the default
    // of that moment, so it holds the earlier locale. The destructor puts it back even when a test
    // returns early.
    UsLocale() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~UsLocale() { QLocale::setDefault(saved_); }

private:
    QLocale saved_;
};

} // namespace

TEST(PostingTexts, YearBoxValues)
{
    // Digits are read from the start up to the first other character, so "20x5" gives 20. A letter
    // or a blank in front leaves nothing to read and gives 0, the same as an empty text.
    const struct {
        const char* text;
        int value;
    } cases[] = {{"2025", 2025}, {"", 0}, {"0015", 15}, {"20x5", 20}, {"x2025", 0}, {" 2025", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(YearValue(QString::fromLatin1(c.text)), c.value) << c.text;

    const PostingYears years = PostingYears::fromTexts(QStringLiteral("2015"), QStringLiteral("2025"));
    // Both ends of the range belong to it.
    EXPECT_TRUE(years.contains(2015));
    EXPECT_TRUE(years.contains(2025));
    EXPECT_FALSE(years.contains(2014));
    EXPECT_FALSE(years.contains(2026));
    // The second argument moves the end year on: 2025 + 3 = 2028 is still inside, 2029 is not.
    EXPECT_TRUE(years.contains(2028, 3));
    EXPECT_FALSE(years.contains(2029, 3));
    // an empty end year makes every year bad
    EXPECT_FALSE(PostingYears::fromTexts(QStringLiteral("2015"), QString()).contains(2020));
}

TEST(PostingTexts, Amounts)
{
    // The entry form always shows two decimals, drops a whole part of zero ("$.50"), puts the
    // minus before the dollar sign and rounds: 0.005 becomes "$.01" and 1234567.891 ends in ".89".
    // The plain form keeps the decimals as they are and has no grouping.
    const struct {
        double amount;
        const char* entry;   // "$##,###.#0"
        const char* plain;   // default text form
    } cases[] = {
        {1234.5, "$1,234.50", "1234.5"}, {0.5, "$.50", "0.5"},        {25, "$25.00", "25"},
        {0, "$.00", "0"},                {1234567.891, "$1,234,567.89", "1234567.891"},
        {-12.5, "-$12.50", "-12.5"},     {0.005, "$.01", "0.005"},
    };
    for (const auto& c : cases) {
        const db::Currency m = db::Currency::fromDouble(c.amount);
        EXPECT_EQ(EntryAmountText(m), QString::fromLatin1(c.entry)) << c.amount;
        EXPECT_EQ(PlainAmountText(m), QString::fromLatin1(c.plain)) << c.amount;
    }
}

TEST(PostingTexts, LogFileNames)
{
    // The date and time in the name are written in the default locale, so it has to be fixed
    // before the path is built.
    UsLocale us;
    // the blank before AM/PM is the locale's own (a narrow one in newer locale data)
    QString name = PostingLogPath(QStringLiteral("/data/"), QDateTime(QDate(2025, 3, 14), QTime(14, 5, 9)));
    // U+202F is the narrow no-break space; replacing it lets one expected text serve both kinds of
    // locale data.
    name.replace(QChar(0x202f), u' ');
    // The slashes of the date and the colons of the time appear as underscores, since a slash
    // would split the path.
    EXPECT_EQ(name, QStringLiteral("/data/Post Log 3_14_2025 2_05_09 PM.log"));
    // at midnight the time is left out
    EXPECT_EQ(PostingLogPath(QStringLiteral("/data/"), QDateTime(QDate(2025, 3, 14), QTime(0, 0))),
              QStringLiteral("/data/Post Log 3_14_2025.log"));
}

TEST(PostingTexts, EntryLayouts)
{
    UsLocale us;
    // The inner braces say whether the client row was found and give the first and last name; then
    // come the docket number and the closing date. A Null closing date reads as "Case Still Open".
    CaseFacts open{{true, "Ann", "O'Brien"}, "D-7", db::Value()};
    EXPECT_EQ(PaymentEntryText(QStringLiteral("Payment date of 3/14/2009 has a bad year."), open, db::Value(db::Currency::fromDouble(0.5)),
                               db::Value(QDateTime(QDate(2009, 3, 14), QTime(0, 0)))),
              QStringLiteral("Payment date of 3/14/2009 has a bad year.\r\n\r\nfor Client 'Ann O'Brien'\r\nDocket Number: D-7\r\n"
                             "for the amount of: $.50\r\nPaid on 3/14/2009\r\nCase Still Open"));

    // no client row, a Null docket, no amount, no date, a closed case
    CaseFacts closed{{false, db::Value(), db::Value()}, db::Value(), db::Value(QDateTime(QDate(2021, 6, 1), QTime(0, 0)))};
    // Each missing value gets wording of its own instead of an empty place, so the entry keeps all
    // its lines.
    EXPECT_EQ(RestitutionEntryText(QStringLiteral("Unknown Restitution date."), closed, db::Value(), db::Value()),
              QStringLiteral("Unknown Restitution date.\r\n\r\nUnknown Client Name\r\nBlank Docket Number\r\n"
                             "for an unspecified amount.\r\nNo Restitution Date\r\nCase Closed on 6/1/2021"));

    // a work schedule tells a missing client from one without a name
    CaseFacts missing{{false, db::Value(), db::Value()}, "D-9", db::Value()};
    // With no client row, the ID shown is the first of the two passed, 12.
    EXPECT_EQ(WorkScheduleEntryText(QStringLiteral("M"), missing, db::Value(12), db::Value(34), db::Value("Parks"), db::Value(4)),
              QStringLiteral("M\r\n\r\nUnknown Client ID 12\r\nDocket Number: D-9\r\nfor the Agency: Parks\r\nCase Still Open\r\n"
                             "Total of 4 hours completed on this entry."));
    CaseFacts unnamed{{true, db::Value(), "Lee"}, "D-9", db::Value()};
    // The row exists but lacks a first name, so the last name alone is not used and the second ID,
    // 34, is shown. Null hours drop the total line, yet the line break after the case line stays.
    EXPECT_EQ(WorkScheduleEntryText(QStringLiteral("M"), unnamed, db::Value(12), db::Value(34), db::Value(), db::Value()),
              QStringLiteral("M\r\n\r\nUnknown Client Name, Client ID 34\r\nDocket Number: D-9\r\nfor an unspecified agency.\r\n"
                             "Case Still Open\r\n"));
    EXPECT_EQ(ClientEntryText(QStringLiteral("M"), {true, "Ann", "Lee"}), QStringLiteral("M\r\n\r\nfor Client 'Ann Lee'\r\n"));
}

TEST(PostingTexts, HourTotalsCarryMinutes)
{
    // 3 h 40 and 2 h 30 make 6 h 10
    HourTotals t = HourTotals::firstSchedule(3, 40, true);
    // The minutes add up to 70, so 60 of them move into the hours, on both the assigned and the
    // completed side.
    t.addSchedule(2, 30, true);
    EXPECT_EQ(t.hoursAssigned, 6);
    EXPECT_EQ(t.minutesAssigned, 10);
    EXPECT_EQ(t.hoursCompleted, 6);
    EXPECT_EQ(t.minutesCompleted, 10);
    EXPECT_NEAR(t.timeAssigned(), 6.1667, 0.0001);

    // a new row keeps its assigned minutes as they come; the completed side carries
    const HourTotals first = HourTotals::firstSchedule(2, 90, true);
    EXPECT_EQ(first.hoursAssigned, 2);
    EXPECT_EQ(first.minutesAssigned, 90);
    EXPECT_EQ(first.hoursCompleted, 3);
    EXPECT_EQ(first.minutesCompleted, 30);
    // The decimal time is right without the carry: 2 + 90/60 = 3.5.
    EXPECT_DOUBLE_EQ(first.timeAssigned(), 3.5);
}

TEST(PostingTexts, KeysFoldAsTheDatabaseCompares)
{
    const QDateTime d(QDate(2020, 3, 14), QTime(0, 0));
    // Type and user differ only in case, so the folded keys must be equal, or one day's receipts
    // would be split over two keys.
    EXPECT_EQ(DailyReceiptKey::forPayment(db::Value(d), "a", "ann").folded(),
              DailyReceiptKey::forPayment(db::Value(d), "A", "ANN").folded());
    // A Null type and an empty one must stay different keys.
    EXPECT_NE(DailyReceiptKey::forPayment(db::Value(d), db::Value(), "ANN").folded(),
              DailyReceiptKey::forPayment(db::Value(d), "", "ANN").folded());
    // A Null user and an empty one both become "Unknown" and so share a key.
    EXPECT_EQ(DailyReceiptKey::forPayment(db::Value(d), "A", db::Value()).user, QStringLiteral("Unknown"));
    EXPECT_EQ(DailyReceiptKey::forPayment(db::Value(d), "A", "").user, QStringLiteral("Unknown"));
    // A Null type yields no folded key at all, so such a schedule can't be matched to a known
    // summary row.
    EXPECT_FALSE((AgencyHoursKey{1, db::Value(), 2020}.folded()));
    EXPECT_EQ((AgencyHoursKey{1, "b", 2020}.folded()), (AgencyHoursKey{1, "B", 2020}.folded()));
}
