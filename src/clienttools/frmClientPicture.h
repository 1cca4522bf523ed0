#pragma once
// "Picture of Client": a client's photo enlarged, stretched over the
// window; read once, at the first activation.
#include "platform/ui/Form.h"

class QLabel;

namespace clienttools {

class frmClientPicture : public ui::Form {
    Q_OBJECT
public:
    frmClientPicture();

    int DataID() const { return dataId_; }
    void setDataID(int id) { dataId_ = id; }
    bool pictureLoaded() const { return loaded_; }

    QLabel* imgPicture = nullptr;

protected:
    void onActivate() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int dataId_ = 0;
    bool loaded_ = false;
};

// Opens the viewer on a client (one instance: an open viewer takes the ID
// and comes forward without reading the photo again).
void ShowClientPicture(int clientId);

} // namespace clienttools
