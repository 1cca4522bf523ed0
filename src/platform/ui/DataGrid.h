#pragma once
// A data-bound grid: a table view over a DataSource through a
// RecordsetTableModel, one row selected at a time, read-only. Its current
// row is the source's current row.
//
// The view takes up its model when it is first shown or first asked for its
// rows (hooking a view to a model costs more than making the view, and a
// window's grids on tabs never shown need neither). Until then the model
// holds the columns and rows; model(), selectionModel() and currentIndex()
// called on a DataGrid take up the model first; hidden columns wait for it.
#include "platform/ui/RecordsetTableModel.h"

#include <QTableView>

namespace ui {

class DataSource;

class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);

    void setDataSource(DataSource* source);
    DataSource* dataSource() const;
    // Captions, widths and Yes/No texts of the columns (see GridColumn).
    void setColumns(const QList<GridColumn>& columns);
    RecordsetTableModel& gridModel() { return *model_; }

    // The current row (0-based; -1 when there is none).
    int row() const;
    // Makes the row current and scrolls it into view.
    void setRow(int row);
    // Scrolls so that the row is the first one shown.
    void setTopRow(int row);
    // How many whole rows the grid shows.
    int visibleRows() const;
    // The text a cell shows; columnText is of the current row.
    QString text(int row, int column) const;
    QString columnText(int column) const;

    // The column headings in bold (the cue of a grid that has the focus),
    // the cells as they are.
    void setHeadingsBold(bool bold);

    // No search by typing: it would read every row of a long list.
    void keyboardSearch(const QString& search) override;

    // As the view's own, once the view has taken up its model.
    QAbstractItemModel* model() const;
    QItemSelectionModel* selectionModel() const;
    QModelIndex currentIndex() const;
    void setColumnHidden(int column, bool hide);
    bool isColumnHidden(int column) const;

    // The view hooked to its model now, as its first show or a reader of the
    // current row would do (once): a window made ahead does it while idle.
    void takeUpModel() const;

Q_SIGNALS:
    // A key went down in the grid (before the grid's own handling).
    void keyDown(int key, Qt::KeyboardModifiers modifiers);
    // A double-click anywhere in the grid's cells area, on a row or not
    // (doubleClicked comes only on a row).
    void dblClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void applyWidths();
    // The size a column's heading asks for, kept for the run (HeadingSizes).
    QVariant headingSize(int column) const;
    RecordsetTableModel* model_;
    bool viewOnModel_ = false;
    mutable bool measuringHeading_ = false;
    QList<int> hiddenColumns_; // hidden before the view took up the model
};

} // namespace ui
