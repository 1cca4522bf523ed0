/*
 * Shows a client's stored picture on a page whose controls may come later, and passes taking,
 * importing and enlarging a picture on to dialogs reached through the window hooks. The picture
 * lives as a file named by client ID, so what is shown is decided by looking on disk. A removal
 * asked for earlier is kept as a flag in the window and carried out by the next ShowPhoto. Dialog
 * answers go back to the window through keepAnswer; the label changes when ShowPhoto runs again.
 */
#include "clients/ClientMaintPhoto.h"

#include "clients/ClientHooks.h"
#include "core/FileTools.h"
#include "core/Pictures.h"
#include "core/SettingsReaders.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <utility>

namespace clients {

ClientMaintPhoto::ClientMaintPhoto(Parts parts) : QObject(nullptr), c_(std::move(parts))
{
    // With no picture label yet, nothing is connected here and controlsMade has to be called when
    // the page is made.
    if (c_.imgClient)
        controlsMade(c_.imgClient, c_.cmdPhoto, c_.cmdPhotoImport);
}

void ClientMaintPhoto::controlsMade(QLabel* imgClient, QPushButton* cmdPhoto, QPushButton* cmdPhotoImport)
{
    c_.imgClient = imgClient;
    c_.cmdPhoto = cmdPhoto;
    c_.cmdPhotoImport = cmdPhotoImport;
    c_.imgClient->installEventFilter(this);
    QObject::connect(c_.cmdPhoto, &QPushButton::clicked, c_.window, [this] { cmdPhoto_Click(); });
    QObject::connect(c_.cmdPhotoImport, &QPushButton::clicked, c_.window, [this] { cmdPhotoImport_Click(); });
}

void ClientMaintPhoto::ShowPhoto()
{
    // The setting counts as false when it cannot be read; then neither a waiting removal nor the
    // display is carried out.
    if (!core::SettingOr(false, core::GetCapturePhotos))
        return;
    const QString path = core::ClientPhotoPath(c_.clientId());
    const QString folder = QFileInfo(path).absolutePath() + u'/';
    // The answer is the file's name without its folder, empty when there is none, so the folder is
    // put in front again below.
    QString found = core::FileExists(path);
    if (!found.isEmpty() && c_.removePhoto()) {
        core::DeleteFileChecked(folder + found);
        // Cleared with the deletion, so a picture stored later is not deleted by the next call.
        c_.setRemovePhoto(false);
        found.clear();
    }
    if (!c_.imgClient)
        return; // the page is not made (photos were not captured when the window was made)
    if (found.isEmpty()) {
        c_.cmdPhoto->setText(QStringLiteral("Add"));
        c_.imgClient->clear();
    } else {
        c_.cmdPhoto->setText(QStringLiteral("Update"));
        core::LoadPictureInto(folder + found, c_.imgClient);
    }
    c_.imgClient->update();
}

void ClientMaintPhoto::getPicture(bool import)
{
    const auto& getPicture = clientWindowHooks().getPicture;
    if (!getPicture || !c_.isValid())
        return;
    ui::WaitCursor hourglass;
    core::PictureRequest request;
    // Client 0 serves just to get the folder: the file name is cut off the path.
    request.TemporaryFilepath = QFileInfo(core::ClientPhotoPath(0)).absolutePath() + u'/';
    request.ReturnJPG = false;
    request.TemporaryFilename = c_.Text3->text();
    request.answer = c_.keepAnswer;
    getPicture(import, request);
}

void ClientMaintPhoto::cmdPhoto_Click() { getPicture(false); }

void ClientMaintPhoto::cmdPhotoImport_Click() { getPicture(true); }

void ClientMaintPhoto::imgClient_DblClick()
{
    if (core::FileExists(core::ClientPhotoPath(c_.clientId())).isEmpty()) {
        ui::MsgBox(QStringLiteral("No photograph available.  "), ui::vbInformation);
        return;
    }
    if (const auto& show = clientWindowHooks().showClientPicture) {
        ui::WaitCursor hourglass;
        show(c_.clientId());
    }
}

bool ClientMaintPhoto::eventFilter(QObject* watched, QEvent* event)
{
    // The label has no double click signal, so the event is caught here and goes no further.
    if (watched == c_.imgClient && event->type() == QEvent::MouseButtonDblClick) {
        imgClient_DblClick();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace clients
