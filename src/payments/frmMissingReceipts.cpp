/*
 * Lets the person choose a range of receipt numbers or payment dates, scans it for missing
 * receipts and writes the findings to a log file. The constructor builds the controls and fills
 * the range from the database; Proceed picks one of the two scan methods, and both hand runScan
 * the log's head, the scan and the log's tail. started_ and logPath_ are set before each runScan,
 * which writes to logPath_, and offerLog opens the same file afterwards. A scan that does not
 * complete leaves the window open for another try.
 */
#include "payments/frmMissingReceipts.h"

#include "core/Connections.h"
#include "core/Session.h"
#include "core/WindowParts.h"
#include "payments/MissingReceipts.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/NamedRow.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

#include <QDateEdit>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QVBoxLayout>

#include <optional>

namespace payments {

namespace {

// Shown in both date boxes until FillReceiptRange finds a date to replace it.
const QDate kFirstPickerDate(2004, 12, 20);

// A whole number typed into a range box; nullopt otherwise.
std::optional<qint64> wholeNumber(const QString& text)
{
    const QString t = text.trimmed();
    // toLongLong alone would accept a sign, so every character is checked to be a digit from 0 to
    // 9. " 120 " gives 120, while "-5", "1.5" and an empty box give nullopt, as does a number too
    // large for 64 bits.
    bool digits = !t.isEmpty();
    for (const QChar c : t)
        digits = digits && c >= u'0' && c <= u'9';
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    return digits && ok ? std::optional<qint64>(n) : std::nullopt;
}

} // namespace

frmMissingReceipts::frmMissingReceipts() : core::RunWindow(QStringLiteral("frmMissingReceipts"))
{
    setWindowTitle(QStringLiteral("Search for Missing Receipts"));
    buildControls();
    // Needs the boxes that buildControls made. The unused range controls are hidden before
    // adjustSize, so the window is sized for the visible ones.
    FillReceiptRange();
    ShowRangeControls();
    adjustSize();
    setMinimumSize(size()); // never smaller than at load
}

frmMissingReceipts::~frmMissingReceipts() = default;

void frmMissingReceipts::buildControls()
{
    auto* frame = new QGroupBox(QStringLiteral("Select By... "), this);
    optReceipts = new QRadioButton(QStringLiteral("By Reeipt Numbers"), frame);
    optReceipts->setObjectName(QStringLiteral("optReceipts"));
    optDates = new QRadioButton(QStringLiteral("By Date Range"), frame);
    optDates->setObjectName(QStringLiteral("optDates"));
    optDates->setChecked(true);
    const char* prompts[] = {"Starting Receipt #", "Ending Receipt #", "", "", "Starting Date", "Ending Date"};
    // Index 2 gets no label here: the caption of the progress line takes the name lblPrompts_2
    // below.
    for (int i : {0, 1, 3, 4, 5}) {
        lblPrompts[i] = new QLabel(QString::fromLatin1(prompts[i]), frame);
        lblPrompts[i]->setObjectName(QStringLiteral("lblPrompts_%1").arg(i));
    }
    Text1 = new QLineEdit(frame);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text2 = new QLineEdit(frame);
    Text2->setObjectName(QStringLiteral("Text2"));
    dpStart = new QDateEdit(kFirstPickerDate, frame);
    dpStart->setObjectName(QStringLiteral("dpStart"));
    dpEnd = new QDateEdit(kFirstPickerDate, frame);
    dpEnd->setObjectName(QStringLiteral("dpEnd"));
    for (QDateEdit* d : {dpStart, dpEnd})
        d->setCalendarPopup(true);
    auto* grid = new QGridLayout(frame);
    grid->addWidget(optReceipts, 0, 0, 1, 2);
    grid->addWidget(lblPrompts[0], 1, 0);
    grid->addWidget(Text1, 1, 1);
    grid->addWidget(lblPrompts[1], 2, 0);
    grid->addWidget(Text2, 2, 1);
    grid->addWidget(optDates, 3, 0, 1, 2);
    grid->addWidget(lblPrompts[4], 4, 0);
    grid->addWidget(dpStart, 4, 1);
    grid->addWidget(lblPrompts[5], 5, 0);
    grid->addWidget(dpEnd, 5, 1);
    lblPrompts[3]->hide();

    feeProgress = core::MakeProgressLine(this, {}, QStringLiteral("lblPrompts_2"), QStringLiteral("pbFees"));
    makeProceedAndCancel(this);
    setDefaultButton(cmdProceed);
    setCancelButton(cmdCancel);
    auto* buttons = core::ButtonsAtRight({cmdProceed, cmdCancel});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(feeProgress.caption);
    layout->addWidget(feeProgress.bar);
    layout->addLayout(buttons);

    // clicked comes from the person's action and not from setChecked, which is why the constructor
    // calls ShowRangeControls itself for the first display.
    connect(optReceipts, &QRadioButton::clicked, this, [this] { ShowRangeControls(); });
    connect(optDates, &QRadioButton::clicked, this, [this] { ShowRangeControls(); });
    connect(cmdProceed, &QPushButton::clicked, this, &frmMissingReceipts::cmdProceed_Click);
    connect(cmdCancel, &QPushButton::clicked, this, [this] { unload(); });
}

// Takes the suggested range from the receipts with the lowest and the highest number. The dates
// are those of these two receipts' payments, not the earliest and latest dates on file. On an
// error the window still opens, with the boxes as far as they were filled.
void frmMissingReceipts::FillReceiptRange()
{
    db::Connection c;
    if (!core::OpenConnection(c, core::session().MainConnectionString))
        return;
    try {
        for (bool last : {false, true}) {
            // Receipts without a number sort first in the ascending pass and last in the
            // descending one. With numbers null, 12 and 40, the starting box stays empty and the
            // ending box shows 40.
            const db::ResultTable rows = c.Query(
                QStringLiteral(
                    "SELECT TOP 1 [Receipts].[Receipt Number], [Payment Date] FROM [Receipts] LEFT JOIN [Payments Received] "
                    "ON [Receipts].[Fee Payment ID] = [Payments Received].[ID] ORDER BY [Receipts].[Receipt Number]")
                + (last ? QStringLiteral(" DESC NULLS LAST") : QStringLiteral(" NULLS FIRST")));
            const auto row = db::FirstNamedRow(rows);
            if (!row)
                continue;
            const db::Value number = (*row)[u"Receipt Number"];
            const db::Value date = (*row)[u"Payment Date"];
            (last ? Text2 : Text1)->setText(number.isNull() ? QString() : QString::number(number.toLong()));
            // The LEFT JOIN keeps receipts that have no matching payment; their date is null and
            // leaves the picker alone.
            if (!date.isNull())
                (last ? dpEnd : dpStart)->setDate(date.toDate());
        }
    } catch (const db::DbError& e) {
        ui::MsgBox(QStringLiteral("Error ") + QString::number(e.number()) + QStringLiteral(": ") + e.description(),
                   ui::vbCritical);
    }
    core::CloseConnection(c);
}

void frmMissingReceipts::ShowRangeControls()
{
    // The two radio buttons share a parent and exclude each other, so testing one is enough.
    const bool dates = optDates->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(dpStart), static_cast<QWidget*>(dpEnd), static_cast<QWidget*>(lblPrompts[4]),
                       static_cast<QWidget*>(lblPrompts[5])})
        w->setVisible(dates);
    for (QWidget* w : {static_cast<QWidget*>(Text1), static_cast<QWidget*>(Text2), static_cast<QWidget*>(lblPrompts[0]),
                       static_cast<QWidget*>(lblPrompts[1])})
        w->setVisible(!dates);
}

void frmMissingReceipts::cmdProceed_Click()
{
    // Stays false when input is refused or the scan fails, which keeps the window open.
    bool done = false;
    if (!run(Close::AfterTheRun, [&] { done = optDates->isChecked() ? ScanReceiptsByDate() : ScanReceiptsByNumber(); }))
        return;
    if (done)
        unload();
}

// Called only after runScan has committed the log, since before that the file is not at logPath_.
void frmMissingReceipts::offerLog()
{
    if (ui::MsgBox(QStringLiteral("Errors found. Do you want to see them now?"), ui::vbYesNo) == ui::vbYes)
        ui::ShowInTextEditor(logPath_);
}

namespace {

// The progress line of the window, redrawn every hundred steps and at the last.
ScanProgress progressOf(const core::ProgressLine& line)
{
    ScanProgress p;
    // The lambdas hold a copy of `line`, whose pointers lead to the same widgets, so they do not
    // depend on the parameter's lifetime.
    p.begin = [line](const QString& text, long steps) {
        line.caption->setText(text);
        line.begin(steps);
        // Lets the caption and the empty bar be painted before the first step.
        ui::DoEvents();
    };
    p.step = [bar = line.bar] {
        bar->setValue(bar->value() + 1);
        // Handling events at each step would slow the scan. With 250 steps they are handled at
        // 100, 200 and 250.
        if (bar->value() % 100 == 0 || bar->value() == bar->maximum())
            ui::DoEvents();
    };
    p.end = [line] {
        line.bar->setValue(0);
        line.setVisible(false);
    };
    return p;
}

} // namespace

// The log grows in step with the work: head first, one line for each missing number while
// scanning, and the tail once the totals are known. Returns nullopt when the log, the connection
// or the scan failed.
std::optional<ScanResult> frmMissingReceipts::runScan(
    const QStringList& head, const std::function<ScanResult(db::Connection&, const MissingNumber&, const ScanProgress&)>& scan,
    const std::function<QStringList(const ScanResult&)>& tail)
{
    // QSaveFile writes to a temporary file and puts it at logPath_ only on commit(), so each early
    // return below discards the unfinished log.
    QSaveFile log(logPath_);
    bool written = log.open(QIODevice::WriteOnly);
    const auto write = [&](const QString& line) {
        // Once a write fails, `written` stays false and later lines are skipped; the failure is
        // reported before the commit.
        written = written && log.write((line + QStringLiteral("\r\n")).toUtf8()) >= 0;
    };
    for (const QString& line : head)
        write(line);
    db::Connection c;
    if (!written || !core::OpenConnection(c, core::session().MainConnectionString)) {
        if (!written)
            ui::MsgBox(QStringLiteral("Unable to write the log file ") + logPath_ + QStringLiteral(".\n\n") + log.errorString(),
                       ui::vbCritical);
        return std::nullopt;
    }
    std::optional<ScanResult> result;
    try {
        // Lives only inside the try block, so the normal pointer is back before the error box
        // opens.
        ui::WaitCursor hourglass;
        result = scan(
            c, [&](qint64 n) { write(MissingReceiptLine(n)); }, progressOf(feeProgress));
    } catch (const db::DbError& e) {
        ui::MsgBox(QStringLiteral("Error ") + QString::number(e.number()) + QStringLiteral(" while scanning receipts.\n\n")
                       + e.description(),
                   ui::vbCritical);
    }
    core::CloseConnection(c);
    if (!result)
        return std::nullopt;
    for (const QString& line : tail(*result))
        write(line);
    // A failed write skips commit(), and the temporary file is dropped with `log`.
    if (!written || !log.commit()) {
        ui::MsgBox(QStringLiteral("Unable to write the log file ") + logPath_ + QStringLiteral(".\n\n") + log.errorString(),
                   ui::vbCritical);
        return std::nullopt;
    }
    return result;
}

bool frmMissingReceipts::ScanReceiptsByNumber()
{
    const auto first = wholeNumber(Text1->text());
    const auto last = wholeNumber(Text2->text());
    if (!first || !last) {
        // Focus goes to the box that needs correcting, the starting one when both do.
        ui::MsgBox(QStringLiteral("The starting and ending receipt numbers must be whole numbers."), ui::vbInformation);
        (first ? Text2 : Text1)->setFocus();
        return false;
    }
    // The range holds last - first + 1 numbers, hence ">=" on the difference: 1 to 100 differs by
    // 99 but holds 100. Testing the order first keeps a reversed range out of the limit.
    if (*last >= *first && *last - *first >= kMostReceiptNumbersScanned) {
        ui::MsgBox(QStringLiteral("The range from %1 to %2 holds %3 receipt numbers; a check covers at most %4 at a time. "
                                  "Enter a smaller range.")
                       .arg(*first)
                       .arg(*last)
                       .arg(QLocale().toString(*last - *first + 1))
                       .arg(QLocale().toString(kMostReceiptNumbersScanned)),
                   ui::vbInformation);
        Text2->setFocus();
        return false;
    }
    // One reading of the clock serves both the log's name and its heading.
    started_ = platform::clock().now();
    logPath_ = core::session().DataFolder + ReceiptCheckLogName(started_);
    // Kept as typed, so that the head and the tail name the same range even if the boxes change
    // while events are handled during the scan.
    const QString firstText = Text1->text(), lastText = Text2->text();
    const auto result = runScan(
        NumberScanLogHead(firstText, lastText, started_),
        [&](db::Connection& c, const MissingNumber& found, const ScanProgress& p) {
            // The qualifier is needed because the member function of the same name hides the free
            // one.
            return payments::ScanReceiptsByNumber(c, *first, *last, found, p);
        },
        [&](const ScanResult& r) { return NumberScanLogTail(firstText, lastText, r); });
    if (!result)
        return false;
    if (result->missing > 0)
        offerLog();
    return true;
}

bool frmMissingReceipts::ScanReceiptsByDate()
{
    const QDate start = dpStart->date(), end = dpEnd->date();
    started_ = platform::clock().now();
    logPath_ = core::session().DataFolder + ReceiptCheckLogName(started_);
    const auto result = runScan(
        DateScanLogHead(start, end, started_),
        [&](db::Connection& c, const MissingNumber& found, const ScanProgress& p) {
            const ScanResult r = payments::ScanReceiptsByDate(c, start, end, found, p);
            // An empty range is told but is not a failure: the log is still completed, and the
            // window closes after the run.
            if (!r.anyPayment)
                ui::MsgBox(QStringLiteral("No receipts found in that date range."), ui::vbInformation);
            return r;
        },
        [](const ScanResult& r) { return DateScanLogTail(r); });
    if (!result)
        return false;
    // Payments without a number count as findings here too, whereas the scan by number looks at
    // missing numbers alone.
    if (result->missing > 0 || result->withoutNumber > 0)
        offerLog();
    return true;
}

} // namespace payments
