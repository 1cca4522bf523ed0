#pragma once
// The scheduled run: the queue worked off oldest first, each row's rebuild
// made with the rules in the queue processor's wording, the run logged under
// the requester, the schedule cleared.
#include "queueprocessor/QueueTypes.h"

#include <functional>

namespace queueprocessor {

struct QueueRunResult {
    int queued = 0;    // rows in the queue when the run read it
    int processed = 0; // rows rebuilt
    int failed = 0;    // rebuilds the rules answered with a failure (their rows stay)
};

// Logs the begin, reads Disqualifications_Queue once (rows added later wait
// for the next run) and, for each row in Creation_Date order, rebuilds its
// agency ("Agencies": a forced rebuild of all four exclusions, the row then
// deleted and "Disqualications rebuild for agency <Name>" logged; an agency
// no longer on file keeps its row) or its client (any other table name).
// A rebuild that fails keeps its row and shows the rules' text in the queue
// label; the run goes on. Then both schedule columns of [Parameters] become
// Null and the finish is logged. The rows carry the session's user
// (the requester) as creator. Nobody is asked anything: a row held elsewhere
// (the settings row in an Options window) or a busy database is tried again
// quietly (Unattended), and what still cannot be written is logged (the
// schedule or the queue row then stays for the next run). Other database
// errors are thrown (db::DbError).
// How an unattended write meets a row held elsewhere or a busy database:
// tried again every second for five minutes, on the run's clock, without a
// word to anybody. True once `work` has run; false with the error's
// description in `why` when it still fails then, or fails otherwise.
inline constexpr int kUnattendedTries = 300;
inline constexpr int kUnattendedPauseMs = 1000;
bool Unattended(const QueueClock& clock, QString& why, const std::function<void()>& work);

QueueRunResult RunQueuedRebuilds(const QueueDisplay& display, const QueueClock& clock,
                                 const QueueRunOptions& options = {});

} // namespace queueprocessor
