/*
 * Opens the client windows for the rest of the program and registers the list and the visitor's
 * client window with core. ShowNewClientForm asks clientTypesExist first and goes on to the client
 * window only when a type is on file. A waiting visitor's client goes straight to ShowDetail, with
 * a request step that hands the names to the window. RegisterClientWindows must have run before
 * core can reach these windows by menu name or opener.
 */
#include "clients/ClientWindows.h"

#include "clients/ClientHooks.h"
#include "clients/frmClientList.h"
#include "clients/frmClientMaint.h"
#include "clients/frmClientSkillMaint.h"
#include "core/Connections.h"
#include "core/MenuTargets.h"
#include "core/Openers.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/SpareForms.h"

namespace clients {

void ShowClientList()
{
    ui::WaitCursor hourglass;
    ui::bringToFront(ui::form<frmClientList>());
}

namespace {

// Whether [Client Types] has a row; nothing when the database could not be
// opened (OpenConnection has said why).
std::optional<bool> clientTypesExist()
{
    db::Connection c;
    if (!core::OpenConnection(c, core::session().MainConnectionString))
        return std::nullopt;
    db::Recordset rs;
    // Stays empty when the query fails, so the caller can tell a failure, already shown in a
    // message, from an empty table, which gives false.
    std::optional<bool> exist;
    try {
        rs.Open(QStringLiteral("SELECT [ID] FROM [Client Types]"), c, db::CursorType::Keyset, db::LockType::ReadOnly);
        exist = !rs.Eof();
    } catch (const db::DbError& e) {
        ui::MsgBox(QStringLiteral("Error ") + QString::number(e.number()) + QStringLiteral("\r\r") + e.description(),
                   ui::vbOKOnly | ui::vbCritical);
    }
    // Reached after a caught DbError too, so both are closed on either path.
    core::CloseRecordset(rs);
    core::CloseConnection(c);
    return exist;
}

} // namespace

void ShowNewClientForm(QAbstractItemView* grid, const ui::DataSource* clientList, int& row)
{
    const std::optional<bool> haveTypes = clientTypesExist();
    if (!haveTypes)
        return;
    if (!*haveTypes) {
        ui::MsgBox(QStringLiteral("You must first set up your client types."), ui::vbOKOnly | ui::vbInformation);
        // The hook may be unset; then the message is all that happens.
        if (const auto& show = clientWindowHooks().showClientTypeList) {
            ui::WaitCursor hourglass;
            show();
        }
        return;
    }
    // A null or closed list counts as having no rows; RecordCount is asked only of an open one.
    const bool hasRows = clientList && clientList->isOpen() && clientList->RecordCount() >= 1;
    core::ShowDetail<frmClientMaint>(grid, core::OpenRequest::newRecord(), row, hasRows);
}

void ShowClientWindow(bool addMode, int dataId, const QString& lastName, const QString& firstName, const QString& middleName,
                      std::function<void()> notSaved)
{
    core::DetailWindowRef window = core::windowRef<frmClientMaint>();
    window.request = [&](ui::Form& f, const core::OpenRequest& request) {
        auto& w = static_cast<frmClientMaint&>(f);
        w.setOpenRequest(request);
        w.setLastName(lastName);
        w.setFirstName(firstName);
        w.setMiddleName(middleName);
        w.setWhenNotSaved(notSaved);
    };
    // No grid goes with this window, so the row handed back is dropped.
    int row = -1;
    // On false notSaved runs here; on true it is left to the window, which gets it through
    // setWhenNotSaved.
    if (!core::ShowDetail(window, nullptr, {addMode, dataId, {}}, row, true) && notSaved)
        notSaved();
}

core::DetailWindowRef ClientSkillWindow() { return core::windowRef<frmClientSkillMaint>(); }

void RegisterClientWindows()
{
    core::registerMenuTarget(QStringLiteral("frmClientList"), [] { ShowClientList(); });
    ui::spareForms().addKind<frmClientMaint>();
    core::registerClientWindowOpener([](const core::ClientWindowRequest& r) {
        ShowClientWindow(r.addMode, r.dataId, r.lastName, r.firstName, r.middleName, r.notTaken);
    });
}

} // namespace clients
