#pragma once
// The court charge window ("Detail for ..."): a charge's description,
// state, local jurisdiction, section, notes and six offence flags, and a
// grid of the cases that carry it, from which a case opens in the case
// window. OK that changes the drug, sex, theft or violent flag rebuilds the
// disqualifications of the charge's clients once the charge is saved.
#include "core/TableDetailWindow.h"
#include "disqualifications/RuleTypes.h"
#include "platform/ui/DataSource.h"

class QCheckBox;

namespace reference {

class CasesFrame;

class frmChargeMaint : public core::TableDetailWindow {
    Q_OBJECT
public:
    frmChargeMaint();

    // Reads the cases grid (open cases while "Active Only" is checked) and
    // counts them in lblCaseCount.
    void RefreshCases();
    void ShowCaseFromGrid();

    QLineEdit* Text3 = nullptr; // Database ID
    QLineEdit* Text1 = nullptr; // Name
    QLineEdit* Text8 = nullptr; // State
    QLineEdit* Text9 = nullptr; // Local Jurisdiction
    QLineEdit* Text10 = nullptr; // Section
    QPlainTextEdit* Text2 = nullptr; // Notes
    QCheckBox* Check1 = nullptr; // Forces Rejection From Program
    QCheckBox* Check2 = nullptr; // Alcohol Related
    QCheckBox* Check3 = nullptr; // Drug Related
    QCheckBox* Check4 = nullptr; // Sex Crime
    QCheckBox* Check5 = nullptr; // Theft Related
    QCheckBox* Check6 = nullptr; // Violent Crime
    QLabel* Label9[4] = {}; // Created By, Date Created, Updated By, Last Updated
    QCheckBox* chkActiveOnly = nullptr;
    QLabel* lblCaseCount = nullptr;
    ui::DataGrid* grdCases = nullptr;

    ui::DataSource adoCases{QStringLiteral("adoCases")};

protected:
    void recordOpened() override;
    bool SaveRecord() override;

private:
    disqualifications::OffenceFlags shownFlags() const;

    CasesFrame* cases_ = nullptr;
    disqualifications::OffenceFlags loaded_;
};

} // namespace reference
