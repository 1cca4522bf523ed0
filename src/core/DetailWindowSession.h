#pragma once
// The edit of one record in a detail window, from its opening to OK or
// Cancel: the record lock, the claim of the row, the window's transaction
// (an edit session of the record control's connection) and its end. A
// detail window keeps one of these with its record control (a server-cursor
// DataSource set up on its "ID = -1" query) and calls, in order:
//   add mode:  createRow(defaults) -> DataID
//   load:      open(DataID, record query, claim field) -> what the window may do
//   OK:        validate, stamps, bound fields into the edit buffer, then save()
//   Cancel:    cancel()
// A window that closes any other way releases the lock it took (never the
// lock of the person who holds the record). A row that is being changed
// elsewhere is shown read-only without the lock.
#include "core/RecordLocks.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace db {
class Connection;
class Recordset;
} // namespace db
namespace ui { class DataSource; }

namespace core {

class DetailWindowSession {
public:
    // `lockTable`: the lock's table name ("Jurisdictions").
    DetailWindowSession(QString lockTable, ui::DataSource& record);
    ~DetailWindowSession();
    DetailWindowSession(const DetailWindowSession&) = delete;
    DetailWindowSession& operator=(const DetailWindowSession&) = delete;

    // Add mode: adds a row through the record control's query (which finds
    // none), lets `defaults` fill it, writes it at once and answers its ID;
    // 0 when it could not be written (the write helpers have said why).
    // Cancel removes this row again.
    // `added`, when given, tells whether the row was added before a failure
    // (so the write failed) or not (the row could not be added at all).
    std::int32_t createRow(const std::function<void(db::Recordset&)>& defaults = {}, bool* added = nullptr);
    // Add mode with a row the window wrote itself (numbered under a lock of
    // its own, say): Cancel removes it as one made by createRow.
    void adoptCreatedRow(std::int32_t id) { created_ = id; }

    enum class Access {
        Editable, // locked, claimed, transaction begun
        ReadOnly, // the lock was refused, or the row is being changed elsewhere
        Missing,  // no such row ("Internal Error: Unable to re-read record #..." shown): unload
        Refused,  // the claim failed otherwise (shown): unload
    };
    // Takes the record lock, reads the row with `recordSql` (its "?" is the
    // ID) optimistic when locked and read-only otherwise, claims it by
    // writing `claimField` back, and begins the window's transaction. A row
    // being changed elsewhere (ReadOnly), a Missing or a Refused record
    // releases the lock it took; a read that fails (shown) is Refused, never
    // Missing. The row's read goes to the server with the lock's COMMIT,
    // after it (the record then reads on the lock's connection under the
    // opening's hold). Once the row is read, `nextReads` (reads of the main
    // database that the window runs after the open, needing nothing read
    // before them) go to the server on another connection of the opening's
    // hold, so that it answers them while the row is claimed. They are sent
    // after the lock's COMMIT: they see what it and others committed.
    Access open(std::int32_t id, const QString& recordSql, const QString& claimField,
                const std::vector<db::ReadAheadStatement>& nextReads = {});
    // Reads the row read-only, without the record lock or the claim: a
    // read-only window that loads its record again. ReadOnly, or Missing
    // ("Internal Error: Unable to re-read record #..." shown).
    Access openReadOnly(std::int32_t id, const QString& recordSql);
    // The same without the record lock: a record that only its claim keeps
    // to one window (the waiting-list entry). A row not found is Missing
    // without the re-read message (the window says it its own way).
    Access openClaimOnly(std::int32_t id, const QString& recordSql, const QString& claimField);

    // OK: writes the row being edited (with the retry prompt), commits,
    // closes the record control and releases the lock (its row deleted in
    // the row's transaction when both are in one database). `alongside` runs
    // statements that go with the row, in the row's short transaction (both
    // are written or neither). False when the row was not written: nothing
    // is committed or released, the typed values stay, and the window stays
    // open.
    bool save(const std::function<void(db::Connection&)>& alongside = {});
    // Cancel: a row made by createRow is deleted (also one shown read-only);
    // otherwise an editable record drops its pending changes and the
    // transaction is rolled back. The record control is closed and a lock
    // this session took released. False, with nothing else changed, when the
    // new row could not be deleted (the delete has said why). A rollback
    // that meets a busy database asks to retry (OK) or give up (Cancel); one
    // given up or failed says that the changes were not undone and answers
    // false: the lock, the claim and the transaction stay, and the window
    // stays open (Cancel may be tried again, or OK keeps the changes). No
    // database error leaves this call.
    bool cancel();
    // Gives the edit up as Cancel does, except that a row made by createRow
    // stays as it was written (a window that goes on with that row, or
    // hands it to another operation, after dropping what was typed).
    bool abandon();

    // Columns that the save checks still hold what was read, also when the
    // window did not change them (a posted stamp: a row posted after the
    // window read it is refused, never written over). Set before open.
    void setCheckedColumns(QStringList columns) { checked_ = std::move(columns); }

    // Rows that go with a row made by createRow (lines of a new query, say):
    // Cancel deletes them in the same short transaction as the row, waiting
    // and reminding while a window elsewhere holds one of them.
    void setCreatedRowDependents(std::function<void(db::Connection&, std::int32_t id)> remove)
    {
        createdDependents_ = std::move(remove);
    }
    // The row made by createRow stays at Cancel from now on (the window's
    // new record became one to keep).
    void keepCreatedRow() { created_ = 0; }

    // Says that the row is not on file in place of "Internal Error: Unable
    // to re-read record #...", for a window with a message of its own.
    void setMissingMessage(std::function<void(std::int32_t id)> say) { missingMessage_ = std::move(say); }

    Access access() const { return access_; }
    bool editable() const { return access_ == Access::Editable; }
    bool holdsLock() const { return lock_.held(); }
    // The last open found the row claimed by another connection (read-only
    // with the lock given back), not locked by someone else.
    bool claimedElsewhere() const { return claimedElsewhere_; }
    std::int32_t id() const { return id_; }
    bool createdRow() const { return created_ != 0; }
    // The record (null before open and after the end).
    db::Recordset* recordset() const;

private:
    bool deleteCreatedRow();
    void sayMissing(std::int32_t id) const;
    bool rollBack(db::Connection& connection);

    QString lockTable_;
    ui::DataSource& record_;
    RecordLock lock_;
    Access access_ = Access::ReadOnly;
    std::int32_t id_ = 0;
    std::int32_t created_ = 0;
    bool claimedElsewhere_ = false;
    bool inTransaction_ = false;
    std::function<void(std::int32_t)> missingMessage_;
    QStringList checked_;
    std::function<void(db::Connection&, std::int32_t)> createdDependents_;
};

} // namespace core
