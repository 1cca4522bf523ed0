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
const QString kDeleteLockRow = QStringLiteral("DELETE FROM CV_Lock_Queue WHERE ID = ? AND Table_Name = ? AND Table_ID = ?");

struct LockHolder {
    QString user;
    QString workstation;
    QDateTime since;
};

// Looks for a holder and, when there is none, adds this session's row: one
// short transaction that holds the record's lock key from its first exchange
// (with the look) to its end, so that lockers of one record take turns. The
// added row's ID goes to lockRowId.
std::optional<LockHolder> lookAndAdd(db::Connection& connection, const QString& table, std::int32_t id, qint64& lockRowId,
                                     const std::vector<db::ReadAheadStatement>& readsAfter)
{
    std::optional<LockHolder> holder;
    try {
        connection.BeginTransaction();
        connection.LockInTransaction(RecordLockKey(table), id);
        db::ReadAheadAfterCommit(connection, readsAfter);
        const db::ResultTable rows = connection.Query(kSelectLocks, {db::Value(table), db::Value(id)});
        if (!rows.rows.empty()) {
            const auto& first = rows.rows.front();
            holder = LockHolder{first[size_t(rows.columnIndex(u"User_Name"))].toString(),
                                first[size_t(rows.columnIndex(u"Workstation_Name"))].toString(),
                                first[size_t(rows.columnIndex(u"Date_Locked"))].toDateTime()};
            connection.CommitTransaction();
        } else {
            const Session& s = session();
            connection.ExecuteAndCommit(
                QStringLiteral("INSERT INTO CV_Lock_Queue (Table_Name, Table_ID, User_Name, Workstation_Name, Date_Locked) "
                               "VALUES (?, ?, ?, ?, ?)"),
                {db::Value(table), db::Value(id), db::Value(s.CurrentUserName), db::Value(s.CurrentWorkstationName),
                 db::Value(platform::clock().now())});
            lockRowId = connection.LastInsertId();
        }
    } catch (...) {
        try {
            if (connection.InTransaction())
                connection.RollbackTransaction();
        } catch (const db::DbError&) {
        }
        throw;
    }
    return holder;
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
