/*
 * Builds the removal steps for a disqualification entry and runs them on a grid's current row.
 */
#include "disqualifications/RemoveEntry.h"

#include "core/Openers.h"
#include "platform/db/Error.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/GridValue.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

namespace disqualifications {

core::RemoveSteps DisqualificationEntryRemovalSteps()
{
    core::RemoveSteps steps = core::RowRemovalSteps(
        QStringLiteral("Blacklist"), QStringLiteral("Are you sure you want to remove this disqualification entry?"),
        QStringLiteral("That entry may be in use elsewhere. Try again later."));
    // A row found by this query refuses the removal; a Null flag does not equal FALSE, so such an
    // entry passes.
    steps.rowGuards = {{QStringLiteral("SELECT ID FROM Blacklist WHERE [ID] = ? AND Manually_Entered = FALSE"),
                        QStringLiteral("You cannot remove an automatic disqualification entry."), ui::vbInformation}};
    steps.askAfterReread = true;
    return steps;
}

bool RemoveDisqualificationEntry(ui::DataGrid& grid, ui::DataSource& source, int& row)
{
    ui::WaitCursor hourglass;
    // Stored before the checks, so the caller has it even when nothing is removed.
    row = grid.row();
    if (source.RecordCount() < 1) {
        core::ShowNoRecordsMessage();
        return false;
    }
    if (!core::RemoveRow(ui::CurrentValue(grid, 0).toInt(), DisqualificationEntryRemovalSteps()))
        return false;
    // The entry is already gone here, so a failed reread is reported and the answer stays true.
    try {
        source.Requery();
    } catch (const db::DbError& e) {
        source.reportError(e);
    }
    return true;
}

} // namespace disqualifications
