#pragma once
// "Combine Agencies": an agency entered twice (the one to move) is folded
// into the other (the destination). Each box takes digits only and shows
// the agency of its ID as it is typed.
#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace agencies {

class frmCombineAgencies : public ui::Form {
    Q_OBJECT
public:
    frmCombineAgencies();

    void DisplaySourceAgency();
    void DisplayDestinationAgency();
    void CombineAgencies();

    QLineEdit* Text1[2] = {};
    QLabel* Label2[6] = {};
    QLabel* Label3[6] = {};
    QPushButton* cmdProceed = nullptr;
    QPushButton* SSCommand1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void display(QLineEdit* box, QLabel* const (&labels)[6]);
};

} // namespace agencies
