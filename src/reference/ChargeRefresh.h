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

// One client's rebuild; by default the client rule with its progress in the
// message window.
using ClientRebuild = std::function<disqualifications::RuleResult(int clientId)>;

struct ChargeRefreshResult {
    long rebuilds = 0; // rule calls made
    std::vector<int> failed; // the clients whose rebuild failed, each once
};

// Nothing happens when the four flags are as they were loaded. A rebuild
// that fails is told in the message window with the client's ID and the
// others go on; at the end the window, and a message box, say how many
// clients failed. Runs after the charge is committed and its lock released.
ChargeRefreshResult RefreshChargeDisqualifications(std::int32_t chargeId, const disqualifications::OffenceFlags& loaded,
                                                   const disqualifications::OffenceFlags& written,
                                                   const ClientRebuild& rebuild = {});

} // namespace reference
