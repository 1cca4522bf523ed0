#pragma once
// The client window's photo page: the client's picture (or none), the
// picture dialogs of the Add/Update and Import buttons, and the larger view
// on a double click.
#include <QObject>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace clients {

class ClientMaintPhoto : public QObject {
public:
    // The page's controls, and the window's client and picture answers.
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
        std::function<void(const QString&)> setPhoto;
    };

    explicit ClientMaintPhoto(Parts parts);

    // Shows the stored picture; a removal the picture dialog asked for is
    // carried out first.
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
