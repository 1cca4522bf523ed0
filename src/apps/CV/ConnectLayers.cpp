/*
 * Wires the CV program together, so that lower layers can reach windows and commands of layers
 * they do not include. ConnectLayers is called from main before the logon window shows and the
 * event loop starts, so the hooks and menu targets are in place before the user can ask for them.
 * The targets registered here by name fetch their window when they are called, not at
 * registration.
 */
#include "apps/CV/ConnectLayers.h"

#include "administration/AdministrationWindows.h"
#include "agencies/AgencyHooks.h"
#include "agencies/AgencyWindows.h"
#include "cases/CaseWindows.h"
#include "clients/ClientHooks.h"
#include "clients/ClientWindows.h"
#include "clients/frmBlacklistMaint.h"
#include "clienttools/ClientToolWindows.h"
#include "codetables/CodeTableWindows.h"
#include "core/MenuTargets.h"
#include "core/WindowClosing.h"
#include "disqualifications/RebuildCommand.h"
#include "disqualifications/frmAgencyQueue.h"
#include "mainwindow/Help.h"
#include "mainwindow/MainWindow.h"
#include "notices/NoticeWindows.h"
#include "payments/PaymentsWindows.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/PasteNotice.h"
#include "posting/PostingWindows.h"
#include "reference/ReferenceWindows.h"
#include "reports/Launchers.h"
#include "reports/ReportWindows.h"
#include "reports/frmCrystalXI.h"
#include "scheduling/SchedulingHooks.h"
#include "scheduling/SchedulingWindows.h"
#include "selectsort/QueryWindows.h"
#include "startup/DataLocation.h"
#include "startup/MainWindowHook.h"
#include "startup/Startup.h"
#include "startup/frmCheckDataStructure.h"
#include "startup/frmGetSQLInfo.h"
#include "startup/frmMessage.h"
#include "statistics/StatisticsWindows.h"

namespace {

// Each instantiation is a plain function without arguments, so its address can serve directly as a
// menu target.
template <class F> void showWindow() { ui::bringToFront(ui::form<F>()); }

} // namespace

namespace cv {

void ConnectLayers()
{
    core::InstallWindowHooks();
    mainwindow::InstallHelpKey();
    ui::installPasteNotice(); // a paste a box cuts is told
    core::setMessageWindowHooks(startup::MessageWindowHookSet());
    startup::InstallStartupHooks();
    // Start-up code opens the main window through this pointer and so need not depend on the main
    // window's layer.
    startup::setShowMainWindowHook(&mainwindow::ShowMainWindow);
    core::registerMenuTarget(QStringLiteral("Startup"), &showWindow<startup::Startup>);
    core::registerMenuTarget(QStringLiteral("TechSupport"), &showWindow<startup::TechSupport>);
    core::registerMenuTarget(QStringLiteral("frmCheckDataStructure"), &showWindow<startup::frmCheckDataStructure>);
    // This target has its own lambda because AppID must be set before the window comes forward;
    // showWindow would leave it unset.
    core::registerMenuTarget(QStringLiteral("frmGetSQLInfo"), [] {
        auto& dialog = ui::form<startup::frmGetSQLInfo>();
        dialog.AppID = QStringLiteral("CV");
        ui::bringToFront(dialog);
    });
    clients::RegisterClientWindows();
    clienttools::RegisterClientToolWindows();
    cases::RegisterCaseWindows();
    reference::RegisterReferenceWindows();
    agencies::RegisterAgencyWindows();
    // The hooks are filled through a reference to the shared set; a copy would leave the agency
    // windows without them. They supply the client layer's disqualification entry window and the
    // report window.
    agencies::AgencyWindowHooks& agencyHooks = agencies::agencyWindowHooks();
    agencyHooks.disqualificationEntry = core::windowRef<clients::frmBlacklistMaint>();
    agencyHooks.showReport = [](const reports::ReportRequest& r) { reports::ShowReportWindow(r); };
    codetables::RegisterCodeTableWindows();
    scheduling::RegisterSchedulingWindows();
    scheduling::schedulingHooks().showReport = [](const reports::ReportRequest& r) { reports::ShowReportWindow(r); };
    mainwindow::RegisterMainWindowWindows();
    reports::RegisterReportWindows();
    selectsort::RegisterSelectSortWindows();
    posting::RegisterPostingWindows();
    payments::RegisterPaymentsWindows();
    administration::RegisterAdministrationWindows();
    statistics::RegisterStatisticsWindows();
    notices::RegisterNoticeWindows();
    // The report function is stored as it is, with no lambda around it, so its signature must stay
    // one that the hook accepts.
    clients::clientWindowHooks().showCaseDetailReport = reports::ShowCaseDetailReport;
    // WaitingListShown is asked each time the command runs, so the rebuild gets the main window's
    // state of that moment and not the one at registration.
    core::registerMenuTarget(QStringLiteral("RebuildDisqualifications"),
                             [] { disqualifications::RebuildDisqualifications(mainwindow::WaitingListShown()); });
    core::registerMenuTarget(QStringLiteral("frmAgencyQueue"), &disqualifications::ShowAgencyQueue);
}

} // namespace cv
