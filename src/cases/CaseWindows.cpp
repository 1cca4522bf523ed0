/*
 * Opens the case list and, at start-up, enters the case windows and the report launchers in a menu
 * table and two sets of hooks. Other windows find them there, so registration has to come before
 * the first use.
 */
#include "cases/CaseWindows.h"

#include "cases/CaseHooks.h"
#include "cases/CaseRemovals.h"
#include "cases/frmCaseList.h"
#include "cases/frmCaseMaint.h"
#include "clients/ClientHooks.h"
#include "core/MenuTargets.h"
#include "core/Openers.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/SpareForms.h"
#include "reports/Launchers.h"
#include "reports/WorkScheduleLetter.h"

namespace cases {

void ShowCaseList()
{
    ui::WaitCursor hourglass;
    ui::bringToFront(ui::form<frmCaseList>());
}

void RegisterCaseWindows()
{
    core::registerMenuTarget(QStringLiteral("frmCaseList"), [] { ShowCaseList(); });
    clients::clientWindowHooks().caseWindow = core::windowRef<frmCaseMaint>();
    ui::spareForms().addKind<frmCaseMaint>();
    // The hook gets the function itself, not its result; the case list calls the same one, so both
    // places use the same removal steps.
    clients::clientWindowHooks().caseRemoval = CaseRemovalSteps;
    CaseWindowHooks& hooks = caseWindowHooks();
    hooks.caseDetailListAvailable = reports::caseDetailListAvailable;
    hooks.showCaseDetailReport = reports::ShowCaseDetailReport;
    hooks.createWorkScheduleLetter = reports::CreateWorkScheduleLetter;
    hooks.printWorkScheduleReport = reports::PrintWorkScheduleReport;
}

} // namespace cases
