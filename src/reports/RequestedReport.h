#pragma once
// A request's report opened and prepared as the report window's Proceed
// prepares it, ready to run.
#include "reports/ReportRequest.h"
#include "reports/TitleLines.h"

#include <memory>

namespace report { class Report; }

namespace reports {

// Opens ReportSource and applies the request: every table reads from
// ConnectionString; "Summary Only" suppresses the details; the selection
// (an empty one too), the sort list (SetSortStuff, with its messages), the
// title lines and the Aux values that are not empty, as quoted formula texts.
// Throws report::ReportError.
std::unique_ptr<report::Report> OpenRequestedReport(const ReportRequest& request, const TitleLines& titleLines,
                                                    bool summaryOnly);

} // namespace reports
