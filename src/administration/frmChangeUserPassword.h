#pragma once
// "Change User Password": the logged-on user proves the current password
// and types the new one twice.
#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;

namespace administration {

class frmChangeUserPassword : public ui::Form {
    Q_OBJECT
public:
    frmChangeUserPassword();

    QLineEdit* Text1; // current
    QLineEdit* Text2; // new
    QLineEdit* Text3; // verify
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    void cmdOK_Click();
};

} // namespace administration
