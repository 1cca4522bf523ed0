#pragma once
// "Photo Usage Analysis": counts the photos of archived, deceased and
// inactive clients and the orphaned photo files, and removes them on
// request (administrators only, from the Utilities menu).
#include "clienttools/PhotoUsage.h"
#include "core/RunWindow.h"
#include "platform/ui/WidgetsFwd.h"

namespace clienttools {

class frmPhotoUsage : public core::RunWindow {
    Q_OBJECT
public:
    frmPhotoUsage();

    void cmdScan_Click();

    QLabel* Label1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QCheckBox* chkArchive = nullptr;
    QCheckBox* chkDeceased = nullptr;
    QCheckBox* chkInactive = nullptr;
    QCheckBox* chkOrphans = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtCutoffDate = nullptr;
    QGroupBox* Frame2 = nullptr;
    QRadioButton* optScanOnly = nullptr;
    QRadioButton* optRemove = nullptr;
    QPushButton* cmdScan = nullptr;
    QPushButton* cmdClose = nullptr;
    QLabel* lblStats = nullptr;

private:
    PhotoUsageOptions checkedNow() const;
    void ShowPhotoUsageResults(const PhotoUsageCounts& counts);
    void setInputsEnabled(bool enabled);
    void txtCutoffDate_LostFocus();

    bool removeMode_ = false;
};

// Opens the one instance (the menu's "&Photo Usage Analysis").
void ShowPhotoUsage();

} // namespace clienttools
