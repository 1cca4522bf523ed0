#pragma once
// The client window's photo page: the client's picture (or none), the
// picture dialogs of the Add/Update and Import buttons, and the larger view
// on a double click. The page's controls are made with the page (when the
// window opens on it, or never while photos are not captured).
#include "core/PictureRequest.h"

#include <QObject>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace clients {

class ClientMaintPhoto : public QObject {
public:
    // The window, its client and picture answers; the page's controls come
    // with controlsMade.
    struct Parts {
        QWidget* window = nullptr;
        QLabel* imgClient = nullptr;
        QPushButton* cmdPhoto = nullptr;
        QPushButton* cmdPhotoImport = nullptr;
        QLineEdit* Text3 = nullptr; // Database ID
        std::function<int()> clientId;
        std::function<bool()> isValid;
        std::function<bool()> removePhoto;
        std::function<void(bool)> setRemovePhoto;
        std::function<void(const core::PictureAnswer&)> keepAnswer; // the picture dialogs' answers
    };

    explicit ClientMaintPhoto(Parts parts);

    // The page's controls, made with it.
    void controlsMade(QLabel* imgClient, QPushButton* cmdPhoto, QPushButton* cmdPhotoImport);

    // Shows the stored picture (on the page once made); a removal the
    // picture dialog asked for is carried out first.
    void ShowPhoto();
    void cmdPhoto_Click();
    void cmdPhotoImport_Click();
    void imgClient_DblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void getPicture(bool import);

    Parts c_;
};

} // namespace clients
