#pragma once
// "Current Users": the open logon sessions of allowed users at allowed
// workstations, oldest first; read-only.
#include "core/ListWindowBase.h"

class QPushButton;

namespace administration {

class frmCurrentUsersList : public core::ListWindowBase {
    Q_OBJECT
public:
    frmCurrentUsersList();

    ui::DataGrid* grdCurrentUsers;
    QPushButton* CloseButton;

protected:
    QString listQuery() const override;
};

// The query of the current sessions (ID, User Name, Workstation Name, Time In).
QString CurrentUsersQuery();

} // namespace administration
