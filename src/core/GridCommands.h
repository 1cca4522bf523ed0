#pragma once
// The keys and mouse of a grid of records, as every list grid answers them:
// Insert adds, Space or a double-click opens, Delete removes, and the
// grid's font is bold while it has the focus.
#include <functional>

namespace ui {
class DataGrid;
}

namespace core {

struct GridCommands {
    std::function<void()> add;
    std::function<void()> open;
    std::function<void()> remove;
};

// Connects the grid's keys and double-click to the commands (any may be
// unset) and makes its font follow the focus.
void SetGridCommands(ui::DataGrid* grid, GridCommands commands);

} // namespace core
