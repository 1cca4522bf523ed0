#pragma once
// The menu targets of the layers below the main window, which it opens
// itself: the report window for the menu's report requests, the reports with
// launchers of their own and the hours worked criteria window.
#include "mainwindow/MenuTargets.h"
#include "reports/ReportRequest.h"

namespace mainwindow {

// The report window's request of a menu request.
reports::ReportRequest ReportWindowRequest(const ReportRequest& request);

// Registers them, except where something is registered already.
void registerBuiltInTargets();

} // namespace mainwindow
