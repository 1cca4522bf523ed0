#pragma once
// "Case Detail List": prints one case's Case Detail Report straight to the
// printer (or PDF file) chosen in the Print dialog, with the parts ticked,
// then closes. Cancel in the Print dialog prints nothing and closes too.
#include "platform/ui/Form.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace statistics {

class frmCaseDetailList : public ui::Form {
    Q_OBJECT
public:
    frmCaseDetailList();

    int CaseID = 0;
    QString TitleLine1, TitleLine2, TitleLine3, TitleLine4;

    void PrintCaseDetailReport();

    QLineEdit* Text1[4] = {};
    QCheckBox* chkFeePayments = nullptr;
    QCheckBox* chkRestitution = nullptr;
    QCheckBox* chkNotices = nullptr;
    QCheckBox* chkWorkSchedules = nullptr;
    QCheckBox* chkCaseHistory = nullptr;
    QCheckBox* chkAddressHistory = nullptr;
    QPushButton* ProceedButton = nullptr;
    QPushButton* CancelButton = nullptr;

protected:
    void onActivate() override;

private:
    void enableButtons(bool enabled);
};

// Registers the window as the case detail listing of the report launchers.
void RegisterCaseDetailList();

} // namespace statistics
