/*
 * Writes, deletes, adds and claims single rows, turning database errors into retries, message
 * boxes and plain return values. Updates and deletes hand a lambda to RetryWrite or RetryDelete,
 * which may run it again, so an attempt that needs a transaction opens it itself and has rolled it
 * back before the error reaches the retry code. Deletes also look for a record lock in the queue
 * table and raise a busy error for it, so that such a lock is waited for like one the engine
 * reports. The claim functions share one helper that turns an error into a ClaimResult.
 */
#include "core/RowWrites.h"

#include "core/Connections.h"
#include "core/HeldRows.h"
#include "core/RecordLocks.h"
#include "core/RetryRules.h"
#include "core/SchemaNames.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/NamedRow.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"

#include <vector>

namespace core {

namespace {

const QString kLockQueueTable = QStringLiteral("CV_Lock_Queue");

// A row whose record lock (taken under `lockName`) someone else holds
// counts as locked: another person has it open for change.
void refuseWhenLockedElsewhere(db::Connection& connection, const QString& lockName, qint64 id)
{
    if (lockName.isEmpty() || lockName.compare(kLockQueueTable, Qt::CaseInsensitive) == 0
        || !connection.TableExists(kLockQueueTable))
        return;
    // The query below finds any holder's row, so a lock of our own is ruled out first; without
    // this a person's own lock would refuse their delete.
    if (HoldsRecordLock(lockName, id))
        return;
    const db::ResultTable holders = connection.Query(
        QStringLiteral("SELECT User_Name, Workstation_Name FROM CV_Lock_Queue WHERE Table_Name = ? AND Table_ID = ?"),
        {db::Value(lockName), db::Value(id)});
    // The Busy number is what makes the retry rules wait and try again instead of reporting a
    // failed delete. Only the first holder found is named.
    if (const auto holder = db::FirstNamedRow(holders))
        throw db::DbError(db::err::Busy, QStringLiteral("Could not delete; %1 is updating this record on workstation %2.")
                                             .arg((*holder)[u"User_Name"].toString(), (*holder)[u"Workstation_Name"].toString()));
}

void refuseWhenLockedElsewhere(db::Recordset& recordset)
{
    if (db::Connection* connection = recordset.ActiveConnection())
        refuseWhenLockedElsewhere(*connection, recordset.BaseTable(), recordset.value(u"ID").toLong());
}

void showDeleteFailed(const db::DbError& failure)
{
    ui::MsgBox(QStringLiteral("Unknown error #") + QString::number(failure.number()) + QStringLiteral(" during record delete.")
                   + failure.description() + QStringLiteral("\n\n** Delete Failed **\n")
                   + QStringLiteral("Contact your System Administrator if this continues."),
               ui::vbCritical);
}

} // namespace

bool UpdateRecord(db::Recordset& recordset, bool quiet)
{
    return UpdateRecordWith(recordset, {}, quiet);
}

namespace {

bool updateRecord(db::Recordset& recordset, const std::function<void(db::Connection&)>& alongside, bool quiet, bool endSession)
{
    std::optional<db::DbError> failure;
    const RetryOutcome outcome = RetryWrite(
        [&] {
            db::Connection* connection = recordset.ActiveConnection();
            // With no extra statements and no session to end, the single write needs no explicit
            // transaction.
            if (!connection || (!alongside && !endSession)) {
                recordset.Update();
                return;
            }
            // the row's write, the COMMIT and (ending the session) its claims'
            // release go together
            connection->BeginTransaction();
            try {
                if (alongside)
                    alongside(*connection);
                // Asked for before the write, because the commit it applies to happens inside
                // UpdateAndCommit.
                if (endSession)
                    connection->CommitTransAtCommit();
                recordset.UpdateAndCommit();
            } catch (...) {
                // The failing call may have ended the transaction already, so it is rolled back
                // only while still open. The rethrow then lets RetryWrite judge the error with
                // nothing left open.
                if (connection->InTransaction())
                    connection->RollbackTransaction();
                throw;
            }
        },
        quiet, failure);
    // Giving up ends without a message; `failure` is read only for the Failed outcome.
    if (outcome == RetryOutcome::GivenUp)
        return false;
    if (outcome == RetryOutcome::Failed)
        ui::MsgBox(QStringLiteral("Error ") + QString::number(failure->number()) + QStringLiteral(" during record update.")
                       + failure->description() + QStringLiteral("\n\n** Update Failed **\n")
                       + QStringLiteral("Contact your System Administrator if this continues."),
                   ui::vbCritical);
    return outcome == RetryOutcome::Done;
}

} // namespace

bool UpdateRecordWith(db::Recordset& recordset, const std::function<void(db::Connection&)>& alongside, bool quiet)
{
    return updateRecord(recordset, alongside, quiet, false);
}

bool UpdateRecordAndCommitTrans(db::Recordset& recordset, const std::function<void(db::Connection&)>& alongside)
{
    // Never quiet, so its retries prompt. An empty `alongside` is fine here, since ending the
    // session is reason enough for the transaction.
    return updateRecord(recordset, alongside, false, true);
}

bool DeleteRecord(db::Recordset& recordset)
{
    db::Connection* connection = recordset.ActiveConnection();
    // waiting inside a real transaction would keep the holder from finishing
    const bool mayWait = !connection || !connection->InTransaction();
    std::optional<db::DbError> failure;
    const RetryOutcome outcome = RetryDelete(
        [&] {
            // Looked up anew on each attempt, so a lock released during the wait lets the next
            // attempt through.
            refuseWhenLockedElsewhere(recordset);
            recordset.Delete();
        },
        mayWait, failure);
    if (outcome == RetryOutcome::Failed)
        showDeleteFailed(*failure);
    return outcome == RetryOutcome::Done;
}

long CountInUse(db::Connection& connection, const QString& inUseSql, const db::Params& params)
{
    // The query becomes a derived table: "SELECT ID FROM T WHERE A = ?" is sent as "SELECT
    // COUNT(*) FROM (SELECT ID FROM T WHERE A = ?) AS InUse", with the same values bound in the
    // same order. It must therefore be able to stand as a subquery; SQL Server, for one, refuses a
    // bare ORDER BY there.
    return long(connection.QueryValue(QStringLiteral("SELECT COUNT(*) FROM (") + inUseSql + QStringLiteral(") AS InUse"), params)
                    .toLong());
}

bool DeleteRecordGuarded(db::Recordset& recordset, DeleteGuard& guard)
{
    db::Connection* connection = recordset.ActiveConnection();
    // A caller's open transaction would stay open through the waits, so it is refused, as is a
    // recordset without a connection. This is thrown to the caller, not shown in a message box.
    if (!connection || connection->InTransaction())
        throw db::DbError(db::err::Command, QStringLiteral("A guarded delete runs its own transaction."));
    std::optional<db::DbError> failure;
    // Waiting is allowed unconditionally, since no transaction is open between attempts.
    const RetryOutcome outcome = RetryDelete(
        [&] {
            // Results of an earlier attempt are wiped, or its count or failure flag would be
            // reported for this one.
            guard.inUse = 0;
            guard.refusedBy = -1;
            guard.beforeFailed = false;
            connection->BeginTransaction();
            try {
                if (!guard.inUseSql.isEmpty()) {
                    // The hold must come before the count; the other way round, a row added in
                    // between would go uncounted.
                    connection->HoldTablesOf(guard.inUseSql);
                    guard.inUse = CountInUse(*connection, guard.inUseSql, guard.params);
                }
                // Stops at the first query that finds rows. If inUseSql counts 0, the first
                // further query 0 and the second 3, then inUse is 3, refusedBy is 1 and a third
                // query is not run. If inUseSql itself counts 2, the loop is not entered and
                // refusedBy stays -1.
                for (size_t i = 0; i < guard.alsoInUse.size() && guard.inUse == 0; ++i) {
                    connection->HoldTablesOf(guard.alsoInUse[i]);
                    guard.inUse = CountInUse(*connection, guard.alsoInUse[i],
                                             guard.alsoParams.empty() ? guard.params : guard.alsoParams);
                    if (guard.inUse > 0)
                        guard.refusedBy = int(i);
                }
                if (guard.inUse == 0) {
                    // Comes before `before`, so that dependent rows are not deleted just to be
                    // rolled back while the row is locked.
                    refuseWhenLockedElsewhere(recordset);
                    if (guard.before) {
                        try {
                            guard.before(*connection);
                        } catch (...) {
                            // Only marks where the attempt failed; the outer handler does the
                            // rollback. When the row's own delete fails the flag stays false, so
                            // the caller can tell the two apart.
                            guard.beforeFailed = true;
                            throw;
                        }
                    }
                    recordset.Delete();
                }
                connection->CommitTransaction();
            } catch (...) {
                // This also brings back what `before` deleted, so a retry starts from unchanged
                // rows.
                if (connection->InTransaction())
                    connection->RollbackTransaction();
                throw;
            }
        },
        true, failure);
    if (outcome == RetryOutcome::Failed)
        showDeleteFailed(*failure);
    // Done alone does not mean deleted: an attempt that finds the row in use skips the delete,
    // commits and ends as Done too, and only inUse tells the difference.
    if (outcome != RetryOutcome::Done || guard.inUse > 0)
        return false;
    return true;
}

void DeleteRowsNotOpenElsewhere(db::Connection& connection, const QString& table, const QString& whereSql,
                                const db::Params& params, const QString& lockName)
{
    // The search and the DELETE use the same condition and values, and rely on the caller's
    // transaction to keep the set of rows the same between them.
    const HeldRows rows = FindHeldRows(connection, {table, whereSql, params, lockName});
    if (rows.any())
        throw HeldRowsError(rows);
    if (!rows.ids.empty())
        connection.Execute(QStringLiteral("DELETE FROM [") + table + QStringLiteral("] WHERE ") + whereSql, params);
}

bool CancelRecordUpdate(db::Recordset& recordset)
{
    try {
        recordset.CancelUpdate();
        return true;
    } catch (const db::DbError& e) {
        ui::MsgBox(QStringLiteral("Unknown error #") + QString::number(e.number()) + QStringLiteral(" during CancelUpdate.\n")
                       + e.description() + QStringLiteral("\nContact your System Administrator if this continues."),
                   ui::vbInformation);
        return false;
    }
}

bool AdoAutoAddRS(db::Recordset& recordset)
{
    try {
        recordset.AddNew();
        return true;
    } catch (const db::DbError& e) {
        ui::MsgBox(QStringLiteral("Error #") + QString::number(e.number()) + QStringLiteral("\n\n") + e.description()
                       + QStringLiteral("\n\nAdd failed in AdoAutoAddRS."),
                   ui::vbCritical);
        return false;
    }
}

bool AddNewRecordWithID(const QString& dataSourceType, db::Connection& connection, db::Recordset& recordset,
                        const QString& table, std::int32_t id)
{
    Q_UNUSED(dataSourceType); // the layer does the identity insert on either engine
    if (id < 1)
        return AdoAutoAddRS(recordset);
    // The name is joined into the SQL text below, where no bound value can stand for a table, so
    // only one the schema knows goes on. An unknown table returns false with the recordset
    // untouched.
    const std::optional<QString> name = SchemaTableName(table);
    if (!name)
        return false;
    try {
        connection.InsertWithId(*name, id);
    } catch (const db::DbError& e) {
        // The failed insert is not the final answer; the reopen decides. With ID 7 already on file
        // the insert fails, the SELECT finds row 7 and the result is true. If it failed for
        // another reason and there is no row 7, Eof makes it false.
        noteConnectionError(connection, e.nativeError()); // an ID taken already: the row is there
    }
    try {
        recordset.Close();
        recordset.Open(QStringLiteral("SELECT * FROM [") + *name + QStringLiteral("] WHERE ID = ?"), connection,
                       db::CursorType::Keyset, db::LockType::Pessimistic, {db::Value(id)});
        return !recordset.Eof();
    } catch (const db::DbError& e) {
        noteConnectionError(connection, e.nativeError());
        return false;
    }
}

namespace {

// The answer to a claim that threw `e`, said as CanEditRecord says it.
int claimRefused(const db::DbError& e, bool showMessage, db::Connection* connection)
{
    // Noted before any box is shown, because the native code is asked of the connection again
    // further down.
    if (connection)
        noteConnectionError(*connection, e.nativeError());
    if (e.number() == db::err::ClaimedElsewhere) {
        if (showMessage)
            ui::MsgBox(QStringLiteral("This record is apparently being updated elsewhere. "
                                      "You will not be able to change any information at this time."),
                       ui::vbInformation);
        if (connection && connection->engine() == db::Engine::Sqlite) {
            // The list is an extra: a database error while reading it is dropped, so the answer
            // stays ClaimBusyElsewhere. It does not depend on showMessage.
            try {
                ListConnectedComputers(*connection);
            } catch (const db::DbError&) {
            }
        }
        return ClaimBusyElsewhere;
    }
    // Unexpected errors are shown even when showMessage is false, with the native code in a second
    // box.
    ui::MsgBox(QStringLiteral("Error ") + QString::number(e.number()) + QStringLiteral("\n\n") + e.description(), ui::vbOKOnly);
    const std::int32_t native = connection ? GetConnectionNativeError(*connection) : e.nativeError();
    ui::MsgBox(QString::number(native), ui::vbInformation);
    return ClaimFailed;
}

} // namespace

int CanEditRecord(db::Field field, bool showMessage, db::Connection* connection)
{
    try {
        // Not a redundant assignment: writing the value back is what takes the claim, and a throw
        // from it is the only sign of refusal. Without this line every call would answer
        // ClaimGranted.
        field = field.value();
        return ClaimGranted;
    } catch (const db::DbError& e) {
        return claimRefused(e, showMessage, connection);
    }
}

int ClaimRowById(db::Connection& connection, const QString& table, qint64 id, bool showMessage)
{
    try {
        if (connection.TryClaim(table, id))
            return ClaimGranted;
        // TryClaim answers false instead of throwing when the row is held, so an error is built
        // here to go through the same helper. Its text is not shown, as that branch has its own
        // wording.
        return claimRefused(db::DbError(db::err::ClaimedElsewhere, QStringLiteral("Could not update; currently locked by "
                                                                                  "another session on this machine or another.")),
                            showMessage, &connection);
    } catch (const db::DbError& e) {
        return claimRefused(e, showMessage, &connection);
    }
}

void ListConnectedComputers(db::Connection& connection)
{
    QStringList names;
    for (const QString& name : connection.ConnectedComputers()) {
        const QString trimmed = name.trimmed();
        // Compared after trimming, so "PC1 " and "PC1" give one line; the comparison is
        // case-sensitive, so "pc1" would be listed separately.
        if (!names.contains(trimmed))
            names << trimmed;
    }
    QString text = QStringLiteral("Current Computers In Use:\n");
    for (const QString& name : names)
        text += name + u'\n';
    ui::MsgBox(text, ui::vbInformation);
}

} // namespace core
