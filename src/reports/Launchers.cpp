/*
 * Builds the Daily Action Report request for the report window and passes agency and case detail
 * listings to whichever windows registered an opener for them. The openers sit in one hook record
 * reached through the application context. A launcher looks up its opener, fills a listing request
 * with the id and title lines and calls it, so registration has to come before the first print;
 * until then the launcher returns without a message.
 */
#include "reports/Launchers.h"

#include "core/Session.h"
#include "core/SettingsReaders.h"
#include "platform/base/AppContext.h"
#include "platform/report/ReportFiles.h"
#include "platform/ui/MousePointer.h"
#include "reports/frmCrystalXI.h"

namespace reports {

namespace {

struct DetailListingHooks {
    DetailListingOpener agency;
    DetailListingOpener caseDetail;
};

DetailListingHooks& hooks() { return platform::AppContext::instance().get<DetailListingHooks>(); }

} // namespace

ReportRequest DailyActionReportRequest()
{
    ReportRequest r;
    r.ReportTitle = QStringLiteral("Daily Action Report");
    r.ReportSource = report::ReportFilePath(QStringLiteral("cvr005.rpt"));
    r.Tables = QStringLiteral("Mail Merge Notices");
    r.ConnectionString = core::session().MainConnectionString;
    return r;
}

void ShowDailyActionReport()
{
    ui::WaitCursor hourglass;
    ShowReportWindow(DailyActionReportRequest());
}

void setAgencyDetailListOpener(DetailListingOpener open) { hooks().agency = std::move(open); }
void setCaseDetailListOpener(DetailListingOpener open) { hooks().caseDetail = std::move(open); }
// An empty std::function converts to false, so these two answer whether a setter has stored a
// usable opener.
bool agencyDetailListAvailable() { return bool(hooks().agency); }
bool caseDetailListAvailable() { return bool(hooks().caseDetail); }

DetailListingRequest AgencyDetailListing(qint32 agencyId, const QString& title3)
{
    DetailListingRequest r;
    r.id = agencyId;
    r.TitleLine1 = core::session().OrganizationName;
    r.TitleLine2 = core::SettingOrShown(QStringLiteral("Agency"), core::GetAgencyTerm) + QStringLiteral(" Detail Report");
    r.TitleLine3 = title3;
    return r;
}

DetailListingRequest CaseDetailListing(qint32 caseId, const QString& clientText, const QString& docketNumber)
{
    DetailListingRequest r;
    r.id = caseId;
    r.TitleLine1 = core::session().OrganizationName;
    r.TitleLine2 = QStringLiteral("Case Detail Report");
    r.TitleLine3 = clientText;
    if (!docketNumber.isEmpty())
        r.TitleLine4 = QStringLiteral("Docket Number ") + docketNumber;
    return r;
}

void ShowAgencyDetailReport(qint32 agencyId, const QString& title3)
{
    // The opener is copied, so the function being called stays alive even if the hook is given
    // another one while it runs.
    const DetailListingOpener open = hooks().agency;
    if (!open)
        return;
    ui::WaitCursor hourglass;
    open(AgencyDetailListing(agencyId, title3));
}

void ShowCaseDetailReport(qint32 caseId, const QString& clientText, const QString& docketNumber)
{
    const DetailListingOpener open = hooks().caseDetail;
    if (!open)
        return;
    ui::WaitCursor hourglass;
    open(CaseDetailListing(caseId, clientText, docketNumber));
}

} // namespace reports
