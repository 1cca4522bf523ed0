#pragma once
// "Get Picture File": a picture for the client window (a client's photo)
// or the agency window (its map): a file chosen from the folder and file
// lists, a scan from a scanner or camera, or the removal of the caller's
// picture. It answers the caller through the request's `answer` and stores
// nothing itself.
#include "clienttools/PictureSources.h"
#include "core/PictureRequest.h"
#include "platform/ui/Form.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTreeView;

namespace clienttools {

class PictureFileLists;

class frmGetPictureFile : public ui::Form {
    Q_OBJECT
public:
    frmGetPictureFile();
    ~frmGetPictureFile() override;

    // The picture request; a new request replaces the whole of the last one.
    void setRequest(const core::PictureRequest& request) { request_ = request; }
    const core::PictureRequest& request() const { return request_; }

    // The folder of the lists.
    void setFolder(const QString& folder);
    QString folder() const;

    void cmdSelect_Click();
    void cmdScan_Click();
    void cmdRemove_Click();
    void cmdCancel_Click();
    void File1_Click();
    // The preview's ratio for the scan size chosen.
    void layoutPreview();

    QTreeView* Dir1 = nullptr;
    QListWidget* File1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* cmdSelect = nullptr;
    QPushButton* cmdScan = nullptr;
    QPushButton* cmdRemove = nullptr;
    QPushButton* cmdCancel = nullptr;
    QGroupBox* Frame1 = nullptr;
    QRadioButton* optCreditCard = nullptr;
    QRadioButton* optPage = nullptr;
    QRadioButton* optCam = nullptr;
    QCheckBox* chkPreview = nullptr;
    QCheckBox* chkTrace = nullptr;
    QLabel* imgPreview = nullptr;
    QLabel* ImgEdit1 = nullptr; // the scan as it came from the source

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    void scanSizeClicked();
    void answer(const core::PictureAnswer& a);
    QString selectedPath() const;
    // The source of this scan: the set-up window's choice with "Preview",
    // else the one chosen last or the first; nothing when none or cancelled.
    PictureSource* chooseSource(QString& whyNone);

    core::PictureRequest request_;
    PictureFileLists* lists_ = nullptr;
    PictureSourceList sources_;
};

// Opens the dialog on a request (one instance: an open dialog takes the new
// request in full).
void ShowGetPictureFile(const core::PictureRequest& request);

} // namespace clienttools
