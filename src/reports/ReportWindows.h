#pragma once
// The menu targets of the reports: the report window for the menu's report
// requests, the reports with launchers of their own and the report criteria
// dialogs.
#include "core/MenuTargets.h"
#include "reports/ReportRequest.h"

namespace reports {

// The report window's request of a menu request.
ReportRequest ReportWindowRequest(const core::ReportRequest& request);

// Registers them with the main window's menu targets, except where
// something is registered already; called once at start-up.
void RegisterReportWindows();

} // namespace reports
