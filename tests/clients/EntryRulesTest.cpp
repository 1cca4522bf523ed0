// The checks and rules of the client window's boxes that need no window.
#include "clients/EntryRules.h"
#include "core/NotesBox.h"

#include "core/GeneralDate.h"

#include <gtest/gtest.h>

namespace {

using namespace clients;

// Checks the entry rules as plain functions, with no window open. Two tables pair typed input with
// the message expected back, where an empty message means the entry is accepted, and a last test
// fixes the stamp written into notes. The messages are compared in full, so rewording a rule
// breaks its test.
TEST(EntryRules, SocialSecurityNumber)
{
    const QString numeric = QStringLiteral("Social Security Number must be numeric. Please check.");
    const QString nine = QStringLiteral("Social Security Number must have 9 digits. Please check.");
    const struct {
        const char* ssn;
        QString problem;
    } cases[] = {
        {"", QString()},
        {"123456789", QString()},
        {"12345678", nine},
        {"1234567890", nine},
        {"123-45-6789", numeric},
        {"12345678a", numeric},
        {"1234.5678", numeric},
        {"-12345678", numeric},
        {"12 345678", numeric},
    };
    // Nine characters are not enough: "1234.5678" and "-12345678" are both that long and still get
    // the numeric message, while eight or ten plain digits get the other one.
    for (const auto& c : cases)
        EXPECT_EQ(SSNProblem(QString::fromUtf8(c.ssn)), c.problem) << c.ssn;
}

TEST(EntryRules, EducationLevel)
{
    const QString grade = QStringLiteral("Grade must be a numeric. If it is unknown, enter 0. Enter 12 for GED");
    const struct {
        const char* typed;
        const char* after;
        QString problem;
    } cases[] = {
        {"", "0", QString()},
        {"   ", "0", QString()},
        {" 12 ", "12", QString()},
        {"12a", "12a", grade},
        {"GED", "GED", grade},
        {"99999999999", "99999999999", grade},
    };
    for (const auto& c : cases) {
        QString text = QString::fromUtf8(c.typed);
        // GradeProblem rewrites its argument, so the text is compared after the call: " 12 " comes
        // back as "12" and blanks as "0", but a refused "12a" stays as typed.
        EXPECT_EQ(GradeProblem(text), c.problem) << c.typed;
        EXPECT_EQ(text, QString::fromUtf8(c.after)) << c.typed;
    }
}

TEST(EntryRules, NotesStamp)
{
    const QDateTime when(QDate(2026, 3, 4), QTime(9, 15, 0));
    EXPECT_EQ(core::NotesStamp(when, QStringLiteral("ANN")), u' ' + core::GeneralDateText(when) + QStringLiteral(" ANN "));
}

} // namespace
