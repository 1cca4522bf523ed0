/*
 * Runs a grid that shows the rows belonging to a type but doesn't add or remove them. The
 * constructor binds the data source and sets it up with the empty query; load then fills it and
 * remembers its query, so that requery can repeat it. Of the three grid commands, add and remove
 * only show a refusal text, and open calls the caller's function once there are rows.
 */
#include "codetables/TypeRowsGrid.h"

#include "core/DataControls.h"
#include "core/GridCommands.h"
#include "core/Openers.h"
#include "platform/db/Error.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

namespace codetables {

TypeRowsGrid::TypeRowsGrid(ui::DataGrid* grid, const QString& controlName, const QString& emptySql, Refusals refusals,
                           std::function<void()> open, QObject* parent)
    : QObject(parent), grid_(grid), source_(controlName), open_(std::move(open))
{
    grid_->setDataSource(&source_);
    core::SetupListControl(source_, core::ControlDatabase::Main, emptySql, this);
    // The two texts are copied into their functions, but the open command holds this object, so
    // the object must live as long as the grid can call it.
    core::SetGridCommands(grid_, {[add = refusals.add] { ui::MsgBox(add, ui::vbInformation); }, [this] { openChosen(); },
                                  [remove = refusals.remove] { ui::MsgBox(remove, ui::vbInformation); }});
}

bool TypeRowsGrid::load(const QString& sql, const db::Params& params)
{
    ui::WaitCursor hourglass;
    // Stored before the read, so requery can try again even if this read fails.
    sql_ = sql;
    params_ = params;
    return core::RefreshDataControl(source_, sql, params);
}

void TypeRowsGrid::requery()
{
    // Requery needs an open source. A closed one is read again from the stored query, or left
    // alone when nothing was ever loaded.
    if (!source_.isOpen()) {
        // a read refused by a held file or table closed the list
        if (!sql_.isEmpty())
            core::RefreshDataControl(source_, sql_, params_);
        return;
    }
    try {
        source_.Requery();
    } catch (const db::DbError& e) {
        source_.reportError(e); // the list's error handler: said, and the grid emptied
    }
}

// A closed source counts as 0 rows and isn't asked for its count.
long TypeRowsGrid::rows() const { return source_.isOpen() ? source_.RecordCount() : 0; }

// An empty or non-numeric cell gives 0, because toInt returns 0 when it can't convert.
int TypeRowsGrid::currentNumber(int column) const { return grid_->text(grid_->row(), column).toInt(); }

void TypeRowsGrid::openChosen()
{
    // Also catches a closed source, so the caller's function doesn't run without rows.
    if (rows() == 0) {
        core::ShowNoRecordsMessage();
        return;
    }
    open_();
}

} // namespace codetables
