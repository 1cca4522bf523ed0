#pragma once
// "Import Existing Photo": makes a picture file a client's photo (written
// as a bitmap under the client's ID), optionally deleting the original; the
// folder of the last import is remembered for the user.
#include "core/PictureRequest.h"
#include "core/WindowParts.h"
#include "platform/ui/Form.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QTreeView;

namespace clienttools {

class PictureFileLists;

class frmImportPhoto : public ui::Form, public core::OkCancelButtons {
    Q_OBJECT
public:
    frmImportPhoto();

    void setRequest(const core::PictureRequest& request) { request_ = request; }
    void setFolder(const QString& folder);
    QString folder() const;

    void File1_Click();
    void OkButton_Click();
    void CancelButton_Click();

    QLabel* Label4 = nullptr;
    QTreeView* Dir1 = nullptr;
    QLabel* Label2 = nullptr;
    QListWidget* File1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* imgPreview = nullptr;
    QCheckBox* chkRemoveOriginal = nullptr;
    QLabel* Label1 = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutPreview();
    QString selectedPath() const;

    core::PictureRequest request_;
    PictureFileLists* lists_ = nullptr;
};

// Opens the dialog on a request (one instance).
void ShowImportPhoto(const core::PictureRequest& request);

} // namespace clienttools
