/*
 * Connects the CVMenu form with the rest of the program: shows it, registers the waiting-list
 * entry window and reports on its grid.
 */
#include "mainwindow/MainWindow.h"

#include "clients/ClientHooks.h"
#include "mainwindow/CVMenu.h"
#include "mainwindow/SessionEnd.h"
#include "mainwindow/frmWaitingListMaint.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/SpareForms.h"

#include <QTableView>

namespace mainwindow {

void ShowMainWindow()
{
    InstallSessionEndHandlers();
    ui::bringToFront(ui::form<CVMenu>());
    ui::spareForms().makeWhenIdle();
}

void RegisterMainWindowWindows()
{
    clients::clientWindowHooks().waitingListEntry = core::windowRef<frmWaitingListMaint>();
}

bool WaitingListShown()
{
    const CVMenu* menu = ui::findForm<CVMenu>();
    // isVisibleTo ignores whether the menu window itself is shown at the moment.
    return menu && menu->grdWaitingList->isVisibleTo(menu);
}

} // namespace mainwindow
