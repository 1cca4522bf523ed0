/*
 * Connects the main window's menu to the report layer by registering a report runner and named
 * openers. What is registered first wins, so a runner or target set up earlier stays in force and
 * a repeated call changes nothing.
 */
#include "mainwindow/BuiltInTargets.h"

#include "mainwindow/MenuTargets.h"
#include "platform/ui/FormRegistry.h"
#include "reports/Launchers.h"
#include "reports/SkillsListing.h"
#include "reports/frmCrystalXI.h"
#include "reports/frmRptCVR004.h"

namespace mainwindow {

// The menu and the report layer each have a ReportRequest type of their own, so a field added to
// both must also be copied here to reach the report window.
reports::ReportRequest ReportWindowRequest(const ReportRequest& request)
{
    reports::ReportRequest r;
    r.ReportTitle = request.ReportTitle;
    r.ReportSource = request.ReportSource;
    r.Tables = request.Tables;
    r.SelectInfo = request.SelectInfo;
    r.SortInfo = request.SortInfo;
    r.ConnectionString = request.ConnectionString;
    return r;
}

namespace {

void runReport(const ReportRequest& request) { reports::ShowReportWindow(ReportWindowRequest(request)); }

void registerOnce(const QString& name, Opener open)
{
    if (!hasMenuTarget(name))
        registerMenuTarget(name, std::move(open));
}

} // namespace

void registerBuiltInTargets()
{
    if (!menuTargets().reportRunner())
        registerReportRunner(runReport);
    // the reports with launchers or criteria windows of their own
    registerOnce(QStringLiteral("R6"), [] { reports::RunSkillsListing(); });
    registerOnce(QStringLiteral("ShowDailyActionReport"), [] { reports::ShowDailyActionReport(); });
    registerOnce(QStringLiteral("frmRptCVR004"), [] { ui::bringToFront(ui::form<reports::frmRptCVR004>()); });
}

} // namespace mainwindow
