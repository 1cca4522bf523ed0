/*
 * Puts references to the schedule windows into the case and agency hooks, so those subsystems can
 * open them without knowing their classes. frmSchedClientMaint serves two of the hooks.
 */
#include "scheduling/SchedulingWindows.h"

#include "agencies/AgencyHooks.h"
#include "cases/CaseHooks.h"
#include "core/Openers.h"
#include "scheduling/frmSchedClientMaint.h"
#include "scheduling/frmSchedQuickAddMaint.h"

namespace scheduling {

void RegisterSchedulingWindows()
{
    cases::caseWindowHooks().scheduleWindow = core::windowRef<frmSchedClientMaint>();
    cases::caseWindowHooks().quickAddScheduleWindow = core::windowRef<frmSchedQuickAddMaint>();
    agencies::agencyWindowHooks().workSchedule = core::windowRef<frmSchedClientMaint>();
}

} // namespace scheduling
