/*
 * Carries the edit of one record, keeping the lock, access_, inTransaction_ and created_ in step.
 * An open takes what it needs in order and records the result in access_; the transaction begins
 * as its last step, after the claim is granted. save() and cancel() act on that state, then close
 * the record control and give the lock back. A non-zero created_ turns cancel() from a rollback
 * into a delete of that row, so the calls that mean to keep the row set it to zero.
 */
#include "core/DetailWindowSession.h"

#include "core/Connections.h"
#include "core/DataControls.h"
#include "core/RereadError.h"
#include "core/RetryRules.h"
#include "core/RowWrites.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

namespace core {

DetailWindowSession::DetailWindowSession(QString lockTable, ui::DataSource& record)
    : lockTable_(std::move(lockTable)), record_(record)
{
}

DetailWindowSession::~DetailWindowSession() = default; // the RecordLock releases only its own lock

db::Recordset* DetailWindowSession::recordset() const { return record_.recordset(); }

std::int32_t DetailWindowSession::createRow(const std::function<void(db::Recordset&)>& defaults, bool* added)
{
    ui::WaitCursor hourglass;
    if (added)
        *added = false;
    // The row is added through this recordset, so it has to be opened for writing, whatever lock
    // type an earlier read left on the control.
    record_.setLockType(db::LockType::Optimistic);
    try {
        record_.Refresh();
    } catch (const db::DbError&) {
        return 0;
    }
    db::Recordset* rs = record_.recordset();
    if (!rs || !AdoAutoAddRS(*rs))
        return 0;
    // Set before the defaults run: a failure in them or in the write returns 0 with added true,
    // while a failure up to here returns 0 with added false.
    if (added)
        *added = true;
    try {
        if (defaults)
            defaults(*rs);
    } catch (const db::DbError&) {
        // Drops the half-filled new row from the edit buffer before giving up.
        CancelRecordUpdate(*rs);
        return 0;
    }
    if (!UpdateRecord(*rs)) {
        CancelRecordUpdate(*rs);
        return 0;
    }
    // Taken only after the write succeeded. From here on cancel() deletes this row, and created_
    // outlives the Close below and the open() that follows.
    created_ = std::int32_t(rs->Fields(u"ID").toLong());
    RefreshJetCache(record_.connection(), session().IsAccess);
    record_.Close();
    return created_;
}

DetailWindowSession::Access DetailWindowSession::open(std::int32_t id, const QString& recordSql, const QString& claimField,
                                                      const std::vector<db::ReadAheadStatement>& nextReads)
{
    ui::WaitCursor hourglass;
    id_ = id;
    claimedElsewhere_ = false;
    std::vector<db::ReadAheadStatement> reads;
    // The row's read can travel with the lock only when the record control is on the main
    // database. For another database the list stays empty and the refresh below does the reading
    // alone.
    if (record_.connectionString() == session().MainConnectionString)
        reads.push_back({recordSql, {db::Value(id)}});
    const bool locked = lock_.lock(lockTable_, id, reads);
    record_.setLockType(locked ? db::LockType::Optimistic : db::LockType::ReadOnly);
    switch (RefreshDataControlResult(record_, recordSql, {db::Value(id)})) {
    case RefreshResult::Rows:
        break;
    case RefreshResult::NoRows:
        sayMissing(id);
        // Reached with or without the lock; a refused lock belongs to someone else and is left
        // alone by this call.
        lock_.release();
        return access_ = Access::Missing;
    case RefreshResult::Failed:
        // the row may well be there: the read failed (and said why)
        lock_.release();
        return access_ = Access::Refused;
    }
    // the record's connection keeps the lock's: these go on another one
    db::ReadAhead(session().MainConnectionString, nextReads);
    // The claim writes a field back, which a row read as ReadOnly can't take, so a refused lock
    // ends the opening here.
    if (!locked)
        return access_ = Access::ReadOnly;
    // The list reaches the recordset here, before the claim and any edit; columns set after the
    // opening would not count for this record.
    record_.recordset()->SetCheckedColumns(checked_);
    switch (CanEditRecord(record_.recordset()->Fields(claimField), true, &record_.connection())) {
    case ClaimGranted:
        break;
    case ClaimBusyElsewhere:
        // read-only: the lock goes at once, so nobody is told that this
        // window is editing the record
        lock_.release();
        claimedElsewhere_ = true;
        return access_ = Access::ReadOnly;
    default:
        lock_.release();
        return access_ = Access::Refused;
    }
    // Begun only once nothing more can fail, so the returns above leave no transaction for
    // cancel() to roll back.
    record_.connection().BeginTrans();
    inTransaction_ = true;
    return access_ = Access::Editable;
}

DetailWindowSession::Access DetailWindowSession::openReadOnly(std::int32_t id, const QString& recordSql)
{
    ui::WaitCursor hourglass;
    id_ = id;
    record_.setLockType(db::LockType::ReadOnly);
    if (!RefreshDataControl(record_, recordSql, {db::Value(id)})) {
        sayMissing(id);
        return access_ = Access::Missing;
    }
    return access_ = Access::ReadOnly;
}

DetailWindowSession::Access DetailWindowSession::openClaimOnly(std::int32_t id, const QString& recordSql,
                                                               const QString& claimField)
{
    // No path here touches lock_: the claim alone decides between Editable, ReadOnly and Refused.
    ui::WaitCursor hourglass;
    id_ = id;
    record_.setLockType(db::LockType::Optimistic);
    if (!RefreshDataControl(record_, recordSql, {db::Value(id)}))
        return access_ = Access::Missing;
    record_.recordset()->SetCheckedColumns(checked_);
    switch (CanEditRecord(record_.recordset()->Fields(claimField), true, &record_.connection())) {
    case ClaimGranted:
        break;
    case ClaimBusyElsewhere:
        return access_ = Access::ReadOnly;
    default:
        return access_ = Access::Refused;
    }
    record_.connection().BeginTrans();
    inTransaction_ = true;
    return access_ = Access::Editable;
}

bool DetailWindowSession::save(const std::function<void(db::Connection&)>& alongside)
{
    db::Recordset* rs = record_.recordset();
    if (!editable() || !rs)
        return false;
    // the lock row goes in the row's own transaction when both are in one database
    const bool lockAlong = record_.connectionString() == session().MainConnectionString;
    // Set by the callback inside the write's transaction and read after the commit. With the
    // record in another database lockAlong is false, releaseWithin is not called, and the lock is
    // released separately below.
    bool lockQueued = false;
    const auto withLock = [&](db::Connection& c) {
        if (alongside)
            alongside(c);
        lockQueued = lockAlong && lock_.releaseWithin(c);
    };
    // Returning here leaves inTransaction_, created_ and the lock as they were, so OK or Cancel
    // can be used again.
    if (!UpdateRecordAndCommitTrans(*rs, withLock))
        return false;
    db::Connection& c = record_.connection();
    c.CommitTrans(); // ended with the write's commit already: a no-op then
    inTransaction_ = false;
    RefreshJetCache(c, session().IsAccess);
    record_.Close();
    // The lock's row went with the commit in the first case, so lock_ only has to be told;
    // otherwise it is released now, after the record is on file.
    if (lockQueued)
        lock_.releasedWithin();
    else
        lock_.release();
    // The new row is now a saved record; with its ID still here, a later cancel() would delete it.
    created_ = 0;
    return true;
}

bool DetailWindowSession::cancel()
{
    db::Connection& c = record_.connection();
    try {
        if (created_) {
            if (!deleteCreatedRow())
                return false;
            // Committed and not rolled back, because the delete of the new row has to stand.
            if (inTransaction_)
                c.CommitTrans();
        } else if (editable()) {
            // The pending field changes go first, then the transaction under them. A record shown
            // read-only has neither and goes straight on to the closing.
            if (db::Recordset* rs = record_.recordset())
                CancelRecordUpdate(*rs);
            if (inTransaction_ && !rollBack(c))
                return false; // the window stays open, locked and claimed
        }
        inTransaction_ = false;
        if (c.IsOpen())
            RefreshJetCache(c, session().IsAccess);
        // A database error caught below is shown but does not stop the cancel: the lock is still
        // released and the answer is true, so the window can unload.
        record_.Close();
    } catch (const db::DbError& e) {
        ui::MsgBox(QStringLiteral("Error ") + QString::number(e.number()) + QStringLiteral(" during Cancel.\n\n") + e.description(),
                   ui::vbInformation);
    }
    lock_.release();
    return true;
}

bool DetailWindowSession::abandon()
{
    // Zeroing this first sends cancel() down its rollback path. With created_ 57, row 57 stays as
    // createRow wrote it, since the transaction began later, and only what was typed since is
    // undone.
    created_ = 0;
    return cancel();
}

bool DetailWindowSession::rollBack(db::Connection& c)
{
    std::optional<db::DbError> failure;
    const RetryOutcome outcome = RetryWrite([&] { c.RollbackTrans(); }, false, failure);
    if (outcome == RetryOutcome::Done) {
        // Cleared only on success; after a failure it stays true, so the next Cancel tries the
        // rollback again.
        inTransaction_ = false;
        return true;
    }
    QString text = QStringLiteral("Your changes to this record were NOT undone");
    if (failure)
        text += QStringLiteral(" (Error ") + QString::number(failure->number()) + QStringLiteral(": ") + failure->description() + u')';
    text += QStringLiteral(".\n\nThe window stays open: click Cancel to try again, or OK to keep the changes.");
    ui::MsgBox(text, ui::vbExclamation);
    return false;
}

void DetailWindowSession::sayMissing(std::int32_t id) const
{
    if (missingMessage_)
        missingMessage_(id);
    else
        ShowRereadError(id);
}

bool DetailWindowSession::deleteCreatedRow()
{
    // a new ID was never handed out before: nobody else can lock or claim
    // the row, and a lock row found for it was left behind by someone else
    const std::int32_t id = created_;
    db::Recordset* rs = record_.recordset();
    bool deleted;
    // The recordset is used for the delete only when it can write and stands on the new row
    // itself; otherwise a delete through it could fail or hit another row.
    if (rs && rs->Updatable() && !rs->Eof() && rs->Fields(u"ID").toLong() == id) {
        if (createdDependents_) {
            DeleteGuard guard;
            guard.before = [this, id](db::Connection& c) { createdDependents_(c, id); };
            deleted = DeleteRecordGuarded(*rs, guard);
        } else {
            deleted = DeleteRecord(*rs);
        }
    } else {
        // shown read-only: the row goes by its ID
        const QString table = rs && !rs->BaseTable().isEmpty() ? rs->BaseTable() : lockTable_;
        db::Connection& c = record_.connection();
        std::int32_t failure = 0;
        if (createdDependents_) {
            try {
                // Dependents go before the row they belong to, and both in one transaction, so a
                // failure at either step leaves both in place.
                c.BeginTransaction();
                createdDependents_(c, id);
                c.Execute(QStringLiteral("DELETE FROM [%1] WHERE [ID] = ?").arg(table), {db::Value(id)});
                c.CommitTransaction();
            } catch (const db::DbError& e) {
                // BeginTransaction itself may have thrown, and then there is nothing to roll back.
                if (c.InTransaction())
                    c.RollbackTransaction();
                failure = e.number();
            }
        } else {
            failure = ExecuteSQL(c, QStringLiteral("DELETE FROM [%1] WHERE [ID] = ?").arg(table), {db::Value(id)});
        }
        if (failure)
            ui::MsgBox(QStringLiteral("Unknown error #") + QString::number(failure) + QStringLiteral(" during record delete.")
                           + QStringLiteral("\n\n** Delete Failed **\n")
                           + QStringLiteral("Contact your System Administrator if this continues."),
                       ui::vbCritical);
        deleted = failure == 0;
    }
    // A failed delete keeps the ID, so Cancel can try the same delete again.
    if (deleted)
        created_ = 0;
    return deleted;
}

} // namespace core
