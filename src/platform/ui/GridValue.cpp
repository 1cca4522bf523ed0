#include "platform/ui/GridValue.h"

#include "platform/db/Error.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"

namespace ui {

db::Value CurrentValue(DataGrid& grid, int column)
{
    DataSource* source = grid.dataSource();
    const int row = grid.row();
    if (!source || row < 0 || column < 0)
        return {};
    // the grid's columns name their fields; none named: the source's own
    const QList<GridColumn>& columns = grid.gridModel().columns();
    int field = column;
    if (!columns.isEmpty())
        field = column < columns.size() ? source->FieldIndex(columns[column].field) : -1;
    if (field < 0 || field >= source->FieldCount())
        return {};
    try {
        return source->value(row, field);
    } catch (const db::DbError& e) {
        // as the cell shows it: nothing (the source says why)
        source->reportError(e);
        return {};
    }
}

} // namespace ui
