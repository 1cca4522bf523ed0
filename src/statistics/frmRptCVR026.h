#pragma once
// "Referral Source by Jurisdiction (Excel)": the period, the case date that
// defines it, the threshold and the assumed minimum wage of the jurisdiction
// success analysis. Proceed counts the cases, shows its progress, hands the
// workbook to the spreadsheet program and closes the window.
#include "core/CriteriaLayout.h"
#include "core/ProgressLine.h"
#include "core/RunWindow.h"
#include "statistics/SuccessRun.h"

class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace core {
class CancelPressWatch;
}

namespace statistics {

class frmRptCVR026 : public core::RunWindow, public core::ProceedAndCancel {
    Q_OBJECT
public:
    frmRptCVR026();

    // The five checks in order; false at the first that fails (its message
    // shown, the focus on its box), and while Cancel is being pressed.
    bool ValidateSuccessAnalysisCriteria();
    // The criteria as the boxes hold them (after the checks).
    SuccessCriteria criteria() const;

    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QRadioButton* Option3 = nullptr;
    QRadioButton* Option4 = nullptr;
    QLineEdit* txtStartDate = nullptr;
    QLineEdit* txtEndDate = nullptr;
    QRadioButton* optThreshold[3] = {};
    QLineEdit* txtPercent = nullptr;
    QToolButton* udPercentUp = nullptr;
    QToolButton* udPercentDown = nullptr;
    QLineEdit* txtMinCases = nullptr;
    QLineEdit* txtMinWage = nullptr;
    QLabel* lblPrompts[6] = {}; // 2 and 3 null: the progress lines' captions
    core::ProgressLine jurisdictionProgress, caseProgress;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void layOut();
    void optThreshold_Click();
    void stepPercent(int by);
    bool checkStartDate();
    bool checkEndDate();
    bool checkMinWage();
    bool checkPercent();
    bool checkMinCases();
    bool cancelling() const;
    void showProgress(bool shown);
    void runAnalysis();

    core::CancelPressWatch* cancelWatch_ = nullptr;
    bool cancelled_ = false;
};

} // namespace statistics
