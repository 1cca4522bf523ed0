#pragma once
// The grid of a type's cases or clients in its type window: read-only, read
// with the type's code, Space or a double-click opening the chosen row's
// window, Insert and Delete refused with the window's own texts, the
// headings bold while it has the focus.
#include "platform/db/Value.h"
#include "platform/ui/DataSource.h"

#include <QObject>

#include <functional>

namespace ui {
class DataGrid;
}

namespace codetables {

class TypeRowsGrid : public QObject {
public:
    struct Refusals {
        QString add; // Insert (information)
        QString remove; // Delete (information)
    };
    // `open` runs for Space and a double-click while the grid has rows.
    TypeRowsGrid(ui::DataGrid* grid, const QString& controlName, const QString& emptySql, Refusals refusals,
                 std::function<void()> open, QObject* parent);

    // Reads `sql` (hourglass meanwhile); false when it has no rows.
    bool load(const QString& sql, const db::Params& params);
    // Reads the same query again; a grid a failed read emptied reads its
    // query anew.
    void requery();
    long rows() const;
    ui::DataSource& source() { return source_; }
    // The chosen row's text in `column` (0 when none).
    int currentNumber(int column) const;

private:
    void openChosen();

    ui::DataGrid* grid_;
    ui::DataSource source_;
    std::function<void()> open_;
    QString sql_; // the last query loaded
    db::Params params_;
};

} // namespace codetables
