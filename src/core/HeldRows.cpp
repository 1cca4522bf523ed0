#include "core/HeldRows.h"

#include "core/RecordLocks.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"

#include <algorithm>

namespace core {

namespace {

const QString kLockTable = QStringLiteral("CV_Lock_Queue");

} // namespace

bool HeldRows::isHeld(qint64 id) const { return std::binary_search(held.begin(), held.end(), id); }

HeldRows FindHeldRows(db::Connection& c, const RowSet& set)
{
    if (!c.InTransaction())
        throw db::DbError(db::err::Command, QStringLiteral("Held rows are looked for only inside a transaction."));
    HeldRows rows;
    rows.ids = c.LockRows(set.table, set.whereSql, set.params);
    if (rows.ids.empty())
        return rows;
    rows.held = c.ClaimedElsewhere(set.table, rows.ids);
    const QString lockName = set.lockName.isEmpty() ? set.table : set.lockName;
    if (c.TableExists(kLockTable)) {
        db::Params params{db::Value(lockName)};
        params.insert(params.end(), set.params.begin(), set.params.end());
        const db::ResultTable locks = c.Query(
            QStringLiteral("SELECT Table_ID, User_Name, Workstation_Name FROM CV_Lock_Queue WHERE Table_Name = ? AND Table_ID IN "
                           "(SELECT ID FROM [")
                + set.table + QStringLiteral("] WHERE ") + set.whereSql + QStringLiteral(") ORDER BY ID"),
            params);
        for (const auto& lock : locks.rows) {
            const qint64 id = lock[0].toLong();
            if (HoldsRecordLock(lockName, id))
                continue;
            rows.held.push_back(id);
            if (rows.holder.isEmpty())
                rows.holder =
                    lock[1].toString() + QStringLiteral(" is updating this record on workstation ") + lock[2].toString();
        }
        std::sort(rows.held.begin(), rows.held.end());
        rows.held.erase(std::unique(rows.held.begin(), rows.held.end()), rows.held.end());
    }
    return rows;
}

db::DbError HeldRowsError(const HeldRows& rows)
{
    if (!rows.holder.isEmpty())
        return db::DbError(db::err::Busy, QStringLiteral("Could not delete; ") + rows.holder + u'.');
    return db::DbError(db::err::Busy, QStringLiteral("Could not delete; the record is currently locked by another user."));
}

QString ExceptHeld(const HeldRows& rows, db::Params& params)
{
    if (rows.held.empty())
        return QString();
    QString marks;
    for (const qint64 id : rows.held) {
        marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
        params.emplace_back(id);
    }
    return QStringLiteral(" AND NOT ID IN (") + marks + u')';
}

} // namespace core
