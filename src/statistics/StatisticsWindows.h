#pragma once
// The statistics and printed reports: the jurisdiction success workbook and
// the processing statistics workbook on the main window's menu, and the
// Case Detail Report behind ShowCaseDetailReport.
namespace statistics {

// Registers the menu's "frmRptCVR026" and "frmStatsWorksheets" and the case
// detail listing of the report launchers.
void RegisterStatisticsWindows();

} // namespace statistics
