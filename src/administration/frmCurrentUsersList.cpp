/*
 * Lists the logon sessions that are still open, with user, workstation and start time. The window
 * gives its base class an opening query for ID -1 and the real query through listQuery. The real
 * query is built by CurrentUsersQuery, a free function, so it can be used without creating the
 * window.
 */
#include "administration/frmCurrentUsersList.h"

#include "core/WindowParts.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace administration {

namespace {

// The inner joins leave out a session whose user or workstation row no longer exists. The
// session's [Computer ID] is matched with the ID of the workstation list.
const QString kFields = QStringLiteral(
    "SELECT [Access Log].[ID], [Application User List].[User Name], [Application Workstation List].[Workstation Name], "
    "[Access Log].[Time In] FROM [Application User List] INNER JOIN ([Application Workstation List] INNER JOIN [Access Log] ON "
    "[Application Workstation List].ID = [Access Log].[Computer ID]) ON [Application User List].ID = [Access Log].[User ID]");
// A session counts as open only when it has no end time and is not marked terminated; one ended
// either way drops out. The leading space separates this text from the join before it.
const QString kCondition = QStringLiteral(
    " WHERE [Access Log].[Time Out] Is Null AND [Access Log].Terminated = False AND [Application User List].[Allow Access] = True "
    "AND [Application Workstation List].[Allow Access] = True");

} // namespace

QString CurrentUsersQuery() { return kFields + kCondition + QStringLiteral(" ORDER BY [Access Log].[Time In]"); }

frmCurrentUsersList::frmCurrentUsersList()
    : core::ListWindowBase(QStringLiteral("frmCurrentUsersList"), QStringLiteral("adoCurrentUsers"),
                           kFields + QStringLiteral(" WHERE [Access Log].ID = -1"), core::ControlDatabase::Users)
{
    setWindowTitle(QStringLiteral("Current Users"));
    grdCurrentUsers = grid();
    grdCurrentUsers->setObjectName(QStringLiteral("grdCurrentUsers"));
    // The names here are the column names that the query returns, so a change to the select list
    // has to be made here too.
    grdCurrentUsers->setColumns({{QStringLiteral("ID"), QString(), 50},
                                 {QStringLiteral("User Name"), QString(), 150},
                                 {QStringLiteral("Workstation Name"), QString(), 150},
                                 {QStringLiteral("Time In"), QString(), 160}});
    CloseButton = core::MakeButton(this, QStringLiteral("Close"), QStringLiteral("CloseButton"));
    connect(CloseButton, &QPushButton::clicked, this, [this] { unload(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdCurrentUsers, 1);
    auto* buttons = core::ButtonsAtRight({CloseButton});
    layout->addLayout(buttons);
    resize(560, 300);
    setMinimumSize(size());
}

QString frmCurrentUsersList::listQuery() const { return CurrentUsersQuery(); }

} // namespace administration
