#pragma once
// The set-up before a scan ("Preview"): the source, and a scanner's mode
// and resolution or a camera's live picture.
#include "clienttools/PictureSources.h"

#include <QDialog>

class QComboBox;
class QPushButton;
class QStackedWidget;

namespace clienttools {

class frmScanSetup : public QDialog {
    Q_OBJECT
public:
    frmScanSetup(const PictureSourceList& sources, int chosen, QWidget* parent);
    ~frmScanSetup() override;

    // The source chosen (its settings applied), or nothing on Cancel.
    PictureSource* chosen() const;

    QComboBox* cboSource = nullptr;
    QComboBox* cboMode = nullptr;
    QComboBox* cboResolution = nullptr;
    QPushButton* cmdScan = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void sourceChanged(int index);
    void accepted();

    const PictureSourceList& sources_;
    QStackedWidget* pages_ = nullptr;
    QWidget* live_ = nullptr;
};

} // namespace clienttools
