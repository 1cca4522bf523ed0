#pragma once
// How the saved-query windows are opened. Each reads what it needs of the
// report window when it opens and keeps it: the report's table list and its
// primary table. A window already open (whatever it shows) is refused with
// "That window is already open with another record.".
#include "core/Openers.h"
#include "reports/SelectAndSort.h"

#include <QString>

namespace selectsort {

struct QueryContext {
    QString tables; // "[Work Schedules],[Agencies],..."
    QString primaryTable; // "Work Schedules"

    static QueryContext of(const QString& tables);
};

// The query window (frmCriteriaMaint) and the line editors (frmSelectMaint,
// frmSortMaint), each handed the context with its request.
core::DetailWindowRef QueryDetailWindow(const QueryContext& context);
core::DetailWindowRef SelectionLineWindow(const QueryContext& context);
core::DetailWindowRef SortLineWindow(const QueryContext& context);

// The query list (frmCriteriaList) for a report window: a list open for
// another report window closes first, one open for this one comes to the
// front.
void ShowQueryList(const reports::ReportWindowLink& reportWindow);

// Makes the report window's Select and Sort open the query list; called
// once at start-up.
void RegisterSelectSortWindows();

} // namespace selectsort
