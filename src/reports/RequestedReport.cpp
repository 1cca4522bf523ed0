/*
 * Turns a request into an opened report that is ready to run: the file is found and opened, its
 * data source set, and then suppression, selection, sorting and formula texts are applied. The
 * caller owns the result.
 */
#include "reports/RequestedReport.h"

#include "platform/base/Paths.h"
#include "platform/report/Report.h"
#include "reports/SortStuff.h"
#include "schema/Schema.h"

namespace reports {

std::unique_ptr<report::Report> OpenRequestedReport(const ReportRequest& request, const TitleLines& titleLines,
                                                    bool summaryOnly)
{
    auto rpt = report::Report::Open(platform::findFileNoCase(request.ReportSource), schema::currentMainTable);
    rpt->SetDataSource(request.ConnectionString);
    if (summaryOnly)
        for (int a = 0; a < rpt->AreaCount(); ++a)
            if (rpt->AreaKind(a) == report::Section::Kind::Details)
                rpt->SetAreaSuppress(a, true);
    rpt->SetSelectionFormula(request.SelectInfo);
    SetSortStuff(*rpt, request.SortInfo, request.SupercedeSort != 0);
    // The array counts from 0 and the formulas from 1, so titleLines[0] goes to RptTitle1. An
    // empty line leaves the report's own formula untouched.
    for (int i = 0; i < 4; ++i)
        if (!titleLines[size_t(i)].isEmpty())
            rpt->SetFormula(QStringLiteral("RptTitle%1").arg(i + 1), report::quoteFormulaString(titleLines[size_t(i)]));
    for (int i = 1; i <= 8; ++i)
        if (!request.aux(i).isEmpty())
            rpt->SetFormula(QStringLiteral("RptAux%1").arg(i), report::quoteFormulaString(request.aux(i)));
    return rpt;
}

} // namespace reports
