/*
 * Runs a caller's database work again and again until it succeeds, fails for good or is given up.
 * RetryWrite has a loop of its own, while RetryDelete only fills in a LockedWait and hands it to
 * RetryWhileLocked. Each new try runs the whole callable from its start, so it must be fit to
 * repeat. Only db::DbError is caught here; other exceptions pass through to the caller.
 */
#include "core/RetryRules.h"

#include "platform/base/Clock.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

namespace core {

namespace {

constexpr int kBusyRetries = 5;
constexpr int kQuietRetryMs = 250;
constexpr int kQuietUnavailableRetries = 40;
constexpr int kLockedRetryMs = 1000;
constexpr int kLockedReminderEvery = 10; // waits between reminders: the 11th attempt reminds

// A box shown with the default pointer; the pointer found is put back.
int askWithDefaultPointer(const QString& prompt, int style)
{
    const int saved = ui::mousePointer();
    ui::setMousePointer(ui::vbDefault);
    const int answer = ui::MsgBox(prompt, style);
    ui::setMousePointer(saved);
    return answer;
}

bool askToRetryWrite(const db::DbError& e)
{
    const QString prompt = QStringLiteral("Error: ") + QString::number(e.number()) + QStringLiteral(": ") + e.description()
                           + QStringLiteral("\n\nContact your System Administrator about performing this function.")
                           + QStringLiteral("Then click OK to continue or click Cancel to quit.");
    return askWithDefaultPointer(prompt, ui::vbOKCancel | ui::vbInformation) == ui::vbOK;
}

} // namespace

bool IsRowLockedError(std::int32_t n)
{
    // db::err::Timeout is not listed, though RetryWrite does retry it.
    return n == 3186 || n == 3188 || n == 3260 || n == db::err::Busy || n == db::err::RowNotAvailable;
}

RetryOutcome RetryWrite(const std::function<void()>& write, bool quiet, std::optional<db::DbError>& failure)
{
    int busy = 0;
    int unavailable = 0;
    for (;;) {
        try {
            write();
            return RetryOutcome::Done;
        } catch (const db::DbError& e) {
            const std::int32_t n = e.number();
            // Busy and time-out failures share one count: five are retried, and the sixth ends the
            // run as Failed. The count is not reset when another kind of failure comes between.
            const bool retryBusy = (n == db::err::Busy || n == db::err::Timeout) && busy < kBusyRetries;
            if (!retryBusy && n != db::err::RowNotAvailable) {
                failure = e;
                return RetryOutcome::Failed;
            }
            if (retryBusy)
                ++busy;
            if (!quiet) {
                if (!askToRetryWrite(e))
                    return RetryOutcome::GivenUp;
                // The person's answer takes the place of the pause, so OK tries again at once.
                continue;
            }
            // Counted only in a quiet run. The 40th such failure asks, after 39 pauses of 250 ms
            // (about 9.75 seconds), and OK starts the count again.
            if (n == db::err::RowNotAvailable && ++unavailable >= kQuietUnavailableRetries) {
                unavailable = 0;
                if (!askToRetryWrite(e))
                    return RetryOutcome::GivenUp;
            }
            platform::clock().sleep(kQuietRetryMs, true);
        }
    }
}

RetryOutcome RetryWhileLocked(const std::function<void()>& attempt, const LockedWait& wait, std::optional<db::DbError>& failure)
{
    // The count lives across attempts: failures 1 to 10 raise it to 10, the 11th finds it there
    // and reminds, and the next reminder comes at the 22nd.
    for (int waits = 0;;) {
        try {
            attempt();
            return RetryOutcome::Done;
        } catch (const db::DbError& e) {
            if (!wait.locked(e)) {
                failure = e;
                return RetryOutcome::Failed;
            }
            const int saved = ui::mousePointer();
            ui::setMousePointer(wait.pointer);
            platform::clock().sleep(kLockedRetryMs, wait.events);
            // Put back before the reminder, so the wait's pointer covers the pause alone.
            ui::setMousePointer(saved);
            if (waits == kLockedReminderEvery) {
                waits = 0;
                if (!wait.remind(e))
                    return RetryOutcome::GivenUp;
            } else {
                ++waits;
            }
        }
    }
}

RetryOutcome RetryDelete(const std::function<void()>& remove, bool mayWait, std::optional<db::DbError>& failure)
{
    LockedWait wait;
    // With mayWait false no error is accepted, so RetryWhileLocked answers Failed at the first
    // one, without a pause or a reminder.
    wait.locked = [mayWait](const db::DbError& e) { return mayWait && IsRowLockedError(e.number()); };
    wait.remind = [](const db::DbError& e) {
        const QString prompt = e.description() + QStringLiteral("\nCheck other ") + ui::programTitle()
                               + QStringLiteral(" workstations to make sure they exit their update.")
                               + QStringLiteral("Then click OK to continue or click Cancel to quit.");
        return askWithDefaultPointer(prompt, ui::vbOKCancel | ui::vbInformation) == ui::vbOK;
    };
    wait.pointer = ui::vbDefault;
    return RetryWhileLocked(remove, wait, failure);
}

} // namespace core
