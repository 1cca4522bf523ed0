#include "reference/ReferenceWindows.h"

#include "clients/ClientHooks.h"
#include "core/MenuTargets.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"
#include "reference/frmCourtList.h"

namespace reference {

void ShowCourtList()
{
    ui::WaitCursor hourglass;
    ui::bringToFront(ui::form<frmCourtList>());
}

void ShowJurisdictionTypesList()
{
    ui::WaitCursor hourglass;
    ui::bringToFront(ui::form<frmJurisdictionTypesList>());
}

void RegisterReferenceWindows()
{
    core::registerMenuTarget(QStringLiteral("frmCourtList"), &ShowCourtList);
    core::registerMenuTarget(QStringLiteral("frmJurisdictionTypesList"), &ShowJurisdictionTypesList);
    clients::clientWindowHooks().showCourtList = &ShowCourtList;
}

} // namespace reference
