#pragma once
// One restitution payment ([Restitution Received]) of an order, opened from
// the order window. A new payment's row is written when the window opens
// and Cancel removes it again; OK writes the payment and the order's Paid
// (the sum of its payments) together. A posted payment keeps its date and
// amount and offers Unpost.
#include "payments/PaymentEntryDialog.h"
#include "platform/ui/DataSource.h"

namespace ui {
class DataCombo;
}

namespace payments {

class frmRestitutionMaint : public PaymentEntryDialog {
    Q_OBJECT
public:
    frmRestitutionMaint();
    ~frmRestitutionMaint() override;

    int OrderID() const { return parentId(core::Parent::OrderID); }

    void OkButton_Click() override;
    void cmdUnpost_Click();
    bool IsValid() override;

    ui::DataCombo* DataCombo1 = nullptr; // the order

private:
    void buildControls();
    void LoadRecord() override;
    bool OpenRecord() override;
    void writeUnbound(db::Recordset& rs) override;
    void setNewPayment(db::Recordset& rs);
    bool ValidateDateReceived();
    bool ValidateAmountReceived();

    ui::DataSource adoOrders{QStringLiteral("adoOrders")};
    bool orderFound_ = true;
};

} // namespace payments
