#include "clients/ClientWindows.h"

#include "clients/ClientHooks.h"
#include "clients/frmClientList.h"
#include "clients/frmClientMaint.h"
#include "core/Openers.h"
#include "mainwindow/MenuTargets.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

namespace clients {

void ShowClientList()
{
    ui::WaitCursor hourglass;
    ui::bringToFront(ui::form<frmClientList>());
}

void ShowNewClientForm(QAbstractItemView* grid, const ui::DataSource* clientList, int& row)
{
    // core::ShowNewClientForm without the client type list's class, which
    // is opened through its hook
    const std::optional<bool> haveTypes = core::detail::clientTypesExist();
    if (!haveTypes)
        return;
    if (!*haveTypes) {
        core::detail::ShowNoClientTypesMessage();
        if (const auto& show = clientWindowHooks().showClientTypeList) {
            ui::WaitCursor hourglass;
            show();
        }
        return;
    }
    const bool hasRows = clientList && clientList->isOpen() && clientList->RecordCount() >= 1;
    core::ShowGridRowDetail<frmClientMaint>(grid, true, -1, row, hasRows);
}

void ShowClientWindow(bool addMode, int dataId, const QString& lastName, const QString& firstName, const QString& middleName)
{
    if (ui::findForm<frmClientMaint>()) {
        ui::MsgBox(QStringLiteral("That window is already open with another record."), ui::vbOKOnly | ui::vbInformation);
        return;
    }
    ui::WaitCursor hourglass;
    auto& w = ui::form<frmClientMaint>();
    w.setProperty("AddMode", addMode);
    w.setProperty("DataID", dataId);
    w.setProperty("LastName", lastName);
    w.setProperty("FirstName", firstName);
    w.setProperty("MiddleName", middleName);
    w.show();
    w.activateWindow();
}

void RegisterClientWindows()
{
    mainwindow::registerMenuTarget(QStringLiteral("frmClientList"), [] { ShowClientList(); });
    mainwindow::registerClientWindowOpener([](const mainwindow::ClientWindowRequest& r) {
        ShowClientWindow(r.addMode, r.dataId, r.lastName, r.firstName, r.middleName);
    });
}

} // namespace clients
