/*
 * Ties a grid's keys, double-click and focus to the caller's commands and the bold headings.
 */
#include "core/GridCommands.h"

#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"

#include <QEvent>

namespace core {

namespace {

// Headings bold while the grid has the focus.
class FocusFont : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // a grid that is being destroyed loses the focus as a plain QWidget
        if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)
            if (auto* grid = qobject_cast<ui::DataGrid*>(watched))
                grid->setHeadingsBold(e->type() == QEvent::FocusIn);
        // The filter only watches; answering true would keep the focus event from the grid.
        return false;
    }
};

} // namespace

// Call it once for each grid: a second call would add further connections, and one key press would
// then run both commands. The filter is the grid's child and the connections use the grid as
// context, so all of them end with it.
void SetGridCommands(ui::DataGrid* grid, GridCommands commands)
{
    grid->installEventFilter(new FocusFont(grid));
    const auto run = [](const std::function<void()>& command) {
        if (command)
            command();
    };
    QObject::connect(grid, &ui::DataGrid::keyDown, grid, [commands, run](int key, Qt::KeyboardModifiers) {
        switch (key) {
        case Qt::Key_Insert: run(commands.add); break;
        case Qt::Key_Space: run(commands.open); break;
        case Qt::Key_Delete: run(commands.remove); break;
        default: break;
        }
    });
    QObject::connect(grid, &QAbstractItemView::doubleClicked, grid, [commands, run] { run(commands.open); });
}

} // namespace core
