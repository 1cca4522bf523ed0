/*
 * Connects the reference windows to the places that open them. RegisterReferenceWindows stores
 * function pointers under window names for the menu and in the client windows' hooks; no window is
 * created until one of those functions is called. Each then goes through showWindow, so menu and
 * client windows reach a list the same way.
 */
#include "reference/ReferenceWindows.h"

#include "clients/ClientHooks.h"
#include "core/MenuTargets.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"
#include "reference/CombineWindow.h"
#include "reference/ReferenceLists.h"
#include "reference/frmCourtList.h"

namespace reference {

namespace {

// Shows the window's one instance (loaded when it is not) under the hourglass.
template <class F> void showWindow()
{
    // Must be a named local: it lasts until the function ends and so covers loading the form as
    // well as bringing it forward.
    ui::WaitCursor hourglass;
    ui::bringToFront(ui::form<F>());
}

} // namespace

void ShowCourtList() { showWindow<frmCourtList>(); }

void ShowJurisdictionTypesList() { showWindow<frmJurisdictionTypesList>(); }

void RegisterReferenceWindows()
{
    core::registerMenuTarget(QStringLiteral("frmCourtList"), &ShowCourtList);
    core::registerMenuTarget(QStringLiteral("frmJurisdictionTypesList"), &ShowJurisdictionTypesList);
    core::registerMenuTarget(QStringLiteral("frmOfficeLocationsList"), &showWindow<frmOfficeLocationsList>);
    core::registerMenuTarget(QStringLiteral("frmSkillsList"), &showWindow<frmSkillsList>);
    core::registerMenuTarget(QStringLiteral("frmChargesList"), &showWindow<frmChargesList>);
    core::registerMenuTarget(QStringLiteral("frmProbationOfficersList"), &showWindow<frmProbationOfficersList>);
    core::registerMenuTarget(QStringLiteral("frmCombineJurisdictions"), &showWindow<frmCombineJurisdictions>);
    core::registerMenuTarget(QStringLiteral("frmCombineProbationOfficers"), &showWindow<frmCombineProbationOfficers>);
    clients::clientWindowHooks().showCourtList = &ShowCourtList;
    clients::clientWindowHooks().showChargesList = &showWindow<frmChargesList>;
}

} // namespace reference
