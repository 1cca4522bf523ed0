/*
 * Fills a fresh request for the skills report, sorted by description and reading from the
 * session's main database, and hands it to the report window under a wait cursor.
 */
#include "reports/SkillsListing.h"

#include "core/Session.h"
#include "platform/report/ReportFiles.h"
#include "platform/ui/MousePointer.h"
#include "reports/frmCrystalXI.h"

namespace reports {

void RunSkillsListing()
{
    ui::WaitCursor wait;
    ReportRequest r;
    r.ReportTitle = QStringLiteral("Skills Listing");
    r.ReportSource = report::ReportFilePath(QStringLiteral("cvr001.rpt"));
    r.Tables = QStringLiteral("[Skills]");
    r.SortInfo = QStringLiteral("{Skills.Description}");
    r.ConnectionString = core::session().MainConnectionString;
    ShowReportWindow(r);
}

} // namespace reports
