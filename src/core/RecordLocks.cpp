#include "core/RecordLocks.h"

#include "core/Connections.h"
#include "core/GeneralDate.h"
#include "core/RetryRules.h"
#include "core/RowWrites.h"
#include "core/Session.h"

#include "platform/base/AppContext.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/ReadAfterCommit.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"

#include <QSet>

namespace core {

namespace {

// The locks this program took and has not released.
struct HeldLocks {
    QSet<QPair<QString, qint64>> keys;
};

QPair<QString, qint64> heldKey(const QString& table, qint64 id) { return {table.toLower(), id}; }
QSet<QPair<QString, qint64>>& heldLocks() { return platform::AppContext::instance().get<HeldLocks>().keys; }

const QString kSelectLocks = QStringLiteral(
    "SELECT * FROM CV_Lock_Queue WHERE Table_Name = ? AND Table_ID = ? ORDER BY ID");
// The row goes in only when the record has none (its lock key held meanwhile).
const QString kAddLockRow = QStringLiteral(
    "INSERT INTO CV_Lock_Queue (Table_Name, Table_ID, User_Name, Workstation_Name, Date_Locked) SELECT ?, ?, ?, ?, ? "
    "WHERE NOT EXISTS (SELECT ID FROM CV_Lock_Queue WHERE Table_Name = ? AND Table_ID = ?)");
const QString kDeleteLockRow = QStringLiteral("DELETE FROM CV_Lock_Queue WHERE ID = ? AND Table_Name = ? AND Table_ID = ?");

struct LockHolder {
    QString user;
    QString workstation;
    QDateTime since;
};

// Adds this session's row unless the record has one: one short transaction
// that holds the record's lock key (lockers of one record take turns), sent
// whole with its COMMIT in one exchange on PostgreSQL. The record's lock rows
// are read after that COMMIT (in its exchange, with the reads after it): the
// holder, or this session's row, whose ID goes to lockRowId.
std::optional<LockHolder> lookAndAdd(db::Connection& connection, const QString& table, std::int32_t id, qint64& lockRowId,
                                     const std::vector<db::ReadAheadStatement>& readsAfter)
{
    const Session& s = session();
    const db::Params key{db::Value(table), db::Value(id)};
    std::vector<db::ReadAheadStatement> reads{{kSelectLocks, key}};
    reads.insert(reads.end(), readsAfter.begin(), readsAfter.end());
    for (int look = 0;; ++look) {
        long long added = 0;
        try {
            connection.BeginTransaction();
            connection.LockInTransaction(RecordLockKey(table), id);
            db::ReadAheadAfterCommit(connection, reads);
            added = connection.ExecuteAndCommit(
                kAddLockRow, {db::Value(table), db::Value(id), db::Value(s.CurrentUserName), db::Value(s.CurrentWorkstationName),
                              db::Value(platform::clock().now()), db::Value(table), db::Value(id)});
        } catch (...) {
            try {
                if (connection.InTransaction())
                    connection.RollbackTransaction();
            } catch (const db::DbError&) {
            }
            throw;
        }
        const db::ResultTable rows = connection.Query(kSelectLocks, key);
        const int user = rows.columnIndex(u"User_Name"), workstation = rows.columnIndex(u"Workstation_Name");
        if (added > 0) {
            // the record's one row just after the COMMIT: this session's
            for (const auto& r : rows.rows)
                if (r[size_t(user)].toString() == s.CurrentUserName
                    && r[size_t(workstation)].toString() == s.CurrentWorkstationName) {
                    lockRowId = r[size_t(rows.columnIndex(u"ID"))].toLong();
                    return std::nullopt;
                }
            // removed at once by someone else: never released by a guess at its row
        } else if (!rows.rows.empty()) {
            const auto& first = rows.rows.front();
            return LockHolder{first[size_t(user)].toString(), first[size_t(workstation)].toString(),
                              first[size_t(rows.columnIndex(u"Date_Locked"))].toDateTime()};
        }
        // the holder let go in between, or this session's row went at once: look again
        if (look == 2)
            throw db::DbError(db::err::Busy, QStringLiteral("The record's lock changed hands while it was looked at."));
    }
}

bool lockRecord(const QString& table, std::int32_t id, qint64& lockRowId,
                const std::vector<db::ReadAheadStatement>& readsAfter)
{
    db::Connection connection;
    if (!OpenConnection(connection, session().MainConnectionString))
        return false;
    std::optional<LockHolder> holder;
    std::optional<db::DbError> failure;
    const RetryOutcome outcome = RetryWrite([&] { holder = lookAndAdd(connection, table, id, lockRowId, readsAfter); }, false, failure);
    CloseConnection(connection);
    if (outcome == RetryOutcome::Failed) {
        ui::MsgBox(QStringLiteral("ERROR locking ") + table + QStringLiteral(" ID ") + QString::number(id) + QStringLiteral("\n\nError ")
                       + QString::number(failure->number()) + QStringLiteral("\n\n") + failure->description(),
                   ui::vbOKOnly);
        return false;
    }
    if (outcome == RetryOutcome::GivenUp)
        return false;
    if (holder) {
        ui::MsgBox(holder->user + QStringLiteral(" started updating this record at ") + GeneralDateText(holder->since)
                       + QStringLiteral(" on workstation ") + holder->workstation
                       + QStringLiteral(".\n\nYou will not be able to update it at this time."),
                   ui::vbInformation);
        return false;
    }
    heldLocks().insert(heldKey(table, id));
    return true;
}

// Deletes the first lock row of the record, or only the row lockRowId when it
// is not 0. A busy database is waited for as a delete waits (a reminder now
// and then); only a release given up there leaves the row.
bool unlockRecord(const QString& table, std::int32_t id, qint64 lockRowId)
{
    db::Connection connection;
    if (!OpenConnection(connection, session().MainConnectionString))
        return false;
    bool released = false;
    std::optional<db::DbError> failure;
    const RetryOutcome outcome = RetryDelete(
        [&] {
            if (lockRowId != 0) {
                // the row this program added: deleted by its key in one statement
                released = connection.Execute(kDeleteLockRow, {db::Value(lockRowId), db::Value(table), db::Value(id)}) > 0;
                return;
            }
            db::Recordset locks;
            locks.Open(kSelectLocks, connection, db::CursorType::Keyset, db::LockType::Pessimistic,
                       {db::Value(table), db::Value(id)});
            if (!locks.Eof()) {
                locks.Delete();
                released = true;
            }
            locks.Close();
        },
        true, failure);
    CloseConnection(connection);
    if (outcome == RetryOutcome::Failed)
        ui::MsgBox(QStringLiteral("ERROR releasing ") + table + QStringLiteral(" ID ") + QString::number(id) + QStringLiteral("\n\nError ")
                       + QString::number(failure->number()) + QStringLiteral("\n\n") + failure->description(),
                   ui::vbOKOnly);
    if (outcome == RetryOutcome::Done)
        heldLocks().remove(heldKey(table, id));
    return released;
}

} // namespace

QString RecordLockKey(const QString& table) { return QStringLiteral("CV_Lock_Queue:") + table.toLower(); }

bool LockRecord(const QString& table, std::int32_t id)
{
    qint64 lockRowId = 0;
    return lockRecord(table, id, lockRowId, {});
}

bool UnlockRecord(const QString& table, std::int32_t id) { return unlockRecord(table, id, 0); }

bool HoldsRecordLock(const QString& table, qint64 id) { return heldLocks().contains(heldKey(table, id)); }

RecordLock::~RecordLock()
{
    try {
        release();
    } catch (...) {
    }
}

bool RecordLock::lock(const QString& table, std::int32_t id, const std::vector<db::ReadAheadStatement>& readsAfter)
{
    release();
    table_ = table;
    id_ = id;
    lockRowId_ = 0;
    held_ = lockRecord(table, id, lockRowId_, readsAfter);
    return held_;
}

bool RecordLock::lock(const QString& table, std::int32_t id) { return lock(table, id, {}); }

void RecordLock::release()
{
    if (!held_)
        return;
    held_ = false;
    // only the row it added: a lock removed meanwhile may have been taken by someone else
    unlockRecord(table_, id_, lockRowId_);
}

bool RecordLock::releaseWithin(db::Connection& connection)
{
    if (!held_ || lockRowId_ == 0)
        return false;
    connection.ExecuteWithNext(kDeleteLockRow, {db::Value(lockRowId_), db::Value(table_), db::Value(id_)});
    return true;
}

void RecordLock::releasedWithin()
{
    if (!held_)
        return;
    held_ = false;
    heldLocks().remove(heldKey(table_, id_));
}

} // namespace core
