/*
 * Reads the current row of a grid and opens a detail window on a request. The checks run before
 * anything is loaded, so a refused request leaves no window behind; after them comes a fixed order
 * of load, hand over the request, show, activate.
 */
#include "core/Openers.h"

#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/GridValue.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

#include <QAbstractItemView>

namespace core {

namespace {

int currentRowOf(QAbstractItemView* grid)
{
    if (auto* data = qobject_cast<ui::DataGrid*>(grid))
        return data->row(); // a grid never shown takes up its model first
    if (!grid || !grid->currentIndex().isValid())
        return -1;
    return grid->currentIndex().row();
}

} // namespace

void ShowNoRecordsMessage() { ui::MsgBox(QStringLiteral("There are no records for which to display detail."), ui::vbOKOnly); }

std::int32_t GridRowId(QAbstractItemView* grid)
{
    // A data grid gives its typed value; other views give display text, where text that is no
    // number becomes 0.
    if (auto* data = qobject_cast<ui::DataGrid*>(grid))
        return ui::CurrentValue(*data, 0).toInt();
    const int r = currentRowOf(grid);
    if (r < 0 || !grid->model())
        return 0;
    return grid->model()->index(r, 0).data(Qt::DisplayRole).toString().trimmed().toInt();
}

bool ShowDetail(const DetailWindowRef& window, QAbstractItemView* grid, OpenRequest request, int& row, bool hasRows)
{
    ui::Form* loaded = window.loaded();
    if (loaded && !window.bringForwardWhenLoaded) {
        ui::MsgBox(QStringLiteral("That window is already open with another record."), ui::vbOKOnly | ui::vbInformation);
        return false;
    }
    // Stored before the check for rows, so that refusal still changes the caller's variable, while
    // the refusal above leaves it alone.
    row = currentRowOf(grid);
    if (!request.addMode && !hasRows) {
        ShowNoRecordsMessage();
        return false;
    }
    if (loaded) {
        ui::bringToFront(*loaded);
        return true;
    }
    ui::WaitCursor hourglass;
    // Add mode overrides any ID that the caller put in the request.
    if (request.addMode)
        request.dataId = -1;
    ui::Form& f = window.load();
    // Must come before the window is shown and activated, because the window reads the request at
    // its first activation.
    window.request(f, request);
    f.show();
    f.activateWindow();
    return true;
}

} // namespace core
