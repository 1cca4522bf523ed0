#pragma once
// "Search for Missing Receipts": the check over a range of receipt numbers
// or over the fee payments of a date range; the log goes to the data folder
// and, when something was found, is offered in the text editor.
#include "core/CriteriaLayout.h"
#include "core/ProgressLine.h"
#include "core/RunWindow.h"
#include "payments/MissingReceipts.h"

#include <QDateTime>

#include <functional>
#include <optional>

namespace db { class Connection; }

class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace payments {

class frmMissingReceipts : public core::RunWindow, public core::ProceedAndCancel {
    Q_OBJECT
public:
    frmMissingReceipts();
    ~frmMissingReceipts() override;

    void cmdProceed_Click();
    // The log of the last scan (its full path).
    const QString& logPath() const { return logPath_; }

    QRadioButton* optReceipts = nullptr;
    QRadioButton* optDates = nullptr;
    QLineEdit* Text1 = nullptr; // starting receipt number
    QLineEdit* Text2 = nullptr; // ending receipt number
    QDateEdit* dpStart = nullptr;
    QDateEdit* dpEnd = nullptr;
    QLabel* lblPrompts[6] = {}; // 2 null: the progress line's caption
    core::ProgressLine feeProgress;

private:
    void buildControls();
    void FillReceiptRange();
    void ShowRangeControls();
    bool ScanReceiptsByNumber();
    bool ScanReceiptsByDate();
    // Runs a scan on a connection of its own with the progress shown; the
    // log's name is taken from its start. Nothing when it failed (told).
    // Creates the log with its first lines, runs the scan writing each
    // missing number as found, and ends the log with the scan's last lines;
    // nothing when the scan or the log failed (said).
    std::optional<ScanResult> runScan(const QStringList& head,
                                      const std::function<ScanResult(db::Connection&, const MissingNumber&, const ScanProgress&)>& scan,
                                      const std::function<QStringList(const ScanResult&)>& tail);
    void offerLog();

    QString logPath_;
    QDateTime started_;
};

} // namespace payments
