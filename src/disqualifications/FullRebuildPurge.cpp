/*
 * Deletes the automatic rows in ascending ID ranges, one transaction per pass, and answers whether
 * the table was emptied of them. Each pass finds the end of its range, looks for rows held
 * elsewhere, deletes the others and moves the lower bound up. The caller relies on `complete` to
 * decide whether clients still need their own removal, and on `stopped` to end the run.
 */
#include "disqualifications/FullRebuildPurge.h"

#include "core/HeldRows.h"
#include "core/Session.h"
#include "disqualifications/AddEntry.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/ui/MsgBox.h"

#include <QElapsedTimer>

#include <algorithm>

namespace disqualifications {

namespace {

// Called only when the purge gives up; the message box is shown here, so the caller need not tell
// the error again.
void reportStop(std::int32_t number, const QString& description, qint64 left)
{
    ui::MsgBox(QStringLiteral("Error %1\r%2\r\rThe rebuild was stopped. %3 automatic disqualifications remain.")
                   .arg(number)
                   .arg(description)
                   .arg(left),
               ui::vbOKOnly | ui::vbExclamation);
}

// Answers -1 when the count fails, so that a second database error does not hide the one being
// reported.
qint64 automaticLeft(db::Connection& c)
{
    try {
        return c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM Blacklist WHERE Manually_Entered = ?"), {db::Value(false)})
            .toLong();
    } catch (const db::DbError&) {
        return -1;
    }
}

// Rows are taken in ID order, a batch per transaction: the rows of the batch
// that windows elsewhere hold stay (told once at the end), the others go in
// one statement. The file database counts every row, the server every batch.
PurgeResult purge(db::Connection& c, const FullRebuildOptions& o, const Progress& p, bool file)
{
    PurgeResult result;
    const int batch = o.purgeBatch > 0 ? o.purgeBatch : file ? 8000 : 500;
    // The lower bound of the next pass. Held rows stay in the table, so taking the first rows
    // afresh each time would meet the same ones again and never end; moving past them lets the
    // loop finish.
    qint64 after = -1;
    long long left = 0;
    int failures = 0;
    bool first = true;
    for (;;) {
        long long removed = 0;
        long long held = 0;
        bool done = false;
        QElapsedTimer timer;
        timer.start();
        const RuleResult r = detail::inTransaction(c, o.limits, [&](RuleResult&) {
            // Reset inside the body, so that the counts are those of its last run if it is run
            // more than once.
            removed = held = 0;
            const qint64 last = c.QueryValue(QStringLiteral("SELECT MAX(ID) FROM (SELECT TOP %1 ID FROM Blacklist WHERE "
                                                            "Manually_Entered = ? AND ID > ? ORDER BY ID) AS b")
                                                 .arg(batch),
                                             {db::Value(false), db::Value(after)})
                                    .toLong();
            // The range's end has not moved past the bound, so no row is left to take.
            done = last <= after;
            if (done)
                return;
            const QString where = QStringLiteral("Manually_Entered = ? AND ID > ? AND ID <= ?");
            // The look and the delete use the same range in the same transaction. The upper bound
            // keeps out rows added above it in the meantime.
            db::Params params{db::Value(false), db::Value(after), db::Value(last)};
            const core::HeldRows rows = core::FindHeldRows(c, {QStringLiteral("Blacklist"), where, params, {}});
            held = static_cast<long long>(rows.held.size());
            const QString except = core::ExceptHeld(rows, params);
            removed = c.Execute(QStringLiteral("DELETE FROM Blacklist WHERE ") + where + except, params);
            after = last;
        });
        result.longestTransactionMs = std::max(result.longestTransactionMs, timer.elapsed());
        if (!r) {
            // Only the server tries again. With purgeFailures at 5, four failures in a row each
            // pause and repeat the pass, and the fifth stops the run; a pass that succeeds sets
            // the count back to 0.
            if (!file && ++failures < o.purgeFailures) {
                platform::clock().sleep(o.limits.retryPauseMs);
                p.letThrough();
                continue;
            }
            reportStop(r.errorNumber, r.description, automaticLeft(c));
            result.stopped = true;
            return result;
        }
        failures = 0;
        if (done)
            break;
        if (first)
            p.setStep(QStringLiteral("Removing old entries..."));
        first = false;
        left += held;
        if (file) {
            // Counts across passes, so the text changes at every multiple of the interval: 1000
            // rows at 250 give four updates.
            for (long long i = 0; i < removed; ++i)
                if (++result.removed % o.progressInterval == 0)
                    p.setCount(QStringLiteral("Processed %1").arg(result.removed));
        } else {
            // Adds the batch size, not the rows deleted: 1120 rows in batches of 500 take three
            // passes and show 1500.
            result.removed += batch;
            p.setCount(QStringLiteral("Processed %1").arg(result.removed));
        }
        p.letThrough();
    }
    p.setCount(QString());
    if (left > 0)
        ui::MsgBox(QStringLiteral("%1 automatic disqualifications are being updated elsewhere and were not removed. The "
                                  "rebuild leaves them as they are.")
                       .arg(left),
                   ui::vbOKOnly | ui::vbInformation);
    result.complete = left == 0;
    return result;
}

} // namespace

PurgeResult PurgeAutomaticEntries(db::Connection& c, const FullRebuildOptions& o, const Progress& p)
{
    p.setStep(QStringLiteral("Retrieving Disqualifications..."));
    return purge(c, o, p, core::session().IsAccess);
}

} // namespace disqualifications
