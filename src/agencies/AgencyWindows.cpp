/*
 * Connects the agency windows to the rest of the program: menu names lead to the Show functions,
 * which bring the registered form to the front under a wait cursor.
 */
#include "agencies/AgencyWindows.h"

#include "agencies/frmAgencyDetailList.h"
#include "agencies/frmAgencyList.h"
#include "agencies/frmAgencySkillMaint.h"
#include "agencies/frmCombineAgencies.h"
#include "core/MenuTargets.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"

namespace agencies {

void ShowAgencyList()
{
    ui::WaitCursor hourglass;
    ui::bringToFront(ui::form<frmAgencyList>());
}

void ShowCombineAgencies()
{
    ui::WaitCursor hourglass;
    ui::bringToFront(ui::form<frmCombineAgencies>());
}

core::DetailWindowRef AgencySkillWindow() { return core::windowRef<frmAgencySkillMaint>(); }

// The menu finds its target by these strings, so they must match the names the menu uses.
void RegisterAgencyWindows()
{
    core::registerMenuTarget(QStringLiteral("frmAgencyList"), [] { ShowAgencyList(); });
    core::registerMenuTarget(QStringLiteral("frmCombineAgencies"), [] { ShowCombineAgencies(); });
    RegisterAgencyDetailList();
}

} // namespace agencies
