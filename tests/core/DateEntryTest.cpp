/*
 * Checks how typed dates are read, validated and written under different regional settings.
 * ParseDateEntry turns text into a date or nothing; ValidateDateEntry adds the rules for required
 * entries and the earliest year, and tells the user what is wrong. The results depend on Qt's
 * default locale, which is shared by the whole process, so the fixture sets it before a test and
 * puts it back afterwards. Further tests compare reading inside a read-once scope with reading
 * outside it, and read written dates back.
 */
#include "core/DateEntry.h"
#include "core/GeneralDate.h"

#include "support/ScriptedBoxes.h"

#include "platform/ui/MsgBox.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

namespace {

// Dates are read as the regional settings write them; each test sets them.
class DateEntryTest : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(saved_); }
    // Default-constructed, so it takes the locale in force when the fixture is made, which is
    // before SetUp changes it.
    const QLocale saved_;
};

TEST_F(DateEntryTest, ReadsTheFormsPeopleType)
{
    const struct {
        const char* typed;
        QDate date;
    } cases[] = {
        {"12/31/2025", QDate(2025, 12, 31)}, {"1/2/2025", QDate(2025, 1, 2)},
        {"01-02-2025", QDate(2025, 1, 2)},   {"2025-01-31", QDate(2025, 1, 31)},
        {"1/2/25", QDate(2025, 1, 2)},       {"1/2/29", QDate(2029, 1, 2)},
        {"1/2/30", QDate(1930, 1, 2)},       {" 3/4/1999 ", QDate(1999, 3, 4)},
        {"Dec 31, 1799", QDate(1799, 12, 31)}, {"31 December 2024", QDate(2024, 12, 31)},
        {"2/29/2024", QDate(2024, 2, 29)},
    };
    // Two-digit years turn at 30: 29 is read as 2029 and 30 as 1930. The year 1799 is read like
    // any other, since the lower limit belongs to ValidateDateEntry.
    for (const auto& c : cases) {
        const auto d = core::ParseDateEntry(QString::fromUtf8(c.typed));
        ASSERT_TRUE(d.has_value()) << c.typed;
        EXPECT_EQ(*d, c.date) << c.typed;
    }
    // In the US order "13/1/2024" has no month 13 and is not turned round into 13 January. A
    // missing year, a fourth part and mixed separators are refused as well.
    for (const char* notADate : {"", "   ", "hello", "2/30/2024", "13/1/2024", "1/2", "1/2/3/4", "1/2-2024", "12345"})
        EXPECT_FALSE(core::ParseDateEntry(QString::fromUtf8(notADate)).has_value()) << notADate;
}

// Inside an OK's scope a text is read once; what it answers is what it
// answers outside, for every form and for what is no date, read again or
// in another locale, in nested scopes and after them.
TEST_F(DateEntryTest, ReadOnceAnswersAsReadingEachTime)
{
    const char* const texts[] = {"12/31/2025", "31.12.2025", "Dec 31, 1799", "31 December 2024", "2025-01-31",
                                 "1/2/25",     "hello",      "2/30/2024",    "",                 "   "};
    const QLocale locales[] = {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany),
                               QLocale::c()};
    // Reads the ten texts under each of the three locales, thirty answers in a fixed order, so
    // that whole passes can be compared. It leaves the C locale as the default.
    const auto eachTime = [&] {
        std::vector<std::optional<QDate>> read;
        for (const QLocale& locale : locales) {
            QLocale::setDefault(locale);
            for (const char* t : texts)
                read.push_back(core::ParseDateEntry(QString::fromUtf8(t)));
        }
        return read;
    };
    // Taken before any scope exists, so these are the plain answers that the others are measured
    // against.
    const std::vector<std::optional<QDate>> expected = eachTime();
    ASSERT_EQ(expected.front(), QDate(2025, 12, 31));
    // Index 10 + 1 = 11 is the second text under the second locale, "31.12.2025" read as German.
    ASSERT_EQ(expected[size_t(std::size(texts)) + 1], QDate(2025, 12, 31)); // German order
    {
        const core::DateEntriesReadOnce once;
        // The locale changes within the scope, so a remembered answer must hold for its own locale
        // only: "12/31/2025" is a date in the US order and none in the German one.
        EXPECT_EQ(eachTime(), expected);
        EXPECT_EQ(eachTime(), expected); // answered from what was read
        {
            const core::DateEntriesReadOnce nested;
            EXPECT_EQ(eachTime(), expected);
        }
        // The end of the inner scope must not disturb the outer one, which is still open here.
        EXPECT_EQ(eachTime(), expected);
    }
    EXPECT_EQ(eachTime(), expected);
    // a date the OK's boxes show: the system's own short text, read back
    QLocale::setDefault(QLocale::c());
    const core::DateEntriesReadOnce once;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(core::ParseDateEntry(core::ShortDateText(QDate(2026, 3, 11))), QDate(2026, 3, 11));
}

TEST_F(DateEntryTest, FollowsTheLocalesOrderOfDayAndMonth)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(core::ParseDateEntry(QStringLiteral("31.12.2025")), QDate(2025, 12, 31));
    // Day first: 1 February, where the US order would make it 2 January.
    EXPECT_EQ(core::ParseDateEntry(QStringLiteral("1.2.2025")), QDate(2025, 2, 1));
    EXPECT_FALSE(core::ParseDateEntry(QStringLiteral("12/31/2025")).has_value());
}

TEST_F(DateEntryTest, AcceptsDatesFrom1800AndAnEmptyOptionalEntry)
{
    // No answer is scripted, and the last check makes sure that none was needed.
    ScriptedBoxes boxes; // no box may appear
    EXPECT_TRUE(core::ValidateDateEntry(QString(), false));
    EXPECT_TRUE(core::ValidateDateEntry(QStringLiteral("1/1/1800"), true));
    EXPECT_TRUE(core::ValidateDateEntry(QStringLiteral("6/15/2024"), false));
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(DateEntryTest, RefusesWithTheMessageOfEachFault)
{
    const struct {
        const char* typed;
        bool required;
        const char* message;
        int icon;
    } cases[] = {
        {"", true, "A date is required for this field.", ui::vbCritical},
        {"12/31/1799", false, "Year cannot be less than 1800. Please try again.", ui::vbExclamation},
        {"Dec 31, 1799", true, "Year cannot be less than 1800. Please try again.", ui::vbExclamation},
        {"next tuesday", false, "That is not a valid date. Please try again.", ui::vbExclamation},
        {"   ", true, "That is not a valid date. Please try again.", ui::vbExclamation},
    };
    // Three blanks are not an empty entry: even when required they get the message for an invalid
    // date, not the one for a missing date. "Dec 31, 1799" can be read, so it is refused for its
    // year.
    for (const auto& c : cases) {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK);
        EXPECT_FALSE(core::ValidateDateEntry(QString::fromUtf8(c.typed), c.required)) << c.typed;
        ASSERT_EQ(boxes.shown().size(), 1u) << c.typed;
        EXPECT_EQ(boxes.shown()[0].prompt, QString::fromUtf8(c.message)) << c.typed;
        EXPECT_EQ(boxes.shown()[0].style, ui::vbOKOnly | c.icon) << c.typed;
        EXPECT_EQ(boxes.shown()[0].title, ui::programTitle());
    }
}

// What the system writes, it reads back: short dates always carry the
// century, in the locale's own order.
TEST_F(DateEntryTest, ShortDatesHaveFourDigitYearsAndReadBack)
{
    // Day and month differ and both are below 13, so a mix-up of their order would still give a
    // date, but the wrong one, and show up when read back.
    const QDate day(2031, 2, 3);
    const struct {
        QLocale locale;
        const char* text;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "2/3/2031"},
        {QLocale(QLocale::German, QLocale::Germany), "03.02.2031"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "03/02/2031"},
    };
    for (const auto& c : cases) {
        QLocale::setDefault(c.locale);
        EXPECT_EQ(core::ShortDateText(day), QString::fromLatin1(c.text)) << c.text;
        EXPECT_EQ(core::ParseDateEntry(core::ShortDateText(day)), day) << c.text;
        // The general text has the date, a space, then the time; the part before the first space
        // must read back as the same day.
        EXPECT_EQ(core::ParseDateEntry(core::GeneralDateText(QDateTime(day, QTime(14, 5, 6))).section(u' ', 0, 0)), day);
    }
    EXPECT_EQ(core::ShortDateText(QDate()), QString());
}

} // namespace
