#pragma once
// The one detail-window opener. Each window class has one instance: a request
// while a window of the class is loaded, whatever record it shows, is
// refused with "That window is already open with another record.".
// Otherwise the opener stores the grid's current row in the caller's
// variable, loads the window, hands it the request (DataID -1 for a new
// record) and shows it modeless under the hourglass; the window reads the
// request when it is first activated. An existing record on a list without
// rows is refused with "There are no records for which to display detail.".
//
//   core::ShowDetail<frmClientSkillMaint>(grdSkills,
//       core::OpenRequest::newRecord().with(core::Parent::ClientID, clientId), savedRow, true);
//
// The window class F has `void setOpenRequest(const core::OpenRequest&)`
// (core::DetailWindowBase has it). A view that only shows a record may be
// brought forward instead, as it stands, when it is loaded already.
#include "core/OpenRequest.h"
#include "platform/ui/FormRegistry.h"

#include <cstdint>
#include <functional>

class QAbstractItemView;

namespace core {

// How to find, load and hand a request to the detail windows of one class
// (windowRef<F>()); a subsystem can give another one of these through a hook
// without the other including its window.
struct DetailWindowRef {
    std::function<ui::Form*()> loaded;                          // the loaded window of the class, or null
    std::function<ui::Form&()> load;                            // loads one (hidden)
    std::function<void(ui::Form&, const OpenRequest&)> request; // hands it the request
    bool bringForwardWhenLoaded = false; // a loaded one is shown, not refused
    explicit operator bool() const { return bool(load); }
};

template <class F>
DetailWindowRef windowRef()
{
    return {[] { return static_cast<ui::Form*>(ui::findForm<F>()); }, []() -> ui::Form& { return ui::form<F>(); },
            [](ui::Form& f, const OpenRequest& r) { static_cast<F&>(f).setOpenRequest(r); }};
}

// "There are no records for which to display detail."
void ShowNoRecordsMessage();

// The ID in the first column of the grid's current row (0 when none): the
// source's typed value in a data grid.
std::int32_t GridRowId(QAbstractItemView* grid);

// Opens the detail window on `request`; `row` gets the grid's current row.
// False when it was refused (said so).
bool ShowDetail(const DetailWindowRef& window, QAbstractItemView* grid, OpenRequest request, int& row, bool hasRows);

template <class F> bool ShowDetail(QAbstractItemView* grid, const OpenRequest& request, int& row, bool hasRows)
{
    return ShowDetail(windowRef<F>(), grid, request, row, hasRows);
}

} // namespace core
