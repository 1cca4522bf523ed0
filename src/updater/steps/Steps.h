#pragma once
// The version steps of the upgrade and the plan of a real run. Each step is
// a plain function over the run context (see updater/RunContext.h for the
// conventions) that answers whether it completed.
#include "updater/Dispatch.h"

namespace updater {

class RunContext;

// 2.3: the agencies' Status turned into Inactive, the agency, client and
// court-charge columns, Blacklist, Capture_Photos, and the county and state
// check with its log.
bool UpgradeTo2_3(RunContext& run);
// 2.4: [Completion Codes].Failure with its reminder.
bool UpgradeTo2_4(RunContext& run);
// 2.5: the clients' audit logs and records-check dates, the cases' records
// check date, and the zero-length setting of [Other Phone Description].
bool UpgradeTo2_5(RunContext& run);

// The steps 2.3, 2.4 and 2.5 of the shell and early steps.
QList<UpgradeStep> ShellSteps();

// The plan of CVUpdate: every step in version order and the rebuild of the
// old files.
UpgradePlan StandardUpgradePlan();

} // namespace updater
