#pragma once
// "Agency Hours Worked Parameters": the year and case type of the agency
// hours worked report. Proceed with a numeric year closes the window, which
// on its way out copies the user's rows and requests cvr004.rpt.
#include "core/CriteriaLayout.h"
#include "platform/ui/Form.h"

class QLineEdit;

namespace ui {
class DataCombo;
class DataSource;
}

namespace reports {

class frmRptCVR004 : public ui::Form, public core::ProceedAndCancel {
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
    bool proceeded_ = false;
};

} // namespace reports
