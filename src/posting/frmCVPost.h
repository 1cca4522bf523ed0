#pragma once
// The posting window: the options of one run and its progress. Proceed runs
// the posting (PostingRun.h); a refusal because the database is in use keeps
// the options for the next Proceed. The window cannot be closed from its
// title bar once shown, only with Cancel or by the end of a run.
#include "core/ProgressLine.h"
#include "core/RunWindow.h"
#include "posting/PostingRun.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace posting {

class frmCVPost : public core::RunWindow {
    Q_OBJECT
public:
    frmCVPost();

    QGroupBox* Frame1;
    QCheckBox* chkPayments;
    QCheckBox* chkRestitution;
    QCheckBox* chkSchedule;
    QGroupBox* Frame2;
    QRadioButton* optLog2Screen;
    QRadioButton* optLog2File;
    QCheckBox* chkClear;
    QCheckBox* chkDates;
    QLabel* lblPrompts[3];
    QLineEdit* txtStartYear;
    QLineEdit* txtEndYear;
    QPushButton* cmdProceed;
    QPushButton* cmdCancel;
    // the run's step in words (lblStatus) over its bar (pnlProgress)
    core::ProgressLine progress;

    void cmdProceed_Click();
    void cmdCancel_Click();

    // What the last run did (for those who look after it).
    const RunResult& lastRun() const { return lastRun_; }

protected:
    void onActivate() override;
    void onUnload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void setOptionsEnabled(bool enabled);
    PostingOptions options() const;
    PostingFeedback feedback();

    bool activated_ = false;
    PostingState state_;
    RunResult lastRun_;
};

} // namespace posting
