#pragma once
// One restitution order of a case ([Restitution Orders]) with the grid of
// the payments received against it. Insert, Space and a double-click save
// the order and open the payment window (the order loads and locks again
// when it is activated afterwards); Delete removes an unposted payment.
// The order's Paid is always the sum of its payments.
#include "core/ChildGrid.h"
#include "core/EntryDialog.h"
#include "platform/ui/DataSource.h"

namespace ui {
class DataCombo;
class DataGrid;
} // namespace ui

namespace payments {

class frmRestitutionOrderMaint : public core::EntryDialog {
    Q_OBJECT
public:
    frmRestitutionOrderMaint();
    ~frmRestitutionOrderMaint() override;

    int CaseID() const { return parentId(core::Parent::CaseID); }

    void CancelButton_Click() override;
    bool IsValid() override;
    void AddPayment();
    void ShowPaymentDetail();
    void RemovePayment();

    ui::DataCombo* DataCombo1 = nullptr; // restitution type
    QLineEdit* Text1 = nullptr; // description
    QLineEdit* txtTotalDue = nullptr;
    QLineEdit* txtPaidToDate = nullptr;
    QLabel* Label4[4] = {}; // Created By, Date Created, Updated By, Last Updated
    ui::DataGrid* grdPayments = nullptr;

private:
    void buildControls();
    void LoadRecord() override;
    bool OpenRecord() override;
    void Activated() override;
    void writeUnbound(db::Recordset& rs) override;
    void setNewOrder(db::Recordset& rs);
    void RecalcOrderPaid();
    bool ValidateTotalDue();

    ui::DataSource adoTypes{QStringLiteral("adoTypes")};
    ui::DataSource adoPayments{QStringLiteral("adoPayments")};
    core::ChildGrid* payments_ = nullptr;
    core::ChildGrid::ParentSteps parentSteps_;
    QString shownTotal_;
};

} // namespace payments
