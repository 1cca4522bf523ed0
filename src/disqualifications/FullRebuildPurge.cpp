#include "disqualifications/FullRebuildPurge.h"

#include "disqualifications/AddEntry.h"
#include "core/Session.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/ui/MsgBox.h"

#include <QElapsedTimer>

#include <algorithm>
#include <unordered_set>

namespace disqualifications {

namespace {

void reportStop(std::int32_t number, const QString& description, qint64 left)
{
    ui::MsgBox(QStringLiteral("Error %1\r%2\r\rThe rebuild was stopped. %3 automatic disqualifications remain.")
                   .arg(number)
                   .arg(description)
                   .arg(left),
               ui::vbOKOnly | ui::vbExclamation);
}

qint64 automaticLeft(db::Connection& c)
{
    try {
        return c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM Blacklist WHERE Manually_Entered = ?"), {db::Value(false)})
            .toLong();
    } catch (const db::DbError&) {
        return -1;
    }
}

std::unordered_set<qint64> lockedEntries(db::Connection& c)
{
    std::unordered_set<qint64> ids;
    if (!c.TableExists(QStringLiteral("CV_Lock_Queue")))
        return ids;
    for (const auto& r : c.Query(QStringLiteral("SELECT Table_ID FROM CV_Lock_Queue WHERE Table_Name = ?"),
                                 {db::Value(QStringLiteral("Blacklist"))})
                             .rows)
        ids.insert(r[0].toLong());
    return ids;
}

PurgeResult purgeFile(db::Connection& c, const FullRebuildOptions& o, const Progress& p)
{
    PurgeResult result;
    const int batch = o.purgeBatch > 0 ? o.purgeBatch : 8000;
    const std::unordered_set<qint64> locked = lockedEntries(c);
    qint64 after = -1;
    long long left = 0;
    bool first = true;
    for (;;) {
        const db::ResultTable rows = c.Query(
            QStringLiteral("SELECT TOP %1 ID FROM Blacklist WHERE Manually_Entered = ? AND ID > ? ORDER BY ID").arg(batch),
            {db::Value(false), db::Value(after)});
        if (rows.rows.empty())
            break;
        if (first)
            p.setStep(QStringLiteral("Removing old entries..."));
        first = false;
        after = rows.rows.back()[0].toLong();
        std::vector<qint64> claimed;
        QElapsedTimer timer;
        timer.start();
        const RuleResult r = detail::inTransaction(c, o.limits, [&](RuleResult&) {
            claimed.clear();
            std::vector<db::Params> deletes;
            for (const auto& row : rows.rows) {
                const qint64 id = row[0].toLong();
                if (locked.count(id) || !c.TryClaim(QStringLiteral("Blacklist"), id))
                    continue;
                claimed.push_back(id);
                deletes.push_back({db::Value(id)});
            }
            c.ExecuteBatch(QStringLiteral("DELETE FROM Blacklist WHERE ID = ?"), deletes);
        });
        result.longestTransactionMs = std::max(result.longestTransactionMs, timer.elapsed());
        for (qint64 id : claimed)
            c.ReleaseClaim(QStringLiteral("Blacklist"), id);
        if (!r) {
            reportStop(r.errorNumber, r.description, automaticLeft(c));
            result.stopped = true;
            return result;
        }
        left += static_cast<long long>(rows.rows.size() - claimed.size());
        for (std::size_t i = 0; i < claimed.size(); ++i) {
            if (++result.removed % o.progressInterval == 0) {
                p.setCount(QStringLiteral("Processed %1").arg(result.removed));
                p.letThrough();
            }
        }
        p.letThrough();
    }
    p.setCount(QString());
    if (left > 0)
        ui::MsgBox(QStringLiteral("%1 automatic disqualifications are being updated elsewhere and were not removed. The "
                                  "rebuild removes them client by client.")
                       .arg(left),
                   ui::vbOKOnly | ui::vbInformation);
    result.complete = left == 0;
    return result;
}

PurgeResult purgeServer(db::Connection& c, const FullRebuildOptions& o, const Progress& p)
{
    PurgeResult result;
    const int batch = o.purgeBatch > 0 ? o.purgeBatch : 500;
    const QString remove = QStringLiteral("DELETE FROM Blacklist WHERE ID IN (SELECT TOP %1 ID FROM Blacklist WHERE "
                                          "Manually_Entered = ? ORDER BY ID)")
                               .arg(batch);
    int failures = 0;
    for (;;) {
        try {
            if (c.QueryValue(QStringLiteral("SELECT TOP 1 ID FROM Blacklist WHERE Manually_Entered = ? ORDER BY ID"),
                             {db::Value(false)})
                    .isNull())
                break;
            p.setStep(QStringLiteral("Removing old entries..."));
            QElapsedTimer timer;
            timer.start();
            c.Execute(remove, {db::Value(false)});
            result.longestTransactionMs = std::max(result.longestTransactionMs, timer.elapsed());
            failures = 0;
            result.removed += batch;
            p.setCount(QStringLiteral("Processed %1").arg(result.removed));
        } catch (const db::DbError& e) {
            if (++failures >= o.purgeFailures) {
                reportStop(e.number(), e.description(), automaticLeft(c));
                result.stopped = true;
                return result;
            }
            platform::clock().sleep(o.limits.retryPauseMs);
        }
        p.letThrough();
    }
    p.setCount(QString());
    result.complete = true;
    return result;
}

} // namespace

PurgeResult PurgeAutomaticEntries(db::Connection& c, const FullRebuildOptions& o, const Progress& p)
{
    p.setStep(QStringLiteral("Retrieving Disqualifications..."));
    return core::session().IsAccess ? purgeFile(c, o, p) : purgeServer(c, o, p);
}

} // namespace disqualifications
