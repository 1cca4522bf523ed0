#pragma once
// "Verify Client/Case Links": runs the link check with a bar per pass and
// offers the log of what it found.
#include "core/CriteriaLayout.h"
#include "core/ProgressLine.h"
#include "core/RunWindow.h"

class QLabel;

namespace clienttools {

class frmVerifyClientCaseLinks : public core::RunWindow, public core::ProceedAndCancel {
    Q_OBJECT
public:
    frmVerifyClientCaseLinks();

    void cmdProceed_Click();

    QLabel* Label1 = nullptr;
    // the bar of each pass: clients, cases, payments, work schedules
    core::ProgressLine clientProgress, caseProgress, paymentProgress, workProgress;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void offerLog(const QString& path);
};

} // namespace clienttools
