// The client window's hand-overs: the photo dialogs, the waiting list and
// the transfer to the office database.
#include "clients/frmClientMaint.h"

#include "clients/ClientHooks.h"
#include "clients/WaitingListEntry.h"
#include "core/FileTools.h"
#include "core/Pictures.h"
#include "core/Session.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

#include <QFileInfo>
#include <QLineEdit>

namespace clients {

namespace {

// Hands the client over to other windows through the functions registered in clientWindowHooks().
// The photo buttons check the entries but save nothing, while the waiting list and the transfer
// check, save and then unload the window. The transfer is only noted in TransferRequested, for the
// unload to act on. The photo folder is taken from the path for client 0, of which only the
// directory is used.
QString photosFolder() { return QFileInfo(core::ClientPhotoPath(0)).absolutePath() + u'/'; }

} // namespace

void frmClientMaint::cmdPhoto_Click()
{
    const auto& getPicture = clientWindowHooks().getPicture;
    if (!getPicture || !IsValid())
        return;
    ui::WaitCursor hourglass;
    getPicture(this, false, photosFolder(), Text3->text());
}

void frmClientMaint::cmdPhotoImport_Click()
{
    const auto& getPicture = clientWindowHooks().getPicture;
    if (!getPicture || !IsValid())
        return;
    ui::WaitCursor hourglass;
    // Differs from cmdPhoto_Click() only in the true passed here.
    getPicture(this, true, photosFolder(), Text3->text());
}

void frmClientMaint::imgClient_DblClick()
{
    // FileExists() answers with text, and an empty one means there is no file.
    if (core::FileExists(core::ClientPhotoPath(dataId_)).isEmpty()) {
        ui::MsgBox(QStringLiteral("No photograph available.  "), ui::vbInformation);
        return;
    }
    if (const auto& show = clientWindowHooks().showClientPicture) {
        ui::WaitCursor hourglass;
        show(dataId_);
    }
}

void frmClientMaint::cmdWaiting_Click()
{
    const core::DetailWindowRef& entryWindow = clientWindowHooks().waitingListEntry;
    if (entryWindow && entryWindow.loaded()) {
        ui::MsgBox(QStringLiteral("That window is already open with another record."), ui::vbOKOnly | ui::vbInformation);
        return;
    }
    if (!IsValid())
        return;
    // Copied before the save, as the entry is made from them afterwards.
    const int clientId = clientIdFromBox();
    const QString first = Text1->text();
    const QString last = Text2->text();
    if (!SaveRecord())
        return;
    OkPressed = true;
    const int entry = PutOnWaitingList(clientId, first, last);
    if (entry && entryWindow) {
        ui::Form& w = entryWindow.load();
        entryWindow.request(w, core::OpenRequest::record(entry));
        w.show();
        w.activateWindow();
    }
    unload();
}

void frmClientMaint::cmdRemote_Click()
{
    // The order matters: without the hook nothing is checked, and an invalid client is not saved.
    if (!clientWindowHooks().transferClient || !IsValid() || !SaveRecord())
        return;
    OkPressed = true;
    TransferRequested = true;
    unload();
}

} // namespace clients
