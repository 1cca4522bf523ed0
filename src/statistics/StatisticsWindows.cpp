/*
 * Ties the statistics forms to menu target names, so that choosing a target brings the matching
 * form to the front under a wait cursor; the case detail listing is registered through its own
 * function.
 */
#include "statistics/StatisticsWindows.h"

#include "core/MenuTargets.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"
#include "statistics/frmCaseDetailList.h"
#include "statistics/frmRptCVR026.h"
#include "statistics/frmStatsWorksheets.h"

namespace statistics {

namespace {

template <class F> void showWindow()
{
    ui::WaitCursor hourglass;
    ui::bringToFront(ui::form<F>());
}

} // namespace

void RegisterStatisticsWindows()
{
    core::registerMenuTarget(QStringLiteral("frmRptCVR026"), &showWindow<frmRptCVR026>);
    core::registerMenuTarget(QStringLiteral("frmStatsWorksheets"), &showWindow<frmStatsWorksheets>);
    RegisterCaseDetailList();
}

} // namespace statistics
