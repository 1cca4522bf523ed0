#pragma once
// What the fee and restitution payment windows share: the description and
// amount boxes, Unpost, the posted and stamp labels, and how a posted or
// read-only payment shows them.
#include "core/EntryDialog.h"

namespace db {
class Recordset;
}

namespace payments {

class PaymentEntryDialog : public core::EntryDialog {
    Q_OBJECT
public:
    ~PaymentEntryDialog() override;

    QLineEdit* Text8 = nullptr; // description
    QLineEdit* txtAmount = nullptr;
    QPushButton* cmdUnpost = nullptr;
    QLabel* Label1[4] = {}; // Created By, Date Created, Updated By, Last Updated
    QLabel* Posted[2] = {}; // When Posted, Posted By

protected:
    // The entry window `name` of a posted table's rows (stamped with the
    // four blank-named stamps): a row posted after it was read is refused
    // at OK, never written over.
    PaymentEntryDialog(const QString& name, const QString& table);

    // Held elsewhere (the row claimed by another connection): Unpost is
    // hidden; locked by another user: shown disabled.
    void MakeReadOnly() override;
    // When and by whom the payment was posted, and the four stamps.
    void showPostedAndStamps(const db::Recordset& rs);

    QString shownAmount_; // the amount as shown, written only when changed
};

} // namespace payments
