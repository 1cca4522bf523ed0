/*
 * Lists the application users, hands adding and opening to UserMaint and guards deletion. A
 * deletion first needs another administrator with access, then that the user is not open in the
 * user window; only then does removeRow carry out UserRemovalSteps.
 */
#include "administration/UserList.h"

#include "administration/UserMaint.h"
#include "administration/UserQueries.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MsgBox.h"

#include <QVBoxLayout>

namespace administration {

namespace {

// The first text of a column names a field of [Application User List] and has to match it exactly.
QList<ui::GridColumn> userColumns()
{
    const QString notSet = QStringLiteral("(Not Set)");
    QList<ui::GridColumn> columns{{QStringLiteral("ID"), QString(), 50}, {QStringLiteral("User Name"), QString(), 150}};
    for (const char* flag : {"Allow Access", "Administrator"})
        columns.append(ui::GridColumn(QString::fromLatin1(flag)).yesNo(QStringLiteral("Yes"), QStringLiteral("No"), notSet));
    for (const char* field : {"Date Created", "Created By", "Last Updated", "Updated By"})
        columns.append(ui::GridColumn(QString::fromLatin1(field)));
    return columns;
}

} // namespace

// No user has the ID -1, so this query starts the list empty; listQuery supplies the real rows.
UserList::UserList()
    : core::ListWindowBase(QStringLiteral("UserList"), QStringLiteral("UserData"),
                           QStringLiteral("SELECT * FROM [Application User List] WHERE [ID] = -1"), core::ControlDatabase::Users)
{
    setWindowTitle(QStringLiteral("Application User List"));
    // The base class makes the grid; UserGrid is only a second pointer to it.
    UserGrid = grid();
    UserGrid->setObjectName(QStringLiteral("UserGrid"));
    UserGrid->setColumns(userColumns());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(UserGrid);
    resize(820, 320);
    // size() is read here, so the resize has to come first: 820 by 320 is both the starting and
    // the smallest size.
    setMinimumSize(size());
}

QString UserList::listQuery() const { return QStringLiteral("SELECT * FROM [Application User List] ORDER BY [User Name]"); }

void UserList::AddEntry() { showDetail<UserMaint>(true); }

void UserList::OpenEntry() { showDetail<UserMaint>(false); }

core::RemoveSteps UserRemovalSteps()
{
    // Starts from the plain removal of one row and adds the user's activity rows and the database
    // to work on.
    core::RemoveSteps steps = core::RowRemovalSteps(QStringLiteral("[Application User List]"),
                                                    QStringLiteral("Are you sure you want to delete this record?"));
    // a delete given up is put back whole (the activity rows stay); nothing more to say
    steps.deleteDependents = {{[](db::Connection& c, std::int32_t id) {
        c.Execute(QStringLiteral("DELETE * FROM [Activity Log] WHERE [User ID] = ?"), {db::Value(id)});
    }}};
    steps.database = core::ControlDatabase::Users;
    return steps;
}

void UserList::DeleteApplicationUser()
{
    // 0 is no user's ID, so without a current row the count below leaves nobody out.
    const std::int32_t id = hasRows() ? currentId() : 0;
    // Only the others are counted. If users 3 and 5 are both administrators with access, deleting
    // 3 finds 5 and may go on; with 3 alone it is refused.
    const std::optional<bool> other = OtherAdministratorExists(id);
    // The failure has already been told, so this ends without a second message.
    if (!other)
        return;
    if (!*other) {
        ui::MsgBox(QStringLiteral("Cannot delete last active administrator."), ui::vbInformation);
        return;
    }
    // the user window here holds that row claimed: its wait would never end
    if (const UserMaint* open = ui::findForm<UserMaint>(); open && hasRows() && open->DataID() == id) {
        ui::MsgBox(QStringLiteral("That user is open in the user window. Close it first, then delete the user."),
                   ui::vbInformation);
        return;
    }
    if (!removeRow(UserRemovalSteps()))
        RefreshList(); // a row gone meanwhile leaves the list
}

} // namespace administration
