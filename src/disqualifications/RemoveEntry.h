#pragma once
// The remove command of the disqualification grids (the client window's and
// the agency window's): only manual entries can be removed.
#include "core/RowRemoval.h"

namespace ui {
class DataGrid;
class DataSource;
}

namespace disqualifications {

// The entry is read again ("That ID is no longer on file."), refused when
// automatic ("You cannot remove an automatic disqualification entry."; an
// entry whose flag is Null counts as manual, and one made automatic while
// the delete waits stays), and after "Are you sure you want to remove this
// disqualification entry?" deleted ("That entry may be in use elsewhere. Try
// again later." when the delete fails or is given up).
core::RemoveSteps DisqualificationEntryRemovalSteps();

// The removal of the entry whose ID the grid's first column shows, for a
// grid whose query is not one parent's (the agency window's): stores the
// grid's current row in `row`; on an empty grid "There are no records for
// which to display detail.". After a removal the source is read again.
// True when the entry was removed.
bool RemoveDisqualificationEntry(ui::DataGrid& grid, ui::DataSource& source, int& row);

} // namespace disqualifications
