/*
 * Gives the saved-query windows access to the report window's request through a weak link, and
 * keeps the opener for the saved-query list in the application context.
 */
#include "reports/SelectAndSort.h"

#include "platform/base/AppContext.h"
#include "platform/ui/FormRegistry.h"
#include "reports/frmCrystalXI.h"

namespace reports {

namespace {

struct SelectAndSortHook {
    SelectAndSortOpener opener;
};

} // namespace

ReportWindowLink::ReportWindowLink(QObject* window) : window_(window) { }

ReportRequest* ReportWindowLink::request() const
{
    // The tracked pointer becomes null when the window is destroyed; isLoaded also rules out a
    // window object that still exists but is unloaded.
    auto* w = qobject_cast<frmCrystalXI*>(window_.data());
    return w && w->isLoaded() ? &w->request() : nullptr;
}

ReportWindowLink LoadedReportWindow() { return ReportWindowLink(ui::findForm<frmCrystalXI>()); }

void setSelectAndSortOpener(SelectAndSortOpener opener)
{
    platform::AppContext::instance().get<SelectAndSortHook>().opener = std::move(opener);
}

const SelectAndSortOpener& selectAndSortOpener() { return platform::AppContext::instance().get<SelectAndSortHook>().opener; }

} // namespace reports
