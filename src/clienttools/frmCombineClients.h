#pragma once
// "Combine Clients": a client entered twice (the one to move) is folded into
// the other (the destination). Each box takes digits only and shows the
// client of its ID as it is typed.
#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace clienttools {

class frmCombineClients : public ui::Form {
    Q_OBJECT
public:
    frmCombineClients();

    void ShowSource();
    void ShowDestination();
    void cmdProceed_Click();

    QLineEdit* Text1[2] = {};
    QLabel* Label2[6] = {};
    QLabel* Label3[6] = {};
    QPushButton* cmdProceed = nullptr;
    QPushButton* SSCommand1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void display(QLineEdit* box, QLabel* const (&labels)[6]);
    // The box's ID, on file; refused with a message and the focus there.
    bool validId(int box, int& id);
};

} // namespace clienttools
