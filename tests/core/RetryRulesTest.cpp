/*
 * Checks how a failed database write or delete is repeated: which errors are retried, how long the
 * pause is, when the user is asked and how it ends. A test passes a Script's operation to
 * RetryWrite or RetryDelete; it throws the listed errors one per call and then succeeds. The
 * script counts the calls, the fixture collects the pauses asked of the shared clock, and the
 * scripted boxes stand for the user. Together they show the whole course of a retry, which ends as
 * Done, GivenUp or Failed.
 */
#include "core/RetryRules.h"

#include "support/ScriptedBoxes.h"

#include "platform/base/Clock.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

#include <gtest/gtest.h>

namespace {

using core::RetryOutcome;

constexpr std::int32_t kBusy = db::err::Busy;
constexpr std::int32_t kTimeout = db::err::Timeout;
constexpr std::int32_t kUnavailable = db::err::RowNotAvailable;
constexpr std::int32_t kIntegrity = db::err::Integrity;

// An operation that fails with the scripted numbers, then succeeds.
struct Script {
    std::vector<std::int32_t> failures;
    int calls = 0;
    // The returned function holds a pointer to this Script, so the Script must outlive it and stay
    // where it is; copies of the function share the one counter.
    std::function<void()> op()
    {
        return [this] {
            const size_t i = size_t(calls++);
            // The message counts from 1 while the index counts from 0, so "scripted 11" in a
            // prompt means the eleventh attempt failed.
            if (i < failures.size())
                throw db::DbError(failures[i], QStringLiteral("scripted %1").arg(i + 1));
        };
    }
};

class RetryRulesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With factor 0 the pauses take no real time, yet the observer still receives the
        // milliseconds that were asked for.
        platform::clock().setSpeedFactor(0);
        platform::clock().setSleepObserver([this](int ms) { waits.push_back(ms); });
    }
    std::vector<int> waits;
};

TEST_F(RetryRulesTest, QuietWriteRetriesBusyFiveTimesThenFails)
{
    struct Case {
        const char* name;
        std::vector<std::int32_t> failures;
        RetryOutcome outcome;
        int calls;
    };
    // Five busy failures are forgiven and the sixth ends the write, so that case has six calls. In
    // the last case five busy failures and two uncounted ones make seven retries, and the eighth
    // call succeeds.
    const Case cases[] = {
        {"three busy, then written", {kBusy, kBusy, kBusy}, RetryOutcome::Done, 4},
        {"time-outs count as busy", {kTimeout, kBusy, kTimeout, kBusy, kTimeout}, RetryOutcome::Done, 6},
        {"the sixth busy failure ends it", std::vector<std::int32_t>(6, kBusy), RetryOutcome::Failed, 6},
        {"an error outside the lists is not retried", {kIntegrity}, RetryOutcome::Failed, 1},
        {"row not available is retried without counting", {kBusy, kBusy, kBusy, kBusy, kBusy, kUnavailable, kUnavailable}, RetryOutcome::Done, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the fixture's list, so the pauses of the previous case must go first.
        waits.clear();
        Script s{c.failures};
        std::optional<db::DbError> failure;
        EXPECT_EQ(core::RetryWrite(s.op(), true, failure), c.outcome);
        EXPECT_EQ(s.calls, c.calls);
        // A pause lies between two calls and none follows the last: six calls mean five pauses of
        // 250 ms.
        EXPECT_EQ(waits, std::vector<int>(size_t(c.calls - 1), 250));
        EXPECT_EQ(failure.has_value(), c.outcome == RetryOutcome::Failed);
        if (failure) {
            EXPECT_EQ(failure->number(), c.failures.back());
        }
    }
}

TEST_F(RetryRulesTest, PromptingWriteAsksBeforeEachRetryAndCancelGivesUp)
{
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "Error: -2147467259: scripted 1").answer(ui::vbCancel, "scripted 2");
    // Set beforehand so that the check after the call can tell a restored pointer from a default
    // one.
    ui::setMousePointer(ui::vbHourglass);
    Script s{{kBusy, kBusy, kBusy}};
    std::optional<db::DbError> failure;
    EXPECT_EQ(core::RetryWrite(s.op(), false, failure), RetryOutcome::GivenUp);
    EXPECT_EQ(s.calls, 2);
    EXPECT_FALSE(failure);
    EXPECT_TRUE(waits.empty()) << "the prompt is the pause";
    EXPECT_EQ(ui::mousePointer(), ui::vbHourglass) << "the caller's pointer comes back";
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].prompt,
              "Error: -2147467259: scripted 1\n\nContact your System Administrator about performing this function."
              "Then click OK to continue or click Cancel to quit.");
    EXPECT_EQ(boxes.shown()[0].style, ui::vbOKCancel | ui::vbInformation);
}

TEST_F(RetryRulesTest, PromptingWriteFailsOnTheSixthBusyFailureAfterFiveOKs)
{
    ScriptedBoxes boxes;
    for (int i = 0; i < 5; ++i)
        boxes.answer(ui::vbOK);
    // Six failures against five answers: the sixth ends the write without asking again.
    Script s{std::vector<std::int32_t>(6, kTimeout)};
    std::optional<db::DbError> failure;
    EXPECT_EQ(core::RetryWrite(s.op(), false, failure), RetryOutcome::Failed);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->number(), kTimeout);
}

TEST_F(RetryRulesTest, QuietRowNotAvailableAsksNowAndThenAndCanBeGivenUp)
{
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Then click OK to continue or click Cancel to quit.");
        // The box comes on the 40th failure, as the second half shows. After its OK calls 41 to 45
        // fail as well, and the 46th succeeds.
        Script s{std::vector<std::int32_t>(45, kUnavailable)};
        std::optional<db::DbError> failure;
        EXPECT_EQ(core::RetryWrite(s.op(), true, failure), RetryOutcome::Done);
        EXPECT_EQ(s.calls, 46);
    }
    ScriptedBoxes boxes;
    boxes.answer(ui::vbCancel);
    Script s{std::vector<std::int32_t>(1000, kUnavailable)};
    std::optional<db::DbError> failure;
    EXPECT_EQ(core::RetryWrite(s.op(), true, failure), RetryOutcome::GivenUp);
    EXPECT_EQ(s.calls, 40);
}

TEST_F(RetryRulesTest, LockedDeleteWaitsASecondAndRemindsOnTheEleventhAttempt)
{
    ScriptedBoxes boxes;
    // The reminder names the program by this title, so it must be set before the prompt is
    // compared.
    ui::setProgramTitle(QStringLiteral("Corvane"));
    boxes.answer(ui::vbOK, "Check other Corvane workstations to make sure they exit their update.");
    // 3186, 3188 and 3260 are the file database's own lock numbers
    std::vector<std::int32_t> failures = {3186, 3188, 3260, kUnavailable};
    // Four listed numbers plus eight busy ones make 12 failures, so the 13th call succeeds.
    failures.resize(12, kBusy);
    Script s{failures};
    std::optional<db::DbError> failure;
    EXPECT_EQ(core::RetryDelete(s.op(), true, failure), RetryOutcome::Done);
    EXPECT_EQ(s.calls, 13);
    // Twelve pauses for twelve failures: unlike the prompt of a write, the reminder does not
    // replace the pause.
    EXPECT_EQ(waits, std::vector<int>(12, 1000));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].prompt,
              "scripted 11\nCheck other Corvane workstations to make sure they exit their update."
              "Then click OK to continue or click Cancel to quit.");
}

TEST_F(RetryRulesTest, LockedDeleteCanBeGivenUpAtTheReminder)
{
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK).answer(ui::vbCancel);
    // Far more failures than are used up, so nothing but the Cancel can end the loop.
    Script s{std::vector<std::int32_t>(1000, kBusy)};
    std::optional<db::DbError> failure;
    EXPECT_EQ(core::RetryDelete(s.op(), true, failure), RetryOutcome::GivenUp);
    EXPECT_EQ(s.calls, 22) << "reminders on the 11th and 22nd attempt";
}

TEST_F(RetryRulesTest, DeleteFailsAtOnceOnOtherErrorsAndWhenItMayNotWait)
{
    std::optional<db::DbError> failure;
    Script other{{kIntegrity}};
    EXPECT_EQ(core::RetryDelete(other.op(), true, failure), RetryOutcome::Failed);
    EXPECT_EQ(other.calls, 1);
    Script locked{{kBusy}};
    // With false as the second argument even a busy error, otherwise worth waiting for, is
    // returned after the first call and without a pause.
    EXPECT_EQ(core::RetryDelete(locked.op(), false, failure), RetryOutcome::Failed);
    EXPECT_EQ(locked.calls, 1);
    EXPECT_EQ(failure->number(), kBusy);
    EXPECT_TRUE(waits.empty());
}

} // namespace
