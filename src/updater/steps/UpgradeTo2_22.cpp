// Step 2.22: the record-lock table.
#include "platform/db/Connection.h"
#include "updater/RunContext.h"
#include "updater/steps/StepPattern.h"
#include "updater/steps/Steps.h"

namespace updater {

bool UpgradeTo2_22(RunContext& run)
{
    // Table_Name 60 wide (the description's), as the record locks need it: a
    // lock's table name can be the agency word followed by "/Skills Cross
    // Reference"
    const schema::Version k2_22{2, 22};
    SqlTableItem(run, AddedTable(k2_22, QStringLiteral("CV_Lock_Queue")));
    MakeWhatTheVersionAdds(run, k2_22);
    return run.complete();
}

} // namespace updater
