// The list the dispatcher runs: each step with its version, in version
// order. A step joins the run by its line here.
#include "updater/FormatConversion.h"
#include "updater/steps/Steps.h"

namespace updater {

QList<UpgradeStep> ShellSteps()
{
    return {
        {{2, 0}, &UpgradeTo2_0},
        {{2, 1}, &UpgradeTo2_1},
        {{2, 2}, &UpgradeTo2_2},
        {{2, 3}, &UpgradeTo2_3},
        {{2, 4}, &UpgradeTo2_4},
        {{2, 5}, &UpgradeTo2_5},
    };
}

QList<UpgradeStep> LaterSteps()
{
    return {
        {{2, 6}, &UpgradeTo2_6},   {{2, 7}, &UpgradeTo2_7},   {{2, 8}, &UpgradeTo2_8},   {{2, 9}, &UpgradeTo2_9},
        {{2, 10}, &UpgradeTo2_10}, {{2, 11}, &UpgradeTo2_11}, {{2, 12}, &UpgradeTo2_12}, {{2, 13}, &UpgradeTo2_13},
        {{2, 14}, &UpgradeTo2_14}, {{2, 15}, &UpgradeTo2_15}, {{2, 16}, &UpgradeTo2_16}, {{2, 17}, &UpgradeTo2_17},
        {{2, 18}, &UpgradeTo2_18}, {{2, 19}, &UpgradeTo2_19}, {{2, 20}, &UpgradeTo2_20}, {{2, 21}, &UpgradeTo2_21},
        {{2, 22}, &UpgradeTo2_22}, {{2, 23}, &UpgradeTo2_23},
    };
}

UpgradePlan StandardUpgradePlan()
{
    UpgradePlan plan;
    plan.steps = ShellSteps() + LaterSteps();
    plan.convertFiles = &ConvertDatabaseFiles;
    return plan;
}

} // namespace updater
