#pragma once
// The list window of the list-and-detail pattern: a grid over one list
// control on the main database, filled when the window becomes active and
// from its first row; Insert adds, Space or a double-click shows the
// detail, Delete removes; the grid's headings are bold while it has the focus;
// the control's errors pass through IgnoreDataControlError and leave the
// list empty until its next refresh. A window derives from it, lays out its
// grid and says what its list query is and what its three commands do
// (usually showDetail<frmXxxMaint>() and removeRow(...)): the one list flow.
#include "core/DataControls.h"
#include "core/Openers.h"
#include "core/RowRemoval.h"
#include "platform/db/Value.h"
#include "platform/ui/Form.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace ui {
class DataGrid;
class DataSource;
}

namespace core {

class ListWindowBase : public ui::Form {
public:
    // `controlName` names the list control in its messages ("adoJurisdictions");
    // `emptySql` is the list query with "ID = -1" that it starts on.
    ListWindowBase(const QString& name, const QString& controlName, const QString& emptySql, QWidget* parent = nullptr);
    // The same on another database than the main one.
    ListWindowBase(const QString& name, const QString& controlName, const QString& emptySql, ControlDatabase database,
                   QWidget* parent = nullptr);
    ~ListWindowBase() override;

    ui::DataGrid* grid() const { return grid_; }
    ui::DataSource& listControl() { return *list_; }

    // Reads the list query again (hourglass meanwhile); the grid shows it
    // from its first row. True when it has rows.
    bool RefreshList();
    bool hasRows() const;
    // The ID in the first column of the grid's current row (0 when none).
    std::int32_t currentId() const;

protected:
    virtual QString listQuery() const = 0;
    virtual db::Params listParameters() const { return {}; }
    virtual void AddEntry() {}
    virtual void OpenEntry() {}
    virtual void RemoveEntry() {}

    // A new row (addMode) or the chosen one in the detail window F, with
    // the parent IDs of `parents`; an empty list has no chosen row.
    template <class F>
    void showDetail(bool addMode, OpenRequest parents = {})
    {
        parents.addMode = addMode;
        parents.dataId = -1;
        if (!addMode) {
            if (!hasRows()) {
                ShowNoRecordsMessage();
                return;
            }
            parents.dataId = currentId();
        }
        ShowDetail<F>(gridItemView(), parents, savedRow, true);
    }

    // Removes the chosen row by `steps` (RemoveRow) and reads the list
    // again after a removal. True when it was removed.
    bool removeRow(const RemoveSteps& steps);

    // Puts the list control back on its empty query (it holds no rows).
    void setupListControl();

    void onActivate() override;

    // The grid row that the openers store.
    int savedRow = 0;

private:
    QAbstractItemView* gridItemView() const;

    QString emptySql_;
    ControlDatabase database_;
    ui::DataSource* list_;
    ui::DataGrid* grid_;
};

} // namespace core
