#include "mainwindow/BuiltInTargets.h"

#include "mainwindow/MenuTargets.h"
#include "reports/SkillsListing.h"
#include "reports/frmCrystalXI.h"

namespace mainwindow {

namespace {

void runReport(const ReportRequest& request)
{
    reports::ReportRequest r;
    r.ReportTitle = request.ReportTitle;
    r.ReportSource = request.ReportSource;
    r.Tables = request.Tables;
    r.SelectInfo = request.SelectInfo;
    r.SortInfo = request.SortInfo;
    r.ConnectionString = request.ConnectionString;
    reports::ShowReportWindow(r);
}

} // namespace

void registerBuiltInTargets()
{
    if (!menuTargets().reportRunner())
        registerReportRunner(runReport);
    // the Skills Listing has its launcher in the report subsystem
    if (!hasMenuTarget(QStringLiteral("R6")))
        registerMenuTarget(QStringLiteral("R6"), [] { reports::RunSkillsListing(); });
}

} // namespace mainwindow
