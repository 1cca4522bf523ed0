#include "platform/ui/DataGrid.h"

#include "platform/ui/DataSource.h"
#include "platform/ui/HeadingSizes.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <utility>

namespace ui {

namespace {

// QHeaderView's own measure of a heading (protected there).
struct HeaderMeasure : QHeaderView {
    static QSize of(const QHeaderView& header, int section)
    {
        return (header.*&HeaderMeasure::sectionSizeFromContents)(section);
    }
};

} // namespace

DataGrid::DataGrid(QWidget* parent)
    : QTableView(parent), model_(new RecordsetTableModel(this))
{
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
    model_->setHeadingSize([this](int column) { return headingSize(column); });
}

void DataGrid::takeUpModel() const
{
    if (viewOnModel_)
        return;
    auto* self = const_cast<DataGrid*>(this);
    self->viewOnModel_ = true;
    const QList<int> hidden = std::exchange(self->hiddenColumns_, {});
    self->QTableView::setModel(model_);
    for (const int column : hidden)
        self->QTableView::setColumnHidden(column, true);
    connect(QTableView::selectionModel(), &QItemSelectionModel::currentRowChanged, self, [self](const QModelIndex& current) {
        if (DataSource* s = self->dataSource(); s && current.isValid())
            s->setCurrentRow(current.row());
    });
    // after the view's and its headers' own handling of a reset (which clears
    // the current row): the row set here stays, and the source's row that
    // follows finds it set
    connect(model_, &QAbstractItemModel::modelReset, self, [self] {
        self->applyWidths();
        if (self->model_->rowCount() > 0)
            self->setRow(0); // a new result shows from its first row
    });
    self->applyWidths();
    if (const int rows = model_->rowCount(); rows > 0) {
        // the row the source is on, as when the view had followed it from the start
        const DataSource* s = dataSource();
        const long at = s ? s->currentRow() : 0;
        self->setRow(at >= 0 && at < rows ? int(at) : 0);
    }
}

QAbstractItemModel* DataGrid::model() const
{
    takeUpModel();
    return QTableView::model();
}

QItemSelectionModel* DataGrid::selectionModel() const
{
    takeUpModel();
    return QTableView::selectionModel();
}

QModelIndex DataGrid::currentIndex() const
{
    takeUpModel();
    return QTableView::currentIndex();
}

void DataGrid::setColumnHidden(int column, bool hide)
{
    if (viewOnModel_) {
        QTableView::setColumnHidden(column, hide);
        return;
    }
    hiddenColumns_.removeAll(column);
    if (hide)
        hiddenColumns_.append(column);
}

bool DataGrid::isColumnHidden(int column) const
{
    return viewOnModel_ ? QTableView::isColumnHidden(column) : hiddenColumns_.contains(column);
}

void DataGrid::showEvent(QShowEvent* e)
{
    takeUpModel();
    QTableView::showEvent(e);
}

void DataGrid::setDataSource(DataSource* source)
{
    if (DataSource* old = model_->dataSource())
        disconnect(old, nullptr, this, nullptr);
    model_->setDataSource(source);
    if (source)
        connect(source, &DataSource::currentRowChanged, this, [this](long r) {
            // a view not on its model yet takes the source's row when it is
            if (viewOnModel_ && r >= 0 && r != row())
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
    QHeaderView* header = horizontalHeader();
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].width >= 0)
            header->resizeSection(i, columns[i].width);
        else if (const int heading = header->sectionSizeHint(i); header->sectionSize(i) < heading)
            header->resizeSection(i, heading); // a column without a width of its own shows its heading whole
    }
}

QVariant DataGrid::headingSize(int column) const
{
    if (measuringHeading_)
        return QVariant(); // the header measures the heading itself
    const QHeaderView& header = *horizontalHeader();
    if (model_->headerData(column, Qt::Horizontal, Qt::DecorationRole).isValid()
        || model_->headerData(column, Qt::Horizontal, Qt::FontRole).isValid())
        return QVariant();
    const QString text = model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    return HeadingSizes::of(header, column, text, [&] {
        const QScopedValueRollback measuring(measuringHeading_, true);
        return HeaderMeasure::of(header, column);
    });
}

int DataGrid::row() const
{
    takeUpModel();
    const QModelIndex i = QTableView::currentIndex();
    return i.isValid() ? i.row() : -1;
}

void DataGrid::setRow(int row)
{
    if (row < 0 || row >= model_->rowCount())
        return;
    takeUpModel();
    int column = QTableView::currentIndex().isValid() ? QTableView::currentIndex().column() : 0;
    while (column < model_->columnCount() - 1 && isColumnHidden(column))
        ++column;
    const QModelIndex i = model_->index(row, column);
    QTableView::selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(i, QAbstractItemView::EnsureVisible);
}

void DataGrid::setTopRow(int row)
{
    if (row < 0 || row >= model_->rowCount())
        return;
    takeUpModel();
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
