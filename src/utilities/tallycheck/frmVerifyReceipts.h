#pragma once
// Tallycheck's one window: Proceed verifies the receipts (the labels show
// each pass and the errors found), Close ends the program. While a
// verification runs, Proceed is hidden and Close disabled; the window's own
// close waits for the verification's end.
#include "core/RunWindow.h"
#include "utilities/tallycheck/VerifyReceipts.h"

#include <array>

class QLabel;
class QPushButton;

namespace tallycheck {

class frmVerifyReceipts : public core::RunWindow {
    Q_OBJECT
public:
    frmVerifyReceipts();

    QLabel* lblErrorCount;
    QPushButton* cmdProceed;
    QPushButton* cmdClose;
    std::array<QLabel*, 2> lblMajor;
    std::array<QLabel*, 2> lblMinor;

    // Reads the settings (their boxes come before the window shows).
    void Form_Load();
    void cmdProceed_Click();
    void cmdClose_Click();

    bool setupIncomplete() const { return SetupIncomplete; }
    // The last verification's outcome.
    const VerifyResult& lastResult() const { return last_; }

    // The labels as the verification's display (each text painted at once).
    VerifyDisplay display();

    // Tests replace these before Proceed.
    VerifyOptions options;

private:
    bool SetupIncomplete = false;
    VerifyResult last_;
};

} // namespace tallycheck
