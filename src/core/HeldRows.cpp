/*
 * Finds which rows of a set are in use elsewhere and deletes the free ones, inside a transaction
 * that the caller opens and ends. Two kinds of hold count: claims reported by the connection, and
 * entries in the lock table that this program did not take. FindHeldRows locks the set and lists
 * its holds, which ExceptHeld turns into an SQL condition and HeldRowsError into an error to
 * throw. RemoveFreeRows deletes first, then reads the holds again and throws if a deleted row was
 * taken up meanwhile.
 */
#include "core/HeldRows.h"

#include "core/RecordLocks.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/NamedRow.h"

#include <algorithm>
#include <optional>

namespace core {

namespace {

const QString kLockTable = QStringLiteral("CV_Lock_Queue");

// The rows of `lockName` whose record lock someone else holds (a lock this
// program took is not counted), ascending.
std::vector<qint64> recordLockedElsewhere(db::Connection& c, const QString& lockName)
{
    std::vector<qint64> ids;
    // A database without the lock table has no record locks, which is no error.
    if (!c.TableExists(kLockTable))
        return ids;
    const db::ResultTable locks =
        c.Query(QStringLiteral("SELECT Table_ID FROM CV_Lock_Queue WHERE Table_Name = ? AND NOT Table_ID IS NULL"),
                {db::Value(lockName)});
    for (const auto& lock : locks.rows)
        if (const qint64 id = lock[0].toLong(); !HoldsRecordLock(lockName, id))
            ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

// The IDs as a list of marks, their values appended to params.
QString idList(const std::vector<qint64>& ids, db::Params& params)
{
    // For the IDs 4 and 9 this gives "?, ?" and appends 4 and 9 to params. The marks bind by
    // position, so the text must follow the conditions whose values are already in params.
    QString marks;
    for (const qint64 id : ids) {
        marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
        params.emplace_back(id);
    }
    return marks;
}

} // namespace

// The binary search needs `held` in ascending order.
bool HeldRows::isHeld(qint64 id) const { return std::binary_search(held.begin(), held.end(), id); }

HeldRows FindHeldRows(db::Connection& c, const RowSet& set)
{
    if (!c.InTransaction())
        throw db::DbError(db::err::Command, QStringLiteral("Held rows are looked for only inside a transaction."));
    HeldRows rows;
    // The rows are locked before their holds are read, and the IDs found also limit the claims
    // asked for below.
    rows.ids = c.LockRows(set.table, set.whereSql, set.params);
    if (rows.ids.empty())
        return rows;
    rows.held = c.ClaimedElsewhere(set.table, rows.ids);
    const QString lockName = set.lockName.isEmpty() ? set.table : set.lockName;
    if (c.TableExists(kLockTable)) {
        // The lock name goes first because its mark stands before those of the set's condition in
        // the statement.
        db::Params params{db::Value(lockName)};
        params.insert(params.end(), set.params.begin(), set.params.end());
        const db::ResultTable locks = c.Query(
            QStringLiteral("SELECT Table_ID, User_Name, Workstation_Name FROM CV_Lock_Queue WHERE Table_Name = ? AND Table_ID IN "
                           "(SELECT ID FROM [")
                + set.table + QStringLiteral("] WHERE ") + set.whereSql + QStringLiteral(") ORDER BY ID"),
            params);
        const db::Column tableId(locks, u"Table_ID"), user(locks, u"User_Name"), workstation(locks, u"Workstation_Name");
        for (const auto& lock : locks.rows) {
            const qint64 id = tableId(lock).toLong();
            if (HoldsRecordLock(lockName, id))
                continue;
            rows.held.push_back(id);
            // Only the first foreign lock, in the order of the lock entries' ID, names the holder;
            // later ones just add their rows.
            if (rows.holder.isEmpty())
                rows.holder = user(lock).toString() + QStringLiteral(" is updating this record on workstation ")
                              + workstation(lock).toString();
        }
        // Lock entries were appended behind the claims and may repeat them, so the list is put in
        // order again for isHeld.
        std::sort(rows.held.begin(), rows.held.end());
        rows.held.erase(std::unique(rows.held.begin(), rows.held.end()), rows.held.end());
    }
    return rows;
}

std::optional<RemovedRows> RemoveFreeRows(db::Connection& c, const RowSet& set, const std::function<void()>& between)
{
    if (!c.InTransaction())
        throw db::DbError(db::err::Command, QStringLiteral("Held rows are looked for only inside a transaction."));
    const QString lockName = set.lockName.isEmpty() ? set.table : set.lockName;
    const QString table = u'[' + set.table + u']';
    // Read before the delete, so that rows with a record lock can be left out of it by the
    // condition.
    const std::vector<qint64> locked = recordLockedElsewhere(c, lockName);
    db::Params params = set.params;
    QString where = set.whereSql;
    if (!locked.empty())
        where = u'(' + where + QStringLiteral(") AND NOT ID IN (") + idList(locked, params) + u')';
    const std::optional<std::vector<qint64>> gone = c.DeleteUnclaimedRows(set.table, where, params);
    // No result from the delete is passed on as it is, and `between` has then not run.
    if (!gone)
        return std::nullopt;
    if (between)
        between();
    // Both kinds of hold are read again, since one may have appeared during the delete or
    // `between`. This time the claims cover the whole table, as the deleted rows are no longer
    // there to be listed.
    std::vector<qint64> holds = c.ClaimedElsewhere(set.table);
    const std::vector<qint64> lockedNow = recordLockedElsewhere(c, lockName);
    holds.insert(holds.end(), lockedNow.begin(), lockedNow.end());
    std::sort(holds.begin(), holds.end());
    holds.erase(std::unique(holds.begin(), holds.end()), holds.end());
    // A hold on a row already deleted makes the removal invalid. The exception leaves the
    // transaction open, so the caller has to roll it back to restore the rows.
    for (const qint64 id : holds)
        if (std::binary_search(gone->begin(), gone->end(), id))
            throw db::DbError(db::err::Busy, QStringLiteral("A row was taken up elsewhere while it was removed."));
    RemovedRows result{static_cast<long long>(gone->size()), 0};
    if (!holds.empty()) {
        // the held rows it left are those of the set still there
        db::Params heldParams = set.params;
        // The holds cover the whole table, so the set's condition is applied again: with holds 4,
        // 9 and 12, of which only 4 and 9 are in the set, the count is 2.
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE (") + set.whereSql
                            + QStringLiteral(") AND ID IN (") + idList(holds, heldParams) + u')';
        result.held = c.QueryValue(sql, heldParams).toLong();
    }
    return result;
}

db::DbError HeldRowsError(const HeldRows& rows)
{
    // A holder is known only from a lock entry; rows held by a claim alone get the general
    // message.
    if (!rows.holder.isEmpty())
        return db::DbError(db::err::Busy, QStringLiteral("Could not delete; ") + rows.holder + u'.');
    return db::DbError(db::err::Busy, QStringLiteral("Could not delete; the record is currently locked by another user."));
}

QString ExceptHeld(const HeldRows& rows, db::Params& params)
{
    // An empty list would give "IN ()", which is not valid standard SQL. Otherwise the text starts
    // with AND, so the caller needs a condition before it, with its values already in params.
    if (rows.held.empty())
        return QString();
    return QStringLiteral(" AND NOT ID IN (") + idList(rows.held, params) + u')';
}

} // namespace core
