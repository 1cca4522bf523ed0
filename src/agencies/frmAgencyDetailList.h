#pragma once
// "Agency Detail List": prints one agency's detail listing straight to the
// printer chosen in the Print dialog, with the sections ticked, then closes.
// Cancel in the Print dialog prints nothing and keeps the window open.
#include "core/DetailListWindow.h"

namespace agencies {

class frmAgencyDetailList : public core::DetailListWindow {
    Q_OBJECT
public:
    frmAgencyDetailList();

    int AgencyID = 0;

    void ProceedButton_Click();

    QCheckBox* chkWorkSchedules = nullptr;
    QCheckBox* chkHours = nullptr;
    QCheckBox* chkBlacklist = nullptr;

protected:
    void proceed() override { ProceedButton_Click(); }
};

// Registers the window as the agency detail listing of the report launchers.
void RegisterAgencyDetailList();

} // namespace agencies
