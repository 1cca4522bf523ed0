#pragma once
// "Case Detail List": prints one case's Case Detail Report straight to the
// printer (or PDF file) chosen in the Print dialog, with the parts ticked,
// then closes. Cancel in the Print dialog prints nothing and closes too.
#include "core/DetailListWindow.h"

namespace statistics {

class frmCaseDetailList : public core::DetailListWindow {
    Q_OBJECT
public:
    frmCaseDetailList();

    int CaseID = 0;

    void PrintCaseDetailReport();

    QCheckBox* chkFeePayments = nullptr;
    QCheckBox* chkRestitution = nullptr;
    QCheckBox* chkNotices = nullptr;
    QCheckBox* chkWorkSchedules = nullptr;
    QCheckBox* chkCaseHistory = nullptr;
    QCheckBox* chkAddressHistory = nullptr;

protected:
    void proceed() override { PrintCaseDetailReport(); }
};

// Registers the window as the case detail listing of the report launchers.
void RegisterCaseDetailList();

} // namespace statistics
