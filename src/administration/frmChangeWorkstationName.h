#pragma once
// "Change Workstation Name": the name this workstation registers under,
// checked against the workstation list; an administrator may add a new
// name to the list at once. The running session keeps its name.
#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace administration {

class frmChangeWorkstationName : public ui::Form {
    Q_OBJECT
public:
    frmChangeWorkstationName();

    QLineEdit* txtWorkstation;
    QLabel* lblNetworkName;
    QLabel* lblAvailability; // the computer's name in the list (administrators only)
    QLabel* lblComputerName; // the typed name in the list
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    void ChangeWorkstationName();
    void txtWorkstation_LostFocus();

private:
    // false: the person chose to stay in the window
    bool confirmUnknownName(const QString& name);
};

} // namespace administration
