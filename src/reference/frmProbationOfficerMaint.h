#pragma once
// The probation officer window ("Probation Officer Detail"): an officer's
// names, organisation, address, phones, e-mail and notes, and a grid of the
// officer's cases. Inactive may change only while the officer has no open
// case. A case opens in the case window after the officer is saved and let
// go; coming back to the window returns the focus to the control last used.
#include "core/TableDetailWindow.h"
#include "platform/ui/DataSource.h"

class QCheckBox;

namespace reference {

class CasesFrame;

class frmProbationOfficerMaint : public core::TableDetailWindow {
    Q_OBJECT
public:
    frmProbationOfficerMaint();

    void LoadCaseList();
    void OpenSelectedCase();
    // Inactive is enabled only for an editable officer without open cases.
    void UpdateInactiveEnabled();
    // The focus back on the control last used (Cancel in the read-only view).
    void RestoreFocus();
    int focusPosition() const { return focusPosition_; }

    QLineEdit* Text3 = nullptr; // Database ID
    QCheckBox* Check1 = nullptr; // Inactive?
    QLineEdit* Text8 = nullptr; // Title
    QLineEdit* Text1 = nullptr; // First Name
    QLineEdit* Text4 = nullptr; // Last Name
    QLineEdit* Text9 = nullptr; // Title Suffix
    QLineEdit* Text5 = nullptr; // Organization
    QLineEdit* Text6 = nullptr; // Address Line 1
    QLineEdit* Text7 = nullptr; // Address Line 2
    ui::DataCombo* DataCombo1 = nullptr; // Country
    QLineEdit* Text10 = nullptr; // Postal code
    QLineEdit* Text11 = nullptr; // City
    QLineEdit* Text12 = nullptr; // State
    QLineEdit* Text13 = nullptr; // Phone Number
    QLineEdit* Text14 = nullptr; // Cell Phone
    QLineEdit* Text15 = nullptr; // Fax Number
    QLineEdit* Text16 = nullptr; // E-mail Address
    QPlainTextEdit* Text2 = nullptr; // Notes
    ui::DataGrid* grdCases = nullptr;
    QCheckBox* chkActive = nullptr; // Active Only
    QLabel* lblCaseCount = nullptr;
    QLabel* Label4[4] = {}; // Created By, Date Created, Updated By, Last Updated

    ui::DataSource adoCases{QStringLiteral("adoCases")};

protected:
    void recordOpened() override;
    void Activated() override;
    void writeUnbound(db::Recordset& row) override;

private:
    // The controls by tab position (0 the ID box ... 21 Cancel).
    QList<QWidget*> tabOrder_;
    CasesFrame* cases_ = nullptr;
    core::ChildGrid::ParentSteps parentSteps_;
    int focusPosition_ = 0;
};

} // namespace reference
