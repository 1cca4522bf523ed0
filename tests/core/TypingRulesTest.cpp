#include "core/TypingRules.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace {

using core::TypingRule;

// What a box holds after keys typed under its rules, set one after another
// on the same box (the last one rules).
TEST(TypingRules, TheBoxTakesWhatItsLastRuleLets)
{
    const struct {
        const char* what;
        std::vector<TypingRule> rules;
        const char* typed;
        const char* held;
    } cases[] = {
        {"none set", {}, "ab-1.5", "ab-1.5"},
        {"capitals", {TypingRule::UpperCase}, "cr-2024 x", "CR-2024 X"},
        {"digits", {TypingRule::Digits}, "1a2.3-4", "1234"},
        {"money", {TypingRule::Money}, "12.5x0", "12.50"},
        {"any", {TypingRule::Any}, "aB.1", "aB.1"},
        {"digits, then capitals", {TypingRule::Digits, TypingRule::UpperCase}, "a1b", "A1B"},
        {"capitals, then any", {TypingRule::UpperCase, TypingRule::Any}, "ab", "ab"},
        {"money, then digits, then money", {TypingRule::Money, TypingRule::Digits, TypingRule::Money}, "1.5a", "1.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QLineEdit box;
        for (const TypingRule rule : c.rules)
            core::SetTypingRule(&box, rule);
        QTest::keyClicks(&box, QString::fromLatin1(c.typed));
        EXPECT_EQ(box.text(), QString::fromLatin1(c.held));
        // Backspace passes under every rule
        QTest::keyClick(&box, Qt::Key_Backspace);
        EXPECT_EQ(box.text(), QString::fromLatin1(c.held).chopped(1));
        // one watcher a box, however many rules it was given
        int watchers = 0;
        for (const QObject* child : box.children())
            watchers += child->metaObject() == &QObject::staticMetaObject;
        EXPECT_LE(watchers, 1);
    }
}

} // namespace
