#pragma once
// "Agency Hours Worked Parameters": the year and case type of the agency
// hours worked report. Proceed with a numeric year closes the window, which
// on its way out copies the user's rows and requests cvr004.rpt.
#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;

namespace ui {
class DataCombo;
class DataSource;
}

namespace reports {

class frmRptCVR004 : public ui::Form {
    Q_OBJECT
public:
    frmRptCVR004();

protected:
    void onUnload() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void cmdProceed_Click();

    QLineEdit* txtYear = nullptr;
    ui::DataCombo* DataCombo1 = nullptr;
    ui::DataSource* adoTypes = nullptr;
    QPushButton* cmdProceed = nullptr;
    QPushButton* cmdCancel = nullptr;
    bool proceeded_ = false;
};

} // namespace reports
