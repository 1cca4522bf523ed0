/*
 * Checks how typed text becomes a date and time, and when a moment counts as past. Expected values
 * are compared to the second, and text that makes no valid date and time must give no value. The
 * parsing tests run under a fixed US locale, so the results don't depend on the machine.
 */
#include "core/GeneralDate.h"
#include "mainwindow/DateTimeText.h"
#include "mainwindow/RebuildSchedule.h"

#include <QLocale>
#include <gtest/gtest.h>

using mainwindow::ParseDateTimeEntry;

namespace {
// Member initialisation runs before the constructor's body, so saved holds the former default
// locale, which the destructor puts back.
struct UsLocale {
    UsLocale() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~UsLocale() { QLocale::setDefault(saved); }
    const QLocale saved;
};
} // namespace

TEST(DateTimeText, ReadsTypedDatesAndTimes)
{
    UsLocale us;
    const QDate d(2026, 12, 13);
    struct Case {
        const char* text;
        QDateTime expected; // invalid: no date and time
    };
    // A time alone falls on 30 December 1899, the year 26 reads as 2026, and 13:00 PM is refused
    // instead of being taken as 13:00.
    const Case cases[] = {
        {"12/13/2026", QDateTime(d, QTime(0, 0))},
        {"12/13/2026 5:07 PM", QDateTime(d, QTime(17, 7))},
        {"12/13/2026 5:07:09 pm", QDateTime(d, QTime(17, 7, 9))},
        {"12/13/2026 12:30 AM", QDateTime(d, QTime(0, 30))},
        {"2026-12-13 17:07", QDateTime(d, QTime(17, 7))},
        {" 12/13/26 09:00 ", QDateTime(d, QTime(9, 0))},
        {"17:00", QDateTime(QDate(1899, 12, 30), QTime(17, 0))},
        {"", QDateTime()},
        {"tomorrow", QDateTime()},
        {"13/13/2026", QDateTime()},
        {"12/13/2026 25:00", QDateTime()},
        {"12/13/2026 13:00 PM", QDateTime()},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseDateTimeEntry(QString::fromLatin1(c.text));
        if (c.expected.isValid()) {
            ASSERT_TRUE(parsed.has_value()) << c.text;
            EXPECT_EQ(*parsed, c.expected) << c.text;
        } else {
            EXPECT_FALSE(parsed.has_value()) << c.text;
        }
    }
    // what the question proposes reads back as itself
    const QDateTime now(d, QTime(15, 4, 5));
    EXPECT_EQ(ParseDateTimeEntry(core::GeneralDateText(now)), now);
    EXPECT_EQ(core::GeneralDateText(QDateTime(d, QTime(0, 0))), core::ShortDateText(d));
}

TEST(DateTimeText, ThePastStartsBeforeTheCurrentSecond)
{
    // Nine o'clock sharp is 800 milliseconds before this now, yet not past, because whole seconds
    // are compared.
    const QDateTime now(QDate(2026, 12, 13), QTime(9, 0, 0, 800));
    EXPECT_FALSE(mainwindow::IsPastSecond(QDateTime(now.date(), QTime(9, 0, 0)), now));
    EXPECT_TRUE(mainwindow::IsPastSecond(QDateTime(now.date(), QTime(8, 59, 59)), now));
    EXPECT_TRUE(mainwindow::IsPastSecond(QDateTime(now.date(), QTime(0, 0)), now)); // a date alone is midnight
    EXPECT_FALSE(mainwindow::IsPastSecond(QDateTime(now.date().addDays(1), QTime(0, 0)), now));
}
