/*
 * Makes the client tools reachable by entering the menu windows under their names and handing the
 * client window a function for the transfer, so RegisterClientToolWindows has to run before either
 * way in works.
 */
#include "clienttools/ClientToolWindows.h"

#include "clients/ClientHooks.h"
#include "clienttools/PhotoWindows.h"
#include "clienttools/frmCombineClients.h"
#include "clienttools/frmTransferClient.h"
#include "clienttools/frmVerifyClientCaseLinks.h"
#include "core/MenuTargets.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"

namespace clienttools {

void ShowTransferClient(int clientId)
{
    frmTransferClient& w = ui::form<frmTransferClient>();
    w.show();
    w.activateWindow();
    w.setDataID(clientId);
}

void RegisterClientToolWindows()
{
    core::registerMenuTarget(QStringLiteral("frmCombineClients"), [] {
        ui::WaitCursor hourglass;
        ui::bringToFront(ui::form<frmCombineClients>());
    });
    core::registerMenuTarget(QStringLiteral("frmVerifyClientCaseLinks"), [] {
        ui::WaitCursor hourglass;
        ui::bringToFront(ui::form<frmVerifyClientCaseLinks>());
    });
    // Hooked as a plain function pointer, so the client window's code needs no include from here.
    clients::clientWindowHooks().transferClient = &ShowTransferClient;
    RegisterPhotoWindows();
}

} // namespace clienttools
