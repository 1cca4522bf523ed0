#pragma once
// The agency rule: every client whose case charge or criminal-history charge
// carries an offence flag that the agency excludes is barred from it. A plain
// function: progress goes to the callbacks given.
#include "disqualifications/RuleTypes.h"

namespace disqualifications {

struct AgencyRebuildOptions {
    int createdBy = -1; // the user ID of the new rows; -1: the logged-on user's
    RuleTexts texts = RuleTexts::mainProgram();
    RuleLimits limits;
    FaultHook fault;
};

// Recomputes the agency's automatic Blacklist rows from the flags given (the
// agency's row is not read, its Inactive flag not looked at). Without force,
// flags equal to the old ones change nothing and show nothing. Otherwise the
// agency's automatic rows go and the eight scans add theirs (the Notes of the
// first scan that finds a pair), all in one transaction on a connection of
// its own: a failure leaves the agency as it was and answers the error.
RuleResult RebuildAgencyDisqualifications(int agencyId, const OffenceFlags& flags, const OffenceFlags& oldFlags,
                                          bool force, const AgencyRebuildOptions& options = {},
                                          const Progress& progress = {});

} // namespace disqualifications
