#pragma once
// The client rule: a client is barred from every active agency that excludes
// an offence flag of a charge on one of the client's cases or criminal-history
// entries. A plain function: progress goes to the callbacks given.
#include "disqualifications/RuleTypes.h"

#include <vector>

namespace db {
class Connection;
}

namespace disqualifications {

struct ClientRebuildOptions {
    bool skipRemoval = false;  // the caller has removed the automatic rows already
    bool showProgress = false; // step texts and counts
    int createdBy = -1;        // the user ID of the new rows; -1: the logged-on user's
    RuleLimits limits;
    FaultHook fault;
    std::function<void()> afterLook; // between the removal's look and its deletes (tests; see removeAutomaticRows)
};

// Recomputes the client's automatic Blacklist rows, all or nothing: its old
// automatic rows go (unless skipRemoval) and the rows the rule finds are
// added in one transaction on a connection of its own, so a failure leaves
// the client as it was and answers the error. Manual rows are never touched.
RuleResult RebuildClientDisqualifications(int clientId, const ClientRebuildOptions& options = {},
                                          const Progress& progress = {});

// The same for several clients (ascending IDs) in one transaction: all of
// them or none.
RuleResult RebuildClientDisqualifications(const std::vector<int>& clientIds, const ClientRebuildOptions& options = {},
                                          const Progress& progress = {});

namespace detail {

// The rule for several clients (ascending IDs) in one transaction on an open
// connection; onClient(i) is called as the i-th client is worked out.
RuleResult rebuildClients(db::Connection& connection, const std::vector<int>& clientIds,
                          const ClientRebuildOptions& options, const Progress& progress,
                          const std::function<void(std::size_t index)>& onClient = {});

} // namespace detail

} // namespace disqualifications
