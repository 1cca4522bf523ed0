#pragma once
// One fee payment of a case ([Payments Received]), opened from the case
// window's fee payments tab. A new payment's row is written when the window
// opens, with the next receipt number when the installation assigns them;
// Cancel removes it again. A posted payment keeps its date, amount, receipt
// number and method and offers Unpost; Receipt saves the payment, prints
// its receipt and registers it.
#include "core/SpareMaking.h"
#include "payments/PaymentEntryDialog.h"
#include "platform/ui/DataSource.h"

namespace ui {
class DataCombo;
}

namespace payments {

class frmPaymentMaint : public PaymentEntryDialog {
    Q_OBJECT
public:
    // For use: the widgets, then takeUp()'s work. A spare (ui::SpareForms):
    // the widgets only.
    explicit frmPaymentMaint(ui::Making making = ui::Making::ForUse);
    ~frmPaymentMaint() override;

    // A spare taken for use: the record and lists on the session's
    // database, the size.
    void takeUp();

    int CaseID() const { return parentId(core::Parent::CaseID); }

    void OkButton_Click() override;
    void cmdUnpost_Click();
    void cmdReceipt_Click();
    bool IsValid() override;

    ui::DataCombo* DataCombo1 = nullptr; // the case (its docket number)
    ui::DataCombo* dcmbTypes = nullptr; // the payment method
    QLineEdit* Text1 = nullptr; // receipt number
    QPushButton* cmdReceipt = nullptr;

private:
    core::MakingSteps makingSteps();
    void makeWidgets();
    void useSession();
    void buildControls();
    void LoadRecord() override;
    bool OpenRecord() override;
    void MakeReadOnly() override;
    void writeUnbound(db::Recordset& rs) override;
    // Writes the new row: its ID, 0 when that failed (said).
    int createRow();
    void showRecord();
    bool ValidatePaymentDate();
    bool ValidatePaymentAmount();
    bool receiptNumberValid();
    bool refuseZeroAmount();

    // the payment date box's text as last checked, and the date it stands for
    QString checkedDateText_;
    db::Value checkedDate_;

    ui::DataSource adoCases{QStringLiteral("adoCases")};
    ui::DataSource adoTypes{QStringLiteral("adoTypes")};
};

} // namespace payments
