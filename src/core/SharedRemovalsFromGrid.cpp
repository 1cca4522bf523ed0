// The shared removals of the row chosen in a list window's grid.
#include "core/SharedRemovals.h"

#include "core/DataControls.h"
#include "platform/db/Error.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

namespace core {

namespace {

// The ID of the grid's current row, or nothing (after the message) when the
// list is empty.
bool chosenId(ui::DataGrid& grid, ui::DataSource& source, int& id)
{
    if (source.RecordCount() < 1) {
        ui::MsgBox(QStringLiteral("There are no records for which to display detail."));
        return false;
    }
    id = grid.columnText(0).toInt();
    return true;
}

// Reads the list again; a failure is the control's own error.
bool reread(ui::DataSource& source, bool refresh)
{
    try {
        if (refresh)
            source.Refresh();
        else
            source.Requery();
        return true;
    } catch (const db::DbError& e) {
        source.reportError(e);
        return false;
    }
}

} // namespace

void RemoveClientSkillEntry(ui::DataGrid& grid, ui::DataSource& source, bool requery, int& savedRow)
{
    ui::WaitCursor hourglass;
    savedRow = grid.row();
    int id = 0;
    if (!chosenId(grid, source, id) || !RemoveClientSkill(id))
        return;
    if (!reread(source, false))
        return;
    ui::DoEvents();
    try {
        RequeryKeepPosition(grid, source, requery, savedRow);
    } catch (const db::DbError& e) {
        source.reportError(e);
    }
}

void RemoveAgencySkillEntry(ui::DataGrid& grid, ui::DataSource& source, bool, int& savedRow)
{
    ui::WaitCursor hourglass;
    savedRow = grid.row();
    int id = 0;
    if (!chosenId(grid, source, id) || !RemoveAgencySkill(id))
        return;
    if (reread(source, false) && source.RecordCount() > 0)
        grid.setRow(0);
}

} // namespace core
