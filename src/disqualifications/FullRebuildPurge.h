#pragma once
// The purge of the full rebuild: every automatic Blacklist row goes.
#include "disqualifications/FullRebuild.h"

namespace db {
class Connection;
}

namespace disqualifications {

struct PurgeResult {
    long long removed = 0;
    bool complete = false; // no automatic row is left
    bool stopped = false;  // an error stopped the run (told)
    qint64 longestTransactionMs = 0;
};

// On the file database rows are read a pass at a time and deleted in one
// transaction per pass; a row claimed by another connection or held by a
// record lock is left (and told once at the end). On the server batch
// statements delete the first rows in ID order until a probe finds none.
PurgeResult PurgeAutomaticEntries(db::Connection& connection, const FullRebuildOptions& options,
                                  const Progress& progress);

} // namespace disqualifications
