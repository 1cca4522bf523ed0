#pragma once
// The full rebuild of the automatic disqualifications: an optional purge of
// every automatic row, then the client rule for every client that is neither
// deceased nor archived, in ID order, with checkpoints in the resume file so
// that an interrupted run can be continued. It asks its own questions
// (message boxes); its progress goes to the callbacks given.
#include "disqualifications/RuleTypes.h"

namespace disqualifications {

struct FullRebuildOptions {
    bool waitingListShown = false; // the main window shows the waiting list
    int clientBatch = 0;           // clients read at once; 0: 8000 on the file database, 25000 on the server
    int purgeBatch = 0;            // 0: 8000 rows read per pass on the file database, 500 per statement on the server
    int checkpointInterval = 250;  // clients per transaction and per resume-file checkpoint
    // 0: every transaction takes checkpointInterval clients. Otherwise a
    // transaction takes whole multiples of it (up to kMostCheckpointsPerTransaction),
    // doubled after one that took under half this long, halved after one over it.
    int transactionTargetMs = 0;
    int progressInterval = 250;    // purge rows between counts on the file database
    int purgeFailures = 5;         // failed purge statements in a row before the run stops
    std::function<void()> compact; // compaction of the file database; default CompactJetDatabase
    RuleLimits limits;
    FaultHook fault;               // called with the first client of each transaction
    std::function<void()> afterLook; // between each removal's look and its deletes (tests; see removeAutomaticRows)
};

enum class FullRebuildOutcome {
    Refused, // the waiting list is shown on the file database, or another
             // workstation is rebuilding the same database (told)
    Declined, // the person said No before anything changed
    Finished,
    Stopped, // an error stopped it (told); the resume file holds the last committed client
};

struct FullRebuildResult {
    FullRebuildOutcome outcome = FullRebuildOutcome::Declined;
    long long clientsProcessed = 0;
    long long entriesPurged = 0;
    long long entriesHeld = 0; // automatic rows left: open in a window elsewhere (told at the end)
    qint64 longestTransactionMs = 0; // the longest a write of another workstation may have waited
};

// The menu's run: transactions sized to about this long, so that a write of
// another workstation waits little for each while the run commits less often.
inline constexpr int kTransactionTargetMs = 200;
inline constexpr int kMostCheckpointsPerTransaction = 16;

FullRebuildResult RunFullRebuild(const FullRebuildOptions& options, const Progress& progress);

namespace detail {

// The clients of the next transaction after one of `clients` that took
// elapsedMs: a multiple of the interval, from one interval to `most` clients.
int nextTransactionClients(int clients, qint64 elapsedMs, int interval, int targetMs, int most);

} // namespace detail

} // namespace disqualifications
