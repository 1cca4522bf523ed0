#pragma once
// The scheduled run: the queue worked off oldest first, each row's rebuild
// made with the rules in the queue processor's wording, the run logged under
// the requester, the schedule cleared.
#include "queueprocessor/QueueTypes.h"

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
// (the requester) as creator. Database errors are thrown (db::DbError).
QueueRunResult RunQueuedRebuilds(const QueueDisplay& display, const QueueClock& clock,
                                 const QueueRunOptions& options = {});

} // namespace queueprocessor
