#pragma once
// "Select and Sort Criteria": one saved query, its description and its
// "Keep this Query Permanently" flag, with its selection lines and its sort
// lines in two grids. The lines are added and changed in their editors and
// removed here, each in a transaction of its own; the query row is claimed
// from opening to OK or Cancel (a query held elsewhere opens read-only, its
// grids still usable). A new query's row is written when the window opens;
// Cancel removes it with any lines added to it meanwhile.
#include "core/DetailWindowBase.h"
#include "core/WindowParts.h"
#include "selectsort/QueryWindows.h"

class QCheckBox;
class QLineEdit;

namespace core {
class ChildGrid;
}
namespace ui {
class DataGrid;
}

namespace selectsort {

class frmCriteriaMaint : public core::DetailWindowBase, public core::OkCancelButtons {
    Q_OBJECT
public:
    frmCriteriaMaint();

    void setContext(const QueryContext& context) { context_ = context; }
    const QueryContext& context() const { return context_; }
    QString ReportID;

    void UpdateSelect();
    void UpdateSort();
    void AddSelect();
    void AddSort();
    void RemoveItSelect();
    void RemoveItSort();

    QLineEdit* Text1 = nullptr; // Description
    QCheckBox* Check1 = nullptr;
    QLineEdit* Text2 = nullptr; // Database ID
    ui::DataGrid* SelectGrid = nullptr;
    ui::DataGrid* SortGrid = nullptr;
    ui::DataSource SelectData{QStringLiteral("SelectData")};
    ui::DataSource SortData{QStringLiteral("SortData")};

protected:
    void LoadRecord() override;
    bool OpenRecord() override;
    bool IsValid() override { return true; }
    void Activated() override;

private:
    void openLine(core::ChildGrid* lines, const core::DetailWindowRef& window, bool addMode);
    void removeLine(core::ChildGrid* lines, bool selection);
    void refreshLines();

    QueryContext context_;
    core::ChildGrid* selects_ = nullptr;
    core::ChildGrid* sorts_ = nullptr;
};

} // namespace selectsort
