#pragma once
// The user window ("Application User Detail"): a user's name, password and
// flags, under the claim of the row only (no record lock), with the user's
// logon sessions below. OK refuses a change that leaves no administrator
// with access; the password is never shown and is stored as its hash.
#include "administration/AccessEntryWindow.h"

namespace administration {

class PasswordBox;

// Check2 is "Administrator".
class UserMaint : public AccessEntryWindow {
    Q_OBJECT
public:
    UserMaint();

    QLineEdit* Text3; // password
    ui::DataGrid* grdAccessLog;

    // The last-administrator rule of the Administrator box losing the focus.
    void Check2_LostFocus();

protected:
    void LoadRecord() override;
    bool IsValid() override;
    void writeUnbound(db::Recordset& rs) override;

private:
    PasswordBox* password_;
    // the row's flags as read
    bool storedAdministrator_ = false;
    bool storedAccess_ = false;
};

} // namespace administration
