/*
 * Scans the dated receipts, then the undated ones, and logs each problem found. Both passes loop
 * alike: read the group after the last ID, check its links, report, let the window handle its
 * events, and stop when a read comes back empty. Findings joins the log to the error count on the
 * display, so the two move together. If the database or the log cannot be opened, VerifyReceipts
 * returns with ran still false. A DbError during the passes ends the scanning only: the connection
 * and the log are still closed and the counts so far are kept.
 */
#include "utilities/tallycheck/VerifyReceipts.h"

#include "core/Connections.h"
#include "core/Session.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"
#include "utilities/tallycheck/ReceiptDates.h"
#include "utilities/tallycheck/ReceiptLinks.h"
#include "utilities/tallycheck/VerifyLog.h"

#include <limits>

namespace tallycheck {

namespace {

// The smallest qint64, so that the first "ID > ?" takes in zero and negative IDs as well.
constexpr qint64 kBeforeFirst = std::numeric_limits<qint64>::min();

// The log with its count, as the passes add to it.
class Findings {
public:
    // Keeps references only, so the log and the display must outlive it.
    Findings(VerifyLog& log, const VerifyDisplay& display) : log_(log), display_(display) { }

    void add(const QString& text)
    {
        log_.write(text);
        // Raised nowhere else, so the label and the tail of the log give the same number.
        ++errors_;
        display_.setErrorCount(QStringLiteral("Errors Found: ") + QString::number(errors_));
    }
    long errors() const { return errors_; }

private:
    VerifyLog& log_;
    const VerifyDisplay& display_;
    long errors_ = 0;
};

QString checkingText(qint64 id) { return QStringLiteral("Checking Receipt #") + QString::number(id); }

void firstPass(db::Connection& c, const VerifyDisplay& display, const VerifyOptions& options, Findings& findings,
               VerifyResult& result)
{
    qint64 after = kBeforeFirst;
    for (;;) {
        // The group size must be at least 1: with 0 the first read would be empty and the pass
        // would end at once.
        const std::vector<Receipt> group = ReadReceipts(c, true, after, options.groupSize);
        if (group.empty())
            break;
        display.setMinor(0, checkingText(group.front().id));
        const std::vector<LinkCheck> checks = CheckLinks(c, group);
        for (size_t i = 0; i < group.size(); ++i) {
            const QString error = LinkErrorText(group[i], checks[i].link);
            if (!error.isEmpty())
                findings.add(error);
        }
        result.verified += long(group.size());
        // The next read starts behind this ID. With groups of 500, 1,200 dated receipts come as
        // 500, 500 and 200, and a fourth, empty read ends the loop.
        after = group.back().id;
        display.letThrough();
    }
    display.setMinor(0, result.verified == 0 ? QStringLiteral("There are no receipts with a receipt date.")
                                             : QStringLiteral("Total of ") + QString::number(result.verified)
                                                   + QStringLiteral(" receipts verified."));
}

void secondPass(db::Connection& c, const VerifyDisplay& display, const VerifyOptions& options, Findings& findings,
                VerifyResult& result)
{
    qint64 after = kBeforeFirst;
    for (;;) {
        const std::vector<Receipt> group = ReadReceipts(c, false, after, options.groupSize);
        if (group.empty())
            break;
        display.setMinor(1, checkingText(group.front().id));
        const std::vector<LinkCheck> checks = CheckLinks(c, group);
        std::vector<ReceiptDate> dates;
        // Only a fee payment that is on file and has a date gives one. A receipt tied to a
        // restitution payment, or to a fee payment without a date, stays undated and is not logged
        // for it.
        for (size_t i = 0; i < group.size(); ++i)
            if (checks[i].link == Link::Found && group[i].fee != 0 && !checks[i].paymentDate.isNull())
                dates.push_back({group[i].id, checks[i].paymentDate});
        // Comes before the reporting loop because only the write tells which receipts are held. A
        // group that was given up returns zero written and none held, and the pass goes on with
        // the next one.
        const DatesWritten written = WriteReceiptDates(c, dates);
        result.dated += written.written;
        for (size_t i = 0; i < group.size(); ++i) {
            const Receipt& r = group[i];
            QString error = LinkErrorText(r, checks[i].link);
            // A link error takes precedence, so a receipt gets at most one entry.
            if (error.isEmpty() && written.held.count(r.id)) {
                error = QStringLiteral("Receipt #") + QString::number(r.id)
                        + QStringLiteral(" is being updated elsewhere and was left without a receipt date; verify "
                                         "again later.");
                ++result.held;
            }
            // The note is a second line of the same entry, so the receipt counts as one error.
            if (!error.isEmpty())
                findings.add(error + QStringLiteral("\r\n") + ReceiptNote(r));
        }
        result.undated += long(group.size());
        after = group.back().id;
        // Events are let in only here, when the group's transaction is over and its findings are
        // logged.
        display.letThrough();
    }
    // the line ends on the last receipt checked, as if it had moved with every one
    if (result.undated == 0)
        display.setMinor(1, QStringLiteral("All receipts already have receipt dates."));
    else
        display.setMinor(1, checkingText(after));
}

} // namespace

VerifyResult VerifyReceipts(const VerifyDisplay& display, const VerifyOptions& options)
{
    VerifyResult result;
    ui::WaitCursor hourglass;
    db::Connection c;
    if (!core::OpenConnection(c, core::session().MainConnectionString)) {
        ui::MsgBox(QStringLiteral("The Corvane database could not be opened. Receipts were not verified."),
                   ui::vbOKOnly | ui::vbCritical);
        return result;
    }
    c.SetBatchMode(true);
    display.setMajor(0, QStringLiteral("Scanning Receipts with Receipt Date..."));
    // Clears the texts that an earlier run in the same window may have left.
    display.setMinor(0, QString());
    display.setMajor(1, QString());
    display.setMinor(1, QString());
    display.setErrorCount(QString());

    VerifyLog log;
    // Taken once, so that the file name and the head of the log show the same time.
    const QDateTime started = platform::clock().now();
    // open has already told the user why it failed, so only the connection is left to close.
    if (!log.open(VerifyLogPath(core::session().DataFolder, started), started)) {
        core::CloseConnection(c);
        return result;
    }
    result.ran = true;
    result.logPath = log.path();
    Findings findings(log, display);
    // The passes add to result and findings by reference, so the groups finished before an error
    // still count.
    try {
        firstPass(c, display, options, findings, result);
        display.setMajor(0, QStringLiteral("Scan of Receipts with Receipt Date Complete"));
        display.setMajor(1, QStringLiteral("Scanning Receipts with NO Receipt Date..."));
        // Has to follow the first pass: the receipts dated here would otherwise turn up in the
        // scan of dated receipts and be checked twice.
        secondPass(c, display, options, findings, result);
        display.setMajor(1, QStringLiteral("Scan of Receipts with NO Receipt Date complete."));
    } catch (const db::DbError& e) {
        result.stopped = true;
        ui::MsgBox(QStringLiteral("Error ") + QString::number(e.number()) + QStringLiteral(" while verifying receipts.\n")
                       + e.description()
                       + QStringLiteral("\n\nThe verification stopped; the log holds what was found "
                                        "until then."),
                   ui::vbOKOnly | ui::vbCritical);
    }
    // Closed before the question at the end, so that the database is not kept open while the user
    // decides.
    core::CloseConnection(c);

    result.errors = findings.errors();
    log.close(platform::clock().now(), result.errors);
    // Asked after the close, so that a failure in writing the tail is reported too.
    if (!log.failure().isEmpty())
        ui::MsgBox(QStringLiteral("The log ") + log.path() + QStringLiteral(" could not be written completely.\n")
                       + log.failure(),
                   ui::vbOKOnly | ui::vbCritical);
    if (result.errors > 0) {
        // The hourglass is still on, so the normal pointer is shown for the question and the
        // former one put back afterwards.
        const int saved = ui::mousePointer();
        ui::setMousePointer(ui::vbDefault);
        const int answer = ui::MsgBox(QStringLiteral("Errors were detected during receipts verification. Do you want to "
                                                     "view them now?"),
                                      ui::vbYesNo, QLatin1String(kProgramTitle));
        ui::setMousePointer(saved);
        if (answer == ui::vbYes)
            ui::ShowInTextEditor(log.path());
    }
    return result;
}

} // namespace tallycheck
