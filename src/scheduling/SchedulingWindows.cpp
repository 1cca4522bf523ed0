#include "scheduling/SchedulingWindows.h"

#include "agencies/AgencyHooks.h"
#include "cases/CaseHooks.h"
#include "core/Openers.h"
#include "scheduling/frmSchedClientMaint.h"

namespace scheduling {

void RegisterSchedulingWindows()
{
    cases::caseWindowHooks().scheduleWindow = core::windowRef<frmSchedClientMaint>();
    agencies::agencyWindowHooks().workSchedule = core::windowRef<frmSchedClientMaint>();
}

} // namespace scheduling
