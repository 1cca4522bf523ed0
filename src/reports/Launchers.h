#pragma once
// The reports that open without a criteria dialog of their own: the Daily
// Action Report through the report window, and the agency and case detail
// listings, which windows of the agencies and statistics subsystems print
// themselves. Those windows register their openers here when they are built.
#include "reports/ReportRequest.h"

#include <QString>
#include <functional>

namespace reports {

// The Daily Action Report (cvr005.rpt): "Mail Merge Notices", no selection or sort.
ReportRequest DailyActionReportRequest();
// Menu: Mail Merge > Notices > Daily Action Report and Reporting > Daily Action Report.
void ShowDailyActionReport();

// What a detail listing window is given: the key of its agency or case and
// its four title lines.
struct DetailListingRequest {
    qint32 id = 0;
    QString TitleLine1, TitleLine2, TitleLine3, TitleLine4;
};
using DetailListingOpener = std::function<void(const DetailListingRequest&)>;

// frmAgencyDetailList and frmCaseDetailList register how they are opened
// (loaded hidden, given the request, shown modeless).
void setAgencyDetailListOpener(DetailListingOpener open);
void setCaseDetailListOpener(DetailListingOpener open);
bool agencyDetailListAvailable();
bool caseDetailListAvailable();

// Organisation name, the agency term + " Detail Report", title3, empty.
DetailListingRequest AgencyDetailListing(qint32 agencyId, const QString& title3);
// Organisation name, "Case Detail Report", the client text, and "Docket
// Number " + the docket (empty without a docket).
DetailListingRequest CaseDetailListing(qint32 caseId, const QString& clientText, const QString& docketNumber);

// The agency window's Print and the case and client windows' print buttons.
// They check nothing: a missing agency or case is the listing's concern. Do
// nothing while the listing window is not registered.
void ShowAgencyDetailReport(qint32 agencyId, const QString& title3);
void ShowCaseDetailReport(qint32 caseId, const QString& clientText, const QString& docketNumber);

} // namespace reports
