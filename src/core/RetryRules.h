#pragma once
// The retry rules of row writes and deletes, apart from the recordsets they
// work on: the write helpers and the record locks run their attempts
// through them.
#include "platform/db/Error.h"

#include <functional>
#include <optional>

namespace core {

enum class RetryOutcome {
    Done,     // the attempt succeeded
    GivenUp,  // the person chose Cancel
    Failed,   // an error that is not retried (or a busy one once retries ran out)
};

// Runs write() under UpdateRecord's rules: busy and time-out failures are
// retried up to five times, "row not available" without counting. Each retry
// asks OK/Cancel, or when quiet waits 250 ms; a quiet run that keeps meeting
// "row not available" asks OK/Cancel every 40 retries (about ten seconds).
// On Failed the error is in failure; no failure message is shown.
RetryOutcome RetryWrite(const std::function<void()>& write, bool quiet, std::optional<db::DbError>& failure);

// The wait for a row locked elsewhere: attempt() is tried again a second
// after each failure that `locked` accepts (the pointer meanwhile `pointer`);
// the eleventh such failure in a row, after its second, asks `remind`, whose
// false gives up, and the count starts again. Failed, the error in failure,
// on an error `locked` does not accept.
struct LockedWait {
    std::function<bool(const db::DbError&)> locked;
    std::function<bool(const db::DbError&)> remind;
    int pointer = 0; // a ui::MousePointerValue
    bool events = false; // the second's pause lets events through
};
RetryOutcome RetryWhileLocked(const std::function<void()>& attempt, const LockedWait& wait, std::optional<db::DbError>& failure);

// Runs remove() under DeleteRecord's rules: a locked row (3186, 3188, 3260,
// busy, row not available) is tried again after a second, and every
// eleventh locked attempt reminds the person, who may give up with Cancel.
// With mayWait false a locked row fails at once (the caller holds a real
// transaction that would keep the holder from finishing).
RetryOutcome RetryDelete(const std::function<void()>& remove, bool mayWait, std::optional<db::DbError>& failure);

// The errors that mean a row is locked by someone else, to DeleteRecord.
bool IsRowLockedError(std::int32_t number);

} // namespace core
