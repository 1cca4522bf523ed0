#include "core/PostalCode.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatPostalCode, FormatsByLengthAlone)
{
    const struct {
        const char* stored;
        const char* printed;
    } cases[] = {
        {"123456789", "12345-6789"}, // nine digits get the dash
        {"K1A0B1", "K1A 0B1"},       // six characters as "3 3"
        {"12345", "12345"},
        {"12345-6789", "12345-6789"}, // already written with its dash
        {"ABCDEFGHI", "ABCDE-FGHI"},  // the characters are not examined
        {"", ""},
        {"1234567", "1234567"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::FormatPostalCode(QString::fromUtf8(c.stored)), QString::fromUtf8(c.printed)) << c.stored;
}

} // namespace
