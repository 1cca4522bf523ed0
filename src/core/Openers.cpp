#include "core/Openers.h"

#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

#include <QAbstractItemView>

namespace core::detail {

namespace {

int currentRowOf(QAbstractItemView* grid)
{
    if (!grid || !grid->currentIndex().isValid())
        return -1;
    return grid->currentIndex().row();
}

} // namespace

std::int32_t gridRowId(QAbstractItemView* grid)
{
    const int r = currentRowOf(grid);
    if (r < 0 || !grid->model())
        return 0;
    return grid->model()->index(r, 0).data(Qt::DisplayRole).toString().trimmed().toInt();
}

void openDetail(const DetailWindow& window, QAbstractItemView* grid, bool addMode, std::int32_t recordId,
                const Parents& parents, int& row, bool hasRows)
{
    if (window.loaded()) {
        ui::MsgBox(QStringLiteral("That window is already open with another record."), ui::vbOKOnly | ui::vbInformation);
        return;
    }
    row = currentRowOf(grid);
    if (!addMode && !hasRows) {
        ui::MsgBox(QStringLiteral("There are no records for which to display detail."), ui::vbOKOnly);
        return;
    }
    ui::WaitCursor hourglass;
    ui::Form& f = window.load();
    f.setProperty("DataID", addMode ? -1 : recordId);
    for (const auto& [name, id] : parents)
        f.setProperty(name, id);
    f.setProperty("AddMode", addMode);
    f.show();
    f.activateWindow();
}

} // namespace core::detail
