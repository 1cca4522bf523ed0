#pragma once
// Asks what a new installation needs: the organisation's letterhead (name,
// address lines, phone), this workstation's name and the first
// administrator's user name and password (typed twice). OK hides the window
// with `accepted` set, for the caller to read and unload it; Cancel unloads it.
#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace startup {

class frmNewInstallation : public ui::Form {
    Q_OBJECT
public:
    frmNewInstallation();

    // Says where the databases will be made.
    void setPlace(const QString& description);

    QLabel* lblPlace;
    QLineEdit* txtOrganization;
    QLineEdit* txtAddress[3];
    QLineEdit* txtPhone;
    QLineEdit* txtWorkstation;
    QLineEdit* txtUserName;
    QLineEdit* txtPassword;
    QLineEdit* txtConfirm;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    bool accepted = false;

private:
    bool validate();
};

} // namespace startup
