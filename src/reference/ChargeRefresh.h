#pragma once
// The refresh of disqualifications after a court charge's drug, sex, theft
// or violent flag changed: the client rule runs again for every client with
// a case or a criminal-history entry on the charge, flag by flag (drug, sex,
// theft, violent), the cases first, then the criminal history, once per
// client and pass, in the shared message window.
#include "disqualifications/RuleTypes.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace reference {

// The rebuild of some clients of a pass (ascending IDs), all of them or
// none; by default the client rule with its progress in the message window.
using ClientRebuild = std::function<disqualifications::RuleResult(const std::vector<int>& clientIds)>;

struct ChargeRefreshResult {
    long rebuilds = 0; // clients rebuilt, once for each pass they are in
    std::vector<int> failed; // the clients whose rebuild failed, each once
    long long held = 0; // automatic entries left: open in a window elsewhere
};

// Nothing happens when the four flags are as they were loaded. The clients
// of a pass go to the rule many at a time, one transaction a batch; when a
// batch fails, its clients go again one by one.
// A client whose rebuild fails is told in the message window with its ID
// and the others go on; at the end the window, and a message box, say how
// many clients failed, and a message box how many automatic entries were
// left because a window elsewhere has them open. Runs after the charge is
// committed and its lock released.
ChargeRefreshResult RefreshChargeDisqualifications(std::int32_t chargeId, const disqualifications::OffenceFlags& loaded,
                                                   const disqualifications::OffenceFlags& written,
                                                   const ClientRebuild& rebuild = {});

} // namespace reference
