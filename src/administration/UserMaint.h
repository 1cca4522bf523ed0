#pragma once
// The user window ("Application User Detail"): a user's name, password and
// flags, under the claim of the row only (no record lock), with the user's
// logon sessions below. OK refuses a change that leaves no administrator
// with access; the password is never shown and is stored as its hash.
#include "core/DetailWindowBase.h"

class QCheckBox;
class QLineEdit;

namespace administration {

class PasswordBox;
class SessionsGrid;

class UserMaint : public core::DetailWindowBase {
    Q_OBJECT
public:
    UserMaint();

    QLineEdit* Text1; // ID
    QLineEdit* Text2; // user name
    QLineEdit* Text3; // password
    QCheckBox* Check1; // "Allow Access"
    QCheckBox* Check2; // "Administrator"
    QLabel* Label4[4];
    ui::DataGrid* grdAccessLog;
    QPushButton* OkButton;
    QPushButton* CancelButton;

    // The last-administrator rule of the Administrator box losing the focus.
    void Check2_LostFocus();

protected:
    void LoadRecord() override;
    bool OpenRecord() override;
    bool IsValid() override;
    void writeUnbound(db::Recordset& rs) override;

private:
    PasswordBox* password_;
    SessionsGrid* sessions_;
    // the row's flags as read
    bool storedAdministrator_ = false;
    bool storedAccess_ = false;
};

} // namespace administration
