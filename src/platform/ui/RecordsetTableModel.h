#pragma once
// The table model of a data-bound grid: the rows of a DataSource, read on
// demand (a list of a million rows opens at once and reads only the pages
// that are shown). A Refresh of the source shows the new result from its
// first row; a Requery keeps the selection on the same records.
#include "platform/db/TableDef.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>

#include <functional>

namespace ui {

class DataSource;

// One column of a grid.
struct GridColumn {
    GridColumn(QString field = QString(), QString caption = QString(), int width = -1)
        : field(std::move(field)), caption(std::move(caption)), width(width) {}
    // How a Yes/No column shows true, false and Null.
    GridColumn& yesNo(QString yes, QString no, QString null)
    {
        yesText = std::move(yes);
        noText = std::move(no);
        nullText = std::move(null);
        return *this;
    }
    // Shown as money: "$#,##0.00".
    GridColumn& asMoney()
    {
        money = true;
        return *this;
    }

    // Dates and times shown in a Qt date-time format ("M/d/yy h:mm AP").
    GridColumn& asDateTime(QString format)
    {
        dateFormat = std::move(format);
        return *this;
    }

    QString field;   // the source's column
    QString caption; // header text; the field's name when empty
    int width;       // in pixels; -1 keeps the grid's default
    QString yesText = QStringLiteral("Yes");
    QString noText = QStringLiteral("No");
    QString nullText;
    bool money = false;
    QString dateFormat;
};

class RecordsetTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordsetTableModel(QObject* parent = nullptr);

    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return source_; }

    // The grid's columns; none set: every field of the source under its own name.
    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& columns() const { return columns_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The text a cell shows ("" outside the rows).
    QString text(int row, int column) const;

    // The size a column's heading asks for (Qt::SizeHintRole), as the grid
    // gives it; an invalid value, or none given: the header measures it.
    void setHeadingSize(std::function<QVariant(int column)> size) { headingSize_ = std::move(size); }

private:
    void onAboutToReset();
    void onReset();
    void onAboutToRequery();
    void onRequeried();
    void mapColumns();
    const GridColumn* columnAt(int column) const;

    QPointer<DataSource> source_;
    QList<GridColumn> columns_;
    std::vector<int> sourceColumn_; // per grid column, -1 when the source lacks it
    QModelIndexList persistent_;
    QList<qint64> persistentKeys_;
    mutable bool readFailed_ = false;
    std::function<QVariant(int)> headingSize_;
};

} // namespace ui
