#pragma once
// "Verify Client/Case Links": runs the link check with a bar per pass and
// offers the log of what it found.
#include "core/RunWindow.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace clienttools {

class frmVerifyClientCaseLinks : public core::RunWindow {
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
    QPushButton* cmdProceed = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void offerLog(const QString& path);
};

} // namespace clienttools
