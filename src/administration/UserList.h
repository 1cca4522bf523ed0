#pragma once
// The user list ("Application User List"): every user of the users
// database by name; Insert adds, Space or a double-click opens the user
// window, Delete deletes a user (never the last administrator with access).
#include "core/ListWindowBase.h"

namespace administration {

class UserList : public core::ListWindowBase {
    Q_OBJECT
public:
    UserList();

    ui::DataGrid* UserGrid;

    void ShowUserDetail() { OpenEntry(); }
    void AddUser() { AddEntry(); }
    void DeleteApplicationUser();

protected:
    QString listQuery() const override;
    void AddEntry() override;
    void OpenEntry() override;
    void RemoveEntry() override { DeleteApplicationUser(); }
};

// The removal of a user and of the user's activity rows (one transaction).
core::RemoveSteps UserRemovalSteps();

} // namespace administration
