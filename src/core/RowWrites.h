#pragma once
// Writing rows through open recordsets with the system's retry rules, and
// claiming a row before a window lets the person change it.
#include "platform/db/Value.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace db {
class Connection;
class Field;
class Recordset;
}

namespace core {

// Answers of CanEditRecord.
enum ClaimResult : int {
    ClaimGranted = 0,       // the row is claimed for the caller's connection
    ClaimBusyElsewhere = 1, // another connection holds it: read-only
    ClaimFailed = 2,        // any other error: close the window / stop
};

// Writes the pending row. Busy and time-out failures are retried up to five
// times (each after the OK/Cancel prompt, or after 250 ms when quiet; Cancel
// gives up at once); a row not available is retried without counting, and in
// quiet mode the person is asked now and then whether to go on. Other
// failures show the "** Update Failed **" message. True when written.
bool UpdateRecord(db::Recordset& recordset, bool quiet = false);

// UpdateRecord with `alongside`'s statements run first, on the recordset's
// connection, in the same short transaction as the row's write: both are
// written or neither is. The transaction is never open during a prompt.
bool UpdateRecordWith(db::Recordset& recordset, const std::function<void(db::Connection&)>& alongside, bool quiet = false);
// UpdateRecordWith that also ends the connection's edit session
// (CommitTrans) with the same commit, once the row is written.
bool UpdateRecordAndCommitTrans(db::Recordset& recordset, const std::function<void(db::Connection&)>& alongside);

// Deletes the current row. A row that is locked (busy, claimed by another
// connection, or held in CV_Lock_Queue by someone else) is tried again every
// second; every eleventh attempt shows a reminder with OK and Cancel, and
// Cancel gives up (False). Other failures show the "** Delete Failed **"
// message. True when deleted.
bool DeleteRecord(db::Recordset& recordset);

// What must still hold when a row is deleted: checked in the same short
// transaction as the delete, so that nothing can come to use the row between
// the check and the delete.
struct DeleteGuard {
    QString inUseSql;  // selects the rows that use the row being deleted
    db::Params params; // its bound values
    // Deletes what goes with the row, before it (throws db::DbError).
    std::function<void(db::Connection&)> before;
    long inUse = 0;            // set: the rows found using it (0 when it was deleted)
    bool beforeFailed = false; // set: the last attempt failed in `before`
    // Further queries of the same kind, counted in order after inUseSql; the
    // first that selects rows keeps the row (its index in refusedBy, its
    // count in inUse).
    std::vector<QString> alsoInUse;
    db::Params alsoParams; // their bound values; empty: `params`
    int refusedBy = -1; // -1: inUseSql (or nothing) refused
};

// For DeleteGuard::before, inside its transaction: deletes the rows of
// `table` that `whereSql` selects (bound to `params`) in one statement. When
// one of them is held elsewhere (claimed by another connection, or its record
// lock, taken under `lockName` or the table's name when empty, held by
// someone else) nothing is deleted and a busy error is thrown, so the
// guarded delete waits for it and reminds. No claim is taken per row
// (core/HeldRows.h).
void DeleteRowsNotOpenElsewhere(db::Connection& connection, const QString& table, const QString& whereSql,
                                const db::Params& params, const QString& lockName = {});

// Counts the rows that `inUseSql` selects, in the engine.
long CountInUse(db::Connection& connection, const QString& inUseSql, const db::Params& params);

// DeleteRecord under the same waiting rules, each attempt one short
// transaction: the tables of the in-use query held still, the rows using the
// row counted, then `before` and the delete. A row found in use is not
// deleted: False with guard.inUse set, nothing shown. No transaction stays
// open while it waits or asks.
bool DeleteRecordGuarded(db::Recordset& recordset, DeleteGuard& guard);

// Drops the pending edit or addition of the current row.
bool CancelRecordUpdate(db::Recordset& recordset);

// Starts a new row (the database gives its ID when it is written).
bool AdoAutoAddRS(db::Recordset& recordset);

// With an ID below 1 as AdoAutoAddRS; otherwise inserts a row with exactly
// that ID into the table (a table of the schema) and reopens the recordset
// on it ("SELECT * FROM table WHERE ID = id"). True when the recordset then
// has its row. Fails without a message. dataSourceType is "Access" or "SQL
// Server" (the layer does the identity insert on either).
bool AddNewRecordWithID(const QString& dataSourceType, db::Connection& connection, db::Recordset& recordset,
                        const QString& table, std::int32_t id);

// Claims the field's row by writing its value back. 1 when another
// connection holds it ("This record is apparently being updated
// elsewhere..." when showMessage, then on a file database the connected
// computers when a connection is given); 2 on any other error (shown).
int CanEditRecord(db::Field field, bool showMessage, db::Connection* connection = nullptr);
// The same for a row known by its table and ID, without reading it: the
// claim a recordset's first change would take, answered and said alike.
int ClaimRowById(db::Connection& connection, const QString& table, qint64 id, bool showMessage);

// Shows "Current Computers In Use:" with each computer connected to the
// database once, in roster order.
void ListConnectedComputers(db::Connection& connection);

} // namespace core
