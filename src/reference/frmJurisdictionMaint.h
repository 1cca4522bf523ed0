#pragma once
// The jurisdiction type window ("Type Detail for '...'"): a type's
// description and notes, and a grid of its jurisdictions from which
// jurisdictions are added, opened in frmCourtMaint and removed. The grid is
// read when the type opens and when "Active Only" is clicked.
#include "core/TableDetailWindow.h"
#include "platform/ui/DataSource.h"

class QCheckBox;

namespace core {
class ChildGrid;
}

namespace reference {

class frmJurisdictionMaint : public core::TableDetailWindow {
    Q_OBJECT
public:
    frmJurisdictionMaint();

    // Reads the type's jurisdictions (active ones while "Active Only" is
    // checked) and counts them in lblJurisdictionCount.
    void RefreshJurisdictions();
    void AddJurisdiction();
    void OpenJurisdiction();
    void RemoveJurisdiction();

    QLineEdit* Text3 = nullptr;      // Database ID
    QLineEdit* Text1 = nullptr;      // Description
    QPlainTextEdit* Text2 = nullptr; // Notes
    QCheckBox* chkActiveOnly = nullptr;
    QLabel* lblJurisdictionCount = nullptr;
    ui::DataGrid* grdJurisdictions = nullptr;
    QLabel* Label4[4] = {}; // created by, date created, updated by, last updated

protected:
    void recordOpened() override;

private:
    void showCount();

    ui::DataSource adoJurisdictions{QStringLiteral("adoJurisdictions")};
    core::ChildGrid* jurisdictions_ = nullptr;
};

} // namespace reference
