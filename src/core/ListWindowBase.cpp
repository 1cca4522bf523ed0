#include "core/ListWindowBase.h"

#include "core/DataControls.h"
#include "core/Session.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/MousePointer.h"

#include <QEvent>

namespace core {

ListWindowBase::ListWindowBase(const QString& name, const QString& controlName, const QString& emptySql, QWidget* parent)
    : ui::Form(name, parent), emptySql_(emptySql), list_(new ui::DataSource(controlName, this)), grid_(new ui::DataGrid(this))
{
    ui::WaitCursor hourglass;
    grid_->setDataSource(list_);
    grid_->installEventFilter(this);
    setupListControl();
    connect(list_, &ui::DataSource::error, this, [this](int number, const QString&, bool* cancelDisplay) {
        *cancelDisplay = IgnoreDataControlError(number);
        setupListControl();
    });
    connect(grid_, &ui::DataGrid::keyDown, this, [this](int key, Qt::KeyboardModifiers) {
        switch (key) {
        case Qt::Key_Insert: AddEntry(); break;
        case Qt::Key_Space: OpenEntry(); break;
        case Qt::Key_Delete: RemoveEntry(); break;
        default: break;
        }
    });
    connect(grid_, &QAbstractItemView::doubleClicked, this, [this] { OpenEntry(); });
}

ListWindowBase::~ListWindowBase() = default;

QAbstractItemView* ListWindowBase::gridItemView() const { return grid_; }

void ListWindowBase::setupListControl()
{
    SetupDataControl(*list_, session().MainConnectionString, emptySql_, ui::DataSource::adUseClient, 25);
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

bool ListWindowBase::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == grid_ && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)) {
        QFont f = grid_->font();
        f.setBold(e->type() == QEvent::FocusIn);
        grid_->setFont(f);
    }
    return ui::Form::eventFilter(watched, e);
}

bool ListWindowBase::removeRow(const RemoveSteps& steps)
{
    setCursor(Qt::WaitCursor);
    struct Pointer {
        QWidget* w;
        ~Pointer() { w->unsetCursor(); }
    } pointer{this};
    if (!hasRows()) {
        ShowNoRecordsMessage();
        return false;
    }
    if (!RemoveRow(currentId(), steps))
        return false;
    RefreshList();
    return true;
}

} // namespace core
