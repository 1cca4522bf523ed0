#pragma once
// "Processing Stats Parameters": the date range whose waiting-list
// processing statistics an administrator copies into a "RawData" workbook.
// Proceed, once both dates pass, runs and then closes the window.
#include "core/CriteriaLayout.h"
#include "core/RunWindow.h"

class QLabel;
class QLineEdit;

namespace core {
class CancelPressWatch;
}

namespace statistics {

class frmStatsWorksheets : public core::RunWindow, public core::ProceedAndCancel {
    Q_OBJECT
public:
    frmStatsWorksheets();

    void cmdProceed_Click();

    QLineEdit* txtStart = nullptr;
    QLineEdit* txtEnd = nullptr;
    QLabel* lblPrompts[2] = {};

private:
    bool checkStart();
    bool checkEnd();

    core::CancelPressWatch* cancelWatch_ = nullptr;
};

} // namespace statistics
