#include "platform/ui/DataGrid.h"

#include "platform/ui/DataSource.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

namespace ui {

DataGrid::DataGrid(QWidget* parent)
    : QTableView(parent), model_(new RecordsetTableModel(this))
{
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setTabKeyNavigation(false);
    // rows of one height: the view lays out a million of them at once
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setMinimumSectionSize(1); // an ID column may be a few pixels wide

    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        applyWidths();
        if (model_->rowCount() > 0)
            setRow(0); // a new result shows from its first row
    });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        if (DataSource* s = dataSource(); s && current.isValid())
            s->setCurrentRow(current.row());
    });
}

void DataGrid::setDataSource(DataSource* source)
{
    if (DataSource* old = model_->dataSource())
        disconnect(old, nullptr, this, nullptr);
    model_->setDataSource(source);
    if (source)
        connect(source, &DataSource::currentRowChanged, this, [this](long r) {
            if (r >= 0 && r != row())
                setRow(int(r));
        });
}

DataSource* DataGrid::dataSource() const { return model_->dataSource(); }

void DataGrid::setColumns(const QList<GridColumn>& columns)
{
    model_->setColumns(columns);
}

void DataGrid::applyWidths()
{
    const auto& columns = model_->columns();
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].width >= 0)
            horizontalHeader()->resizeSection(i, columns[i].width);
}

int DataGrid::row() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : -1;
}

void DataGrid::setRow(int row)
{
    if (row < 0 || row >= model_->rowCount())
        return;
    int column = currentIndex().isValid() ? currentIndex().column() : 0;
    while (column < model_->columnCount() - 1 && isColumnHidden(column))
        ++column;
    const QModelIndex i = model_->index(row, column);
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(i, QAbstractItemView::EnsureVisible);
}

void DataGrid::setTopRow(int row)
{
    if (row < 0 || row >= model_->rowCount())
        return;
    scrollTo(model_->index(row, 0), QAbstractItemView::PositionAtTop);
}

int DataGrid::visibleRows() const
{
    const int h = verticalHeader()->defaultSectionSize();
    return h > 0 ? std::max(1, viewport()->height() / h) : 1;
}

QString DataGrid::text(int row, int column) const { return model_->text(row, column); }

QString DataGrid::columnText(int column) const { return model_->text(row(), column); }

void DataGrid::setHeadingsBold(bool bold)
{
    QFont f = horizontalHeader()->font();
    f.setBold(bold);
    horizontalHeader()->setFont(f);
}

void DataGrid::keyboardSearch(const QString&) {}

void DataGrid::keyPressEvent(QKeyEvent* e)
{
    Q_EMIT keyDown(e->key(), e->modifiers());
    if (e->key() == Qt::Key_Space && e->modifiers() == Qt::NoModifier) {
        e->accept(); // the whole row is selected already; Space is the list's command
        return;
    }
    QTableView::keyPressEvent(e);
}

void DataGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    QTableView::mouseDoubleClickEvent(e);
    Q_EMIT dblClick();
}

} // namespace ui
