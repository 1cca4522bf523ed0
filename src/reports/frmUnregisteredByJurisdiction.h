#pragma once
// "Unregistered By Jurisdiction": the open cases not yet registered, for one
// jurisdiction type or one jurisdiction (pick-only lists; choosing a type
// narrows the jurisdictions) and an optional referral date range.
#include "reports/CriteriaDialog.h"

class QGroupBox;

namespace ui {
class DataCombo;
class DataSource;
} // namespace ui

namespace reports {

class frmUnregisteredByJurisdiction : public CriteriaDialog {
    Q_OBJECT
public:
    frmUnregisteredByJurisdiction();

    bool IsValidStartDate() override;
    bool IsValidEndDate() override;
    bool IsValid() override;
    ReportRequest request() const override;

    ui::DataCombo* dcmbTypes = nullptr;
    ui::DataCombo* dcmbJurisdictions = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLineEdit* Text1 = nullptr; // Start Date
    QLineEdit* Text2 = nullptr; // End Date
    ui::DataSource* adoTypes = nullptr;
    ui::DataSource* adoJurisdictions = nullptr;

protected:
    void onActivate() override;

private:
    void FillJurisdictions();
    bool checkBox(QLineEdit* box);

    bool loaded_ = false;
};

} // namespace reports
