#include "reports/ReportWindows.h"

#include "platform/ui/FormRegistry.h"
#include "reports/Launchers.h"
#include "reports/SkillsListing.h"
#include "reports/frmCrystalXI.h"
#include "reports/frmRptCVR004.h"

namespace reports {

ReportRequest ReportWindowRequest(const core::ReportRequest& request)
{
    ReportRequest r;
    r.ReportTitle = request.ReportTitle;
    r.ReportSource = request.ReportSource;
    r.Tables = request.Tables;
    r.SelectInfo = request.SelectInfo;
    r.SortInfo = request.SortInfo;
    r.ConnectionString = request.ConnectionString;
    return r;
}

namespace {

void runReport(const core::ReportRequest& request) { ShowReportWindow(ReportWindowRequest(request)); }

void registerOnce(const QString& name, core::Opener open)
{
    if (!core::hasMenuTarget(name))
        core::registerMenuTarget(name, std::move(open));
}

} // namespace

void RegisterReportWindows()
{
    if (!core::menuTargets().reportRunner())
        core::registerReportRunner(runReport);
    // the reports with launchers or criteria windows of their own
    registerOnce(QStringLiteral("R6"), [] { RunSkillsListing(); });
    registerOnce(QStringLiteral("ShowDailyActionReport"), [] { ShowDailyActionReport(); });
    registerOnce(QStringLiteral("frmRptCVR004"), [] { ui::bringToFront(ui::form<frmRptCVR004>()); });
}

} // namespace reports
