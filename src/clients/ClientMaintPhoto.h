#pragma once
// The client window's photo page: the client's picture (or none), the
// picture dialogs of the Add/Update and Import buttons, and the larger view
// on a double click.
#include <QObject>

namespace clients {

class frmClientMaint;

class ClientMaintPhoto : public QObject {
public:
    explicit ClientMaintPhoto(frmClientMaint& window);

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

    frmClientMaint& w_;
};

} // namespace clients
