// The list the dispatcher runs: each step with its version, in version
// order. A step joins the run by its line here.
#include "updater/FormatConversion.h"
#include "updater/steps/Steps.h"

namespace updater {

QList<UpgradeStep> ShellSteps()
{
    return {
        {{2, 3}, &UpgradeTo2_3},
        {{2, 4}, &UpgradeTo2_4},
        {{2, 5}, &UpgradeTo2_5},
    };
}

UpgradePlan StandardUpgradePlan()
{
    UpgradePlan plan;
    plan.steps = ShellSteps();
    plan.convertFiles = &ConvertDatabaseFiles;
    return plan;
}

} // namespace updater
