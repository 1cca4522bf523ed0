#pragma once
// The value a data grid's current row holds in one of its columns, as the
// grid's source types it (Null when there is no row): an ID is read from
// here, never from the text a cell shows.
#include "platform/db/Value.h"

namespace ui {

class DataGrid;

db::Value CurrentValue(DataGrid& grid, int column);

} // namespace ui
