/*
 * Binds a grid to one data source and keeps the list in step with the database. Construction opens
 * only the empty query; activating the window, unless it is minimized, runs the derived window's
 * query, and so does a successful removal. The grid's commands reach the derived window through
 * virtual methods.
 */
#include "core/ListWindowBase.h"

#include "core/DataControls.h"
#include "core/GridCommands.h"
#include "core/Session.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/MousePointer.h"

namespace core {

ListWindowBase::ListWindowBase(const QString& name, const QString& controlName, const QString& emptySql, QWidget* parent)
    : ListWindowBase(name, controlName, emptySql, ControlDatabase::Main, parent)
{
}

ListWindowBase::ListWindowBase(const QString& name, const QString& controlName, const QString& emptySql, ControlDatabase database,
                               QWidget* parent)
    : ui::Form(name, parent),
      emptySql_(emptySql),
      database_(database),
      list_(new ui::DataSource(controlName, this)),
      grid_(new ui::DataGrid(this))
{
    ui::WaitCursor hourglass;
    grid_->setDataSource(list_);
    // Uses emptySql_ alone: listQuery() is pure virtual and the derived window is not constructed
    // yet.
    setupListControl();
    connect(list_, &ui::DataSource::error, this, [this](int number, const QString&, bool* cancelDisplay) {
        *cancelDisplay = IgnoreDataControlError(number);
        setupListControl();
    });
    // The virtuals are called when a command arrives, not here, so the derived overrides run.
    SetGridCommands(grid_, {[this] { AddEntry(); }, [this] { OpenEntry(); }, [this] { RemoveEntry(); }});
}

ListWindowBase::~ListWindowBase() = default;

QAbstractItemView* ListWindowBase::gridItemView() const { return grid_; }

void ListWindowBase::setupListControl()
{
    SetupDataControl(*list_, ConnectionStringOf(database_), emptySql_, ui::DataSource::adUseClient, 25);
}

bool ListWindowBase::RefreshList()
{
    ui::WaitCursor hourglass;
    return RefreshDataControl(*list_, listQuery(), listParameters());
}

bool ListWindowBase::hasRows() const { return list_->isOpen() && list_->RecordCount() > 0; }

std::int32_t ListWindowBase::currentId() const { return GridRowId(grid_); }

void ListWindowBase::onActivate()
{
    if (!isMinimized())
        RefreshList();
}

bool ListWindowBase::removeRow(const RemoveSteps& steps)
{
    setCursor(Qt::WaitCursor);
    // Its destructor resets the cursor on each return path below, and on an exception.
    struct Pointer {
        QWidget* w;
        ~Pointer() { w->unsetCursor(); }
    } pointer{this};
    if (!hasRows()) {
        ShowNoRecordsMessage();
        return false;
    }
    // A copy, so that this window's database replaces whatever the caller's steps name.
    RemoveSteps onThisDatabase = steps;
    onThisDatabase.database = database_;
    if (!RemoveRow(currentId(), onThisDatabase))
        return false;
    RefreshList();
    return true;
}

} // namespace core
