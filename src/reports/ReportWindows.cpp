/*
 * Connects the menu to the reports by registering an opener under each menu target name. Plain
 * report requests go through one runner, which widens the menu's request to the report window's
 * own type and shows it. The skills listing and the Daily Action Report call their launchers, and
 * the criteria dialogs are brought to the front through the form registry. The names are the
 * lookup keys, so they must match those the menu uses.
 */
#include "reports/ReportWindows.h"

#include "platform/ui/FormRegistry.h"
#include "reports/CriteriaDialogs.h"
#include "reports/Launchers.h"
#include "reports/SkillsListing.h"
#include "reports/frmCrystalXI.h"
#include "reports/frmRptCVR004.h"
#include "reports/frmUnregisteredByJurisdiction.h"

namespace reports {

ReportRequest ReportWindowRequest(const core::ReportRequest& request)
{
    // Only the base part is assigned; the fields that the report window adds keep their defaults,
    // such as output to the screen and no letterhead.
    ReportRequest r;
    static_cast<core::ReportRequest&>(r) = request;
    return r;
}

namespace {

void runReport(const core::ReportRequest& request) { ShowReportWindow(ReportWindowRequest(request)); }

// The first registration of a name wins, so a target that is already there is kept and running the
// registration again changes nothing.
void registerOnce(const QString& name, core::Opener open)
{
    if (!core::hasMenuTarget(name))
        core::registerMenuTarget(name, std::move(open));
}

// A criteria dialog's menu item: its one instance shown (an open one comes
// to the front as it is).
template <class F> void registerDialog(const char* name)
{
    registerOnce(QString::fromLatin1(name), [] { ui::bringToFront(ui::form<F>()); });
}

} // namespace

void RegisterReportWindows()
{
    if (!core::menuTargets().reportRunner())
        core::registerReportRunner(runReport);
    // the reports with launchers or criteria windows of their own
    registerOnce(QStringLiteral("R6"), [] { RunSkillsListing(); });
    registerOnce(QStringLiteral("ShowDailyActionReport"), [] { ShowDailyActionReport(); });
    registerOnce(QStringLiteral("frmRptCVR004"), [] { ui::bringToFront(ui::form<frmRptCVR004>()); });
    registerDialog<frmRptCVR008>("frmRptCVR008");
    registerDialog<frmRptCVR010>("frmRptCVR010");
    registerDialog<frmRptCVR012>("frmRptCVR012");
    registerDialog<frmRptCVR014>("frmRptCVR014");
    registerDialog<frmRptCVR018>("frmRptCVR018");
    registerDialog<frmRptCVR019>("frmRptCVR019");
    registerDialog<frmRptCVR020>("frmRptCVR020");
    registerDialog<frmRptCVR021>("frmRptCVR021");
    registerDialog<frmRptCVR022>("frmRptCVR022");
    registerDialog<frmRptCVR023>("frmRptCVR023");
    registerDialog<frmRptCVR025>("frmRptCVR025");
    registerDialog<frmRptCVR027>("frmRptCVR027");
    registerDialog<frmRegisteredByInterviewer>("frmRegisteredByInterviewer");
    registerDialog<frmUnregisteredByJurisdiction>("frmUnregisteredByJurisdiction");
    registerDialog<frmRptNewCaseProof>("frmRptNewCaseProof");
}

} // namespace reports
