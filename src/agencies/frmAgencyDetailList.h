#pragma once
// "Agency Detail List": prints one agency's detail listing straight to the
// printer chosen in the Print dialog, with the sections ticked, then closes.
// Cancel in the Print dialog prints nothing and keeps the window open.
#include "platform/ui/Form.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace agencies {

class frmAgencyDetailList : public ui::Form {
    Q_OBJECT
public:
    frmAgencyDetailList();

    int AgencyID = 0;
    QString TitleLine1, TitleLine2, TitleLine3, TitleLine4;

    void ProceedButton_Click();

    QLineEdit* Text1[4] = {};
    QCheckBox* chkWorkSchedules = nullptr;
    QCheckBox* chkHours = nullptr;
    QCheckBox* chkBlacklist = nullptr;
    QPushButton* ProceedButton = nullptr;
    QPushButton* CancelButton = nullptr;

protected:
    void onActivate() override;

private:
    void enableButtons(bool enabled);
};

// Registers the window as the agency detail listing of the report launchers.
void RegisterAgencyDetailList();

} // namespace agencies
