#include "clients/ClientMaintPhoto.h"

#include "clients/ClientHooks.h"
#include "clients/frmClientMaint.h"
#include "core/FileTools.h"
#include "core/Pictures.h"
#include "core/SettingsReaders.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace clients {

ClientMaintPhoto::ClientMaintPhoto(frmClientMaint& window)
    : QObject(nullptr), w_(window)
{
    w_.imgClient->installEventFilter(this);
    QObject::connect(w_.cmdPhoto, &QPushButton::clicked, &w_, [this] { cmdPhoto_Click(); });
    QObject::connect(w_.cmdPhotoImport, &QPushButton::clicked, &w_, [this] { cmdPhotoImport_Click(); });
}

void ClientMaintPhoto::ShowPhoto()
{
    if (!core::SettingOr(false, core::GetCapturePhotos))
        return;
    const QString path = core::ClientPhotoPath(w_.DataID());
    const QString folder = QFileInfo(path).absolutePath() + u'/';
    QString found = core::FileExists(path);
    if (!found.isEmpty() && w_.RemovePhoto()) {
        core::DeleteFileChecked(folder + found);
        w_.setRemovePhoto(false);
        found.clear();
    }
    if (found.isEmpty()) {
        w_.cmdPhoto->setText(QStringLiteral("Add"));
        w_.imgClient->clear();
    } else {
        w_.cmdPhoto->setText(QStringLiteral("Update"));
        core::LoadPictureInto(folder + found, w_.imgClient);
    }
    w_.imgClient->update();
}

void ClientMaintPhoto::getPicture(bool import)
{
    const auto& getPicture = clientWindowHooks().getPicture;
    if (!getPicture || !w_.IsValid())
        return;
    ui::WaitCursor hourglass;
    core::PictureRequest request;
    request.TemporaryFilepath = QFileInfo(core::ClientPhotoPath(0)).absolutePath() + u'/';
    request.ReturnJPG = false;
    request.TemporaryFilename = w_.Text3->text();
    request.answer = [window = QPointer<frmClientMaint>(&w_)](const core::PictureAnswer& a) {
        if (!window)
            return;
        if (a.Photo)
            window->setPhoto(*a.Photo);
        if (a.RemovePhoto)
            window->setRemovePhoto(true);
    };
    getPicture(import, request);
}

void ClientMaintPhoto::cmdPhoto_Click() { getPicture(false); }

void ClientMaintPhoto::cmdPhotoImport_Click() { getPicture(true); }

void ClientMaintPhoto::imgClient_DblClick()
{
    if (core::FileExists(core::ClientPhotoPath(w_.DataID())).isEmpty()) {
        ui::MsgBox(QStringLiteral("No photograph available.  "), ui::vbInformation);
        return;
    }
    if (const auto& show = clientWindowHooks().showClientPicture) {
        ui::WaitCursor hourglass;
        show(w_.DataID());
    }
}

bool ClientMaintPhoto::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == w_.imgClient && event->type() == QEvent::MouseButtonDblClick) {
        imgClient_DblClick();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace clients
