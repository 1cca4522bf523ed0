/*
 * Opens the saved-query windows and sees that each gets its context. The three detail windows
 * share one template that adds the context to the ordinary open request. The query list is kept to
 * one window, tied to the report window it was opened for.
 */
#include "selectsort/QueryWindows.h"

#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"
#include "selectsort/QueryStore.h"
#include "selectsort/frmCriteriaList.h"
#include "selectsort/frmCriteriaMaint.h"
#include "selectsort/frmSelectMaint.h"
#include "selectsort/frmSortMaint.h"

namespace selectsort {

namespace {

template <class F> core::DetailWindowRef withContext(const QueryContext& context)
{
    // The context is captured by value, because the reference can be used after the caller's copy
    // is gone. It is set before the request, so the window knows its tables when the request
    // arrives.
    core::DetailWindowRef ref = core::windowRef<F>();
    ref.request = [context](ui::Form& f, const core::OpenRequest& r) {
        auto& w = static_cast<F&>(f);
        w.setContext(context);
        w.setOpenRequest(r);
    };
    return ref;
}

} // namespace

QueryContext QueryContext::of(const QString& tables) { return {tables, PrimaryTableOf(tables)}; }

core::DetailWindowRef QueryDetailWindow(const QueryContext& context) { return withContext<frmCriteriaMaint>(context); }
core::DetailWindowRef SelectionLineWindow(const QueryContext& context) { return withContext<frmSelectMaint>(context); }
core::DetailWindowRef SortLineWindow(const QueryContext& context) { return withContext<frmSortMaint>(context); }

void ShowQueryList(const reports::ReportWindowLink& reportWindow)
{
    ui::WaitCursor hourglass;
    if (frmCriteriaList* open = ui::findForm<frmCriteriaList>()) {
        if (open->reportWindow().sameWindow(reportWindow)) {
            ui::bringToFront(*open);
            return;
        }
        // The old list may refuse to close; then it stays and no second list is opened.
        if (!open->unload())
            return;
    }
    auto* list = new frmCriteriaList();
    list->setReportWindow(reportWindow);
    list->show();
    list->activateWindow();
}

void RegisterSelectSortWindows() { reports::setSelectAndSortOpener(&ShowQueryList); }

} // namespace selectsort
