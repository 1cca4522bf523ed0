/*
 * Runs a table of typed names through SplitPersonName, which trims the name in place and fills the
 * first and last name. A comma puts the last name in front, without one the first word is the
 * first name, and a single word counts as a last name.
 */
#include "core/NameSplit.h"

#include <gtest/gtest.h>

namespace {

TEST(SplitPersonName, SplitsATypedNameIntoFirstAndLastName)
{
    const struct {
        const char* typed;
        const char* trimmed;
        const char* first;
        const char* last;
    } cases[] = {
        {"Smith, John", "Smith, John", "John", "Smith"},
        {"  John   Smith  ", "John   Smith", "John", "Smith"},
        {"John Paul Smith", "John Paul Smith", "John", "Paul Smith"},
        {"Smith,", "Smith,", "", "Smith"},
        {", John", ", John", "John", ""},
        {"Smith", "Smith", "", "Smith"},
        {"Smith, John, Jr", "Smith, John, Jr", "John, Jr", "Smith"},
        {"", "", "", ""},
        {"    ", "", "", ""},
        {"O'Brien, Mary Ann", "O'Brien, Mary Ann", "Mary Ann", "O'Brien"},
    };
    for (const auto& c : cases) {
        QString name = QString::fromUtf8(c.typed);
        // Both outputs start with old text, so a case expecting an empty part passes only if the
        // function clears it.
        QString first = QStringLiteral("stale");
        QString last = QStringLiteral("stale");
        core::SplitPersonName(name, first, last);
        EXPECT_EQ(name, QString::fromUtf8(c.trimmed)) << '"' << c.typed << '"';
        EXPECT_EQ(first, QString::fromUtf8(c.first)) << '"' << c.typed << '"';
        EXPECT_EQ(last, QString::fromUtf8(c.last)) << '"' << c.typed << '"';
    }
}

} // namespace
