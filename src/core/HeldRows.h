#pragma once
// How batch work meets rows that windows elsewhere hold. Inside the batch's
// own real transaction, before its write, the rows of its set are locked
// against other writers (row locks on PostgreSQL, kept in the rows; SQLite's
// write transaction) and the held ones found in one look each: the rows
// another connection claims and the rows whose record lock someone else
// holds. The batch then waits and reminds as DeleteRecord does (throw
// HeldRowsError) or leaves the held rows out and says so. A window that
// claims or locks a row after the look meets the locked row at its write and
// then the optimistic check: nothing it writes is lost unseen.
#include "platform/db/Value.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace db {
class Connection;
class DbError;
} // namespace db

namespace core {

// A set of rows of one table.
struct RowSet {
    QString table; // "Payments Received" (no brackets)
    QString whereSql; // the rows of the set ("[Case ID] = ?"; "ID IN (?, ?)")
    db::Params params; // its bound values
    QString lockName; // the table name of their record locks; "" for the table's
};

struct HeldRows {
    std::vector<qint64> ids; // every row of the set, ascending
    std::vector<qint64> held; // those held elsewhere, ascending
    QString holder; // "<user> ... workstation <name>" of a record lock found, or ""
    bool isHeld(qint64 id) const;
    bool any() const { return !held.empty(); }
};

// Locks the set's rows and finds the held ones (see above). Runs inside a
// real transaction of `connection` (err::Command otherwise). A record lock
// that this program took is not counted, as DeleteRecord does not count it.
HeldRows FindHeldRows(db::Connection& connection, const RowSet& set);

// What RemoveFreeRows did: the rows it deleted, and the rows of the set it
// left because they are held elsewhere.
struct RemovedRows {
    long long removed = 0;
    long long held = 0;
};

// Deletes the set's rows that nobody else holds, inside a real transaction
// of `connection`, where the engine's claims are in the database
// (PostgreSQL): in one statement, which leaves the rows claimed or
// record-locked when it starts; then the claims and record locks are looked
// at again, and one taken meanwhile on a row it deleted fails it as busy (the
// caller rolls back and runs the batch again). Elsewhere (SQLite) does
// nothing and answers nullopt: the caller looks first (FindHeldRows).
// `between` (tests) runs between the delete and the look after it.
std::optional<RemovedRows> RemoveFreeRows(db::Connection& connection, const RowSet& set,
                                          const std::function<void()>& between = {});

// The busy error that makes a waiting caller (DeleteRecordGuarded, the
// removal flow) roll back, wait and remind: names the holder when known.
db::DbError HeldRowsError(const HeldRows& rows);

// " AND NOT ID IN (?, ...)" for the held rows ("" when none), with their
// values appended to `params`: the set's write leaves them out.
QString ExceptHeld(const HeldRows& rows, db::Params& params);

} // namespace core
