#pragma once
// "Verify Client/Case Links": runs the link check with a bar per pass and
// offers the log of what it found.
#include "core/CriteriaLayout.h"
#include "core/RunWindow.h"

class QLabel;
class QProgressBar;

namespace clienttools {

class frmVerifyClientCaseLinks : public core::RunWindow, public core::ProceedAndCancel {
    Q_OBJECT
public:
    frmVerifyClientCaseLinks();

    void cmdProceed_Click();

    QLabel* Label1 = nullptr;
    QLabel* lblClientProgress = nullptr;
    QLabel* lblCaseProgress = nullptr;
    QLabel* lblPaymentProgress = nullptr;
    QLabel* lblWorkProgress = nullptr;
    QProgressBar* pnlClientProgress = nullptr;
    QProgressBar* pnlCaseProgress = nullptr;
    QProgressBar* pnlPaymentProgress = nullptr;
    QProgressBar* pnlWorkProgress = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void offerLog(const QString& path);
};

} // namespace clienttools
