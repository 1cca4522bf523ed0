/*
 * Presents the rows of a DataSource to Qt's views and reads a cell's value only when its text is
 * asked for. The source's signals come in pairs around a change: a reset opens and closes a model
 * reset, while a requery saves the persistent indexes with their record keys and afterwards points
 * them at the records' new rows. Both paths rebuild sourceColumn_, the map from grid column to
 * source field that text() and headerData() read through. A failed read sets readFailed_, which a
 * reset, a requery or a new source clears.
 */
#include "platform/ui/RecordsetTableModel.h"

#include "platform/ui/DataSource.h"
#include "platform/ui/ValueText.h"

#include <QPointer>

#include <limits>

namespace ui {

RecordsetTableModel::RecordsetTableModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void RecordsetTableModel::setDataSource(DataSource* source)
{
    if (source == source_)
        return;
    beginResetModel();
    // Left connected, the old source would go on starting and ending resets of this model.
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source_) {
        connect(source_, &DataSource::aboutToReset, this, &RecordsetTableModel::onAboutToReset);
        connect(source_, &DataSource::reset, this, &RecordsetTableModel::onReset);
        connect(source_, &DataSource::aboutToRequery, this, &RecordsetTableModel::onAboutToRequery);
        connect(source_, &DataSource::requeried, this, &RecordsetTableModel::onRequeried);
        // QPointer is already null when destroyed is emitted, so rowCount() gives 0 from here on;
        // emptying the map takes away the columns that came from the source's own fields.
        connect(source_, &QObject::destroyed, this, [this] {
            beginResetModel();
            sourceColumn_.clear();
            endResetModel();
        });
    }
    readFailed_ = false;
    mapColumns();
    endResetModel();
}

void RecordsetTableModel::setColumns(const QList<GridColumn>& columns)
{
    beginResetModel();
    columns_ = columns;
    mapColumns();
    endResetModel();
}

void RecordsetTableModel::mapColumns()
{
    sourceColumn_.clear();
    if (!source_)
        return;
    if (columns_.isEmpty()) {
        for (int i = 0; i < source_->FieldCount(); ++i)
            sourceColumn_.push_back(i);
        return;
    }
    // One entry goes in for each grid column, even one the source lacks, so that a position means
    // the same column in both lists.
    for (const GridColumn& c : columns_)
        sourceColumn_.push_back(source_->FieldIndex(c.field));
}

const GridColumn* RecordsetTableModel::columnAt(int column) const
{
    return column >= 0 && column < columns_.size() ? &columns_[column] : nullptr;
}

void RecordsetTableModel::onAboutToReset() { beginResetModel(); }

void RecordsetTableModel::onReset()
{
    readFailed_ = false;
    mapColumns();
    endResetModel();
}

void RecordsetTableModel::onAboutToRequery()
{
    Q_EMIT layoutAboutToBeChanged();
    // The keys have to be read while the source still has its old rows; after the requery the same
    // row number may be another record. The two lists run in parallel.
    persistent_ = persistentIndexList();
    persistentKeys_.clear();
    for (const QModelIndex& i : persistent_)
        persistentKeys_ << source_->key(i.row());
}

void RecordsetTableModel::onRequeried()
{
    readFailed_ = false;
    mapColumns();
    QModelIndexList moved;
    moved.reserve(persistent_.size());
    const int columns = columnCount();
    for (qsizetype i = 0; i < persistent_.size(); ++i) {
        // Example: an index at row 5 holds key 42; if key 42 is found at row 3 afterwards, the
        // index moves to row 3 in the same column. A negative row, or a column that no longer
        // exists, gives an invalid index, which drops it from the selection.
        const long row = source_ ? source_->rowOfKey(persistentKeys_[i]) : -1;
        const int column = persistent_[i].column();
        moved << (row >= 0 && column < columns ? createIndex(int(row), column) : QModelIndex());
    }
    changePersistentIndexList(persistent_, moved);
    persistent_.clear();
    persistentKeys_.clear();
    Q_EMIT layoutChanged();
}

int RecordsetTableModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !source_)
        return 0;
    // Qt counts rows in int, so a larger record count is cut to the largest int.
    return int(std::min<long>(source_->RecordCount(), std::numeric_limits<int>::max()));
}

int RecordsetTableModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return columns_.isEmpty() ? int(sourceColumn_.size()) : int(columns_.size());
}

QString RecordsetTableModel::text(int row, int column) const
{
    if (!source_ || row < 0 || row >= rowCount() || column < 0 || size_t(column) >= sourceColumn_.size())
        return QString();
    const int sc = sourceColumn_[size_t(column)];
    if (sc < 0)
        return QString();
    // After a failed read only rows the source already holds are shown; the others stay blank
    // instead of failing again at each cell painted.
    if (readFailed_ && !source_->holds(row))
        return QString();
    db::Value v;
    try {
        v = source_->value(row, sc);
    } catch (const db::DbError& e) {
        // painting goes on; the source's error event follows once the paint is over
        readFailed_ = true;
        QPointer<DataSource> source = source_;
        // The lambda takes its own copy of the exception, since e ends with this handler.
        QMetaObject::invokeMethod(
            source_, [source, e] { if (source) source->reportError(e); }, Qt::QueuedConnection);
        return QString();
    }
    const db::ColumnType type = source_->FieldType(sc);
    // A Bool value gets the yes and no words whatever the field's type. With no grid columns set,
    // the defaults of GridColumn serve: Yes, No and an empty text for Null.
    if (type == db::ColumnType::YesNo || v.kind() == db::Value::Kind::Bool) {
        static const GridColumn plain;
        const GridColumn* c = columnAt(column);
        if (!c)
            c = &plain;
        return v.isNull() ? c->nullText : v.toBool() ? c->yesText : c->noText;
    }
    // Money is tested before the date format, so it wins when a column has both; a Null passes by
    // both to valueText().
    if (const GridColumn* c = columnAt(column); c && c->money && !v.isNull())
        return v.toCurrency().toMoneyText();
    if (const GridColumn* c = columnAt(column); c && !c->dateFormat.isEmpty() && !v.isNull())
        return v.toDateTime().toString(c->dateFormat);
    return valueText(v, type);
}

QVariant RecordsetTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return QVariant();
    return text(index.row(), index.column());
}

QVariant RecordsetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::SizeHintRole && orientation == Qt::Horizontal && headingSize_)
        return headingSize_(section);
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section + 1;
    if (const GridColumn* c = columnAt(section))
        return c->caption.isEmpty() ? c->field : c->caption;
    if (source_ && section >= 0 && size_t(section) < sourceColumn_.size())
        return source_->FieldName(sourceColumn_[size_t(section)]);
    return QVariant();
}

Qt::ItemFlags RecordsetTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

} // namespace ui
