/*
 * Keeps a grid of sub-records in step with one parent record, and opens or removes its rows. A
 * refresh remembers the parent's ID, which the read after a removal uses again, and sets the
 * buttons from the rows found. Opening runs the parent's steps in a fixed order: save, release,
 * show the window, and reactivate only after a refusal.
 */
#include "core/ChildGrid.h"

#include "core/DataControls.h"
#include "core/DetailWindowBase.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/GridValue.h"
#include "platform/ui/MousePointer.h"

#include <QPushButton>

#include <algorithm>

namespace core {

ChildGrid::ChildGrid(ui::DataGrid* grid, ui::DataSource& source, QString sql, Buttons buttons, QObject* parent)
    : ChildGrid([grid] { return grid; }, source, std::move(sql), buttons, parent)
{
}

// The grid function is only stored here, so a grid made on demand is not made yet. The data source
// is held by reference and must outlive this object.
ChildGrid::ChildGrid(std::function<ui::DataGrid*()> grid, ui::DataSource& source, QString sql, Buttons buttons, QObject* parent)
    : QObject(parent), grid_(std::move(grid)), source_(source), sql_(std::move(sql)), buttons_(buttons)
{
}

void ChildGrid::setButtons(Buttons buttons)
{
    buttons_ = buttons;
    buttonsFollowRows();
}

void ChildGrid::buttonsFollowRows()
{
    const bool rows = hasRows();
    for (QPushButton* b : {buttons_.update, buttons_.remove})
        if (b)
            b->setEnabled(rows);
}

void ChildGrid::refresh(std::int32_t parentId)
{
    ui::WaitCursor hourglass;
    parentId_ = parentId;
    RefreshDataControl(source_, sql_, {db::Value(parentId)});
    buttonsFollowRows();
}

// The returned steps hold the window by reference and must not be run after it is gone. No release
// step is set.
ChildGrid::ParentSteps ChildGrid::SaveParentFirst(DetailWindowBase& window, std::function<bool()> save)
{
    if (!save)
        save = [&window] {
            if (window.edit_.editable())
                return window.IsValid() && window.SaveRecord();
            if (window.edit_.recordset())
                window.edit_.abandon();
            return true;
        };
    ParentSteps steps;
    steps.save = [&window, save = std::move(save)] {
        if (!save())
            return false;
        window.holdSaved();
        return true;
    };
    steps.reactivate = [&window] { window.reloadNow(); };
    return steps;
}

// Before the first refresh the source may not be open, which counts as no rows.
bool ChildGrid::hasRows() const { return source_.isOpen() && source_.RecordCount() > 0; }

std::int32_t ChildGrid::currentId() const { return ui::CurrentValue(*grid(), 0).toInt(); }

bool ChildGrid::open(const DetailWindowRef& window, bool addMode, OpenRequest request, const ParentSteps* parent)
{
    if (!addMode && !hasRows()) {
        ShowNoRecordsMessage();
        return false;
    }
    if (parent && parent->save && !parent->save())
        return false;
    request.addMode = addMode;
    request.dataId = addMode ? -1 : currentId();
    // Asked before ShowDetail, because afterwards a window that has just opened would look like
    // one that was there already.
    const bool refused = window.loaded() != nullptr;
    if (parent && parent->release)
        parent->release();
    ShowDetail(window, grid(), request, savedRow_, true);
    if (refused && parent && parent->reactivate)
        parent->reactivate();
    return !refused;
}

bool ChildGrid::remove(const RemoveSteps& steps)
{
    // Taken before the removal, since reading again can move the current row. If row 4 of 5 rows
    // goes, min(4, 3) selects row 3; if row 1 goes, row 1 stays selected.
    savedRow_ = grid()->row();
    if (!hasRows()) {
        ShowNoRecordsMessage();
        return false;
    }
    if (!RemoveRow(currentId(), steps))
        return false;
    refresh();
    // near the removed row: the one that took its place, or the last
    if (const int n = hasRows() ? int(source_.RecordCount()) : 0; n > 0)
        grid()->setRow(std::min(savedRow_, n - 1));
    return true;
}

} // namespace core
