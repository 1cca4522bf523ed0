#pragma once
// A connection to one database, opened from a connection string. Each
// operation of the system opens its own and closes it; the layer keeps a
// small pool per connection string so that this costs next to nothing.
//
// Errors are thrown as DbError with the system's error numbers.
#include "platform/db/Catalog.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/Error.h"
#include "platform/db/TableDef.h"
#include "platform/db/Value.h"

#include <QPair>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace db {

namespace detail { class Backend; class EditSession; }
class QueryCursor;
struct CursorStatement;
class Recordset;

// Rows of a query, read whole.
struct ResultTable {
    QStringList columns;
    std::vector<ColumnType> types;     // per column: the table column's type, else from the values
    std::vector<std::vector<Value>> rows;
    int columnIndex(QStringView name) const; // without regard to case; -1 when absent
    static int columnIndex(const QStringList& columns, QStringView name); // the same among any result's names
};

// A read to send ahead: a system text with "?" placeholders and its values.
struct ReadAheadStatement {
    QString sql;
    Params params;
};

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the database. A SQLite file is never created. Exclusive use is
    // refused with err::InUse while another connection to it lives, and
    // while it is held every other open is refused the same way.
    void Open(const QString& connectionString, bool exclusive = false);
    // Opens the database that `info` names, each value taken as it stands:
    // nothing is read from a connection string (a ";" in a value is part of
    // the value). connectionString() is empty then.
    void Open(const ConnectionInfo& info, bool exclusive = false);
    // Ends every edit of its recordsets, releases its claims, rolls back an
    // open transaction and returns the connection to the pool.
    void Close();
    bool IsOpen() const;
    Engine engine() const;
    const QString& connectionString() const { return connectionString_; }
    const ConnectionInfo& info() const { return info_; }

    // Runs a Jet/T-SQL text with "?" placeholders bound to params; returns
    // the rows affected. Inside an edit session the rows it writes are
    // recorded so that RollbackTrans can put them back.
    long long Execute(const QString& sql, const Params& params = {});
    // Inside a real transaction: runs its last statement (as Execute does)
    // and commits, in one round trip on PostgreSQL. A statement that fails
    // leaves the transaction open for the caller to roll back.
    long long ExecuteAndCommit(const QString& sql, const Params& params = {});
    // Runs a query and reads it whole.
    ResultTable Query(const QString& sql, const Params& params = {});
    // Runs a query whose rows are read a batch at a time (QueryCursor.h);
    // this connection runs nothing else until the cursor is closed.
    std::unique_ptr<QueryCursor> OpenCursor(const QString& sql, const Params& params = {});
    // The same in two steps: the text made ready once, then cursors opened
    // from it (also on another thread: see CursorStatement).
    CursorStatement PrepareCursor(const QString& sql);
    std::unique_ptr<QueryCursor> OpenCursor(CursorStatement& statement, const Params& params);
    // Sends these SELECTs without waiting for their rows (PostgreSQL, outside
    // a transaction; nothing on SQLite): a Query, QueryValue or recordset of
    // this connection that later runs one of them with the same values takes
    // its rows as they came. Each is sent on its own: one that fails leaves
    // the others their rows and runs again when asked for, reporting as it
    // would have. Unasked ones are dropped when this program writes or begins
    // a transaction on the database, or when the connection goes back to the
    // pool. A text that cannot be sent ahead is simply not.
    void ReadAhead(const std::vector<ReadAheadStatement>& reads);
    // The first column of the first row, Null when there is none.
    Value QueryValue(const QString& sql, const Params& params = {});
    // Runs one SELECT that may only read the database's own tables (a
    // stored rule of a site, say), outside any transaction, with a time-out
    // of its own: a text that writes, holds more than one statement or reads
    // anything else (another database, the engine's settings) is refused
    // with err::Command before it runs.
    ResultTable QueryReadOnly(const QString& sql, const Params& params, int timeoutSeconds);
    // Whether QueryReadOnly would run the text, without running it: why
    // not (its err::Command description), empty when it would. A text the
    // engine cannot prepare throws its error as QueryReadOnly would.
    QString ReadOnlyRefusal(const QString& sql, const Params& params);
    // One statement for many parameter sets, in one real transaction
    // (pipelined on PostgreSQL).
    void ExecuteBatch(const QString& sql, const std::vector<Params>& rows);
    // The ID that the last insert on this connection received.
    qint64 LastInsertId();
    // Runs an INSERT of values (one row or several) and reads back `columns`
    // of the rows it added, in the order they were added: on PostgreSQL in
    // the insert's own exchange; on SQLite, whose writers take turns on the
    // file, as the rows past the highest ID before it.
    ResultTable InsertReadingBack(const QString& sql, const Params& params, const QStringList& columns);

    // A window's transaction: an edit session. Each write commits at once in
    // its own short transaction and records the row's before-image;
    // CommitTrans forgets the images; RollbackTrans puts them back, newest
    // first, in one short transaction.
    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    bool InEditSession() const;
    // Inside a real transaction: the edit session ends when the transaction
    // commits, as CommitTrans would end it then, and the release of its
    // claims goes with the COMMIT; a rollback, or a COMMIT that fails,
    // leaves the session as it was.
    void CommitTransAtCommit();

    // A real, short transaction for batch work. On PostgreSQL a failed
    // statement inside it does not lose the transaction.
    void BeginTransaction();
    void CommitTransaction();
    void RollbackTransaction();
    bool InTransaction() const;
    // Inside a real transaction: no other connection changes the tables that
    // `sql` reads until the transaction ends (SQLite's write transaction holds
    // the file already; PostgreSQL share-locks each table). A table another
    // transaction is writing is err::Busy after a short wait
    // (LayerSettings::holdTablesWaitMs): the caller waits outside its
    // transaction and tries again.
    void HoldTablesOf(const QString& sql);
    // Inside a real transaction: waits until no other transaction holds the
    // key (a name and an ID; no row needed) and holds it until this one
    // ends, so that work keyed alike (numbering one case's rows, say) runs
    // one at a time. SQLite's write transaction runs alone already;
    // PostgreSQL takes a transaction advisory lock, waiting up to the lock
    // time-out (err::Busy). waitMs > 0: up to that long instead, and so does
    // the rest of the transaction (batch mode's own lock time-out is short).
    void LockInTransaction(const QString& name, qint64 id, int waitMs = 0);
    // Inside a real transaction: a write whose row count nobody reads goes
    // with the transaction's next exchange (on PostgreSQL under its own
    // savepoint, ahead of the next statement or the COMMIT, in one round
    // trip); its failure is thrown by that exchange and undoes it alone.
    // Outside a transaction it runs at once, as Execute.
    void ExecuteWithNext(const QString& sql, const Params& params = {});

    // Batch work (upgrade steps, rebuilds, posting, compaction) runs without
    // the command time-out.
    void SetBatchMode(bool on);
    // A larger page cache for batch work that touches more pages a
    // transaction than the file database's default holds (0: the default);
    // none on the server.
    void SetPageCacheKib(int kib);

    // Schema: presence tests compare names exactly (letter case included).
    const Catalog& catalog();
    bool TableExists(const QString& table);
    bool FieldExists(const QString& table, const QString& column);
    bool IndexExists(const QString& table, const QString& logicalIndex);
    std::optional<ColumnType> FieldType(const QString& table, const QString& column);
    QStringList IndexNames(const QString& table);   // logical names ("PrimaryKey" for the key)
    // The table's indexes under their logical names ("PrimaryKey" for the
    // key), each with its columns in order and its descending, unique and
    // primary flags; sorted by name. Empty when the table does not exist.
    QList<IndexDef> IndexDefinitions(const QString& table);
    // True when the engine's catalog flags that index as the table's primary key.
    bool IndexIsPrimaryKey(const QString& table, const QString& logicalIndex);
    void CreateTable(const TableDef& table);
    void DropTable(const QString& table);
    void AddColumn(const QString& table, const ColumnDef& column);
    void DropColumn(const QString& table, const QString& column);
    // Changes a column's type or width, keeping its values.
    void AlterColumn(const QString& table, const ColumnDef& column);
    void CreateIndex(const QString& table, const IndexDef& index);
    void DropIndex(const QString& table, const QString& logicalIndex);
    // Inserts a row with exactly this ID (identity insert); the counter moves past it.
    void InsertWithId(const QString& table, qint64 id);
    // Sets the counter so that the next ID handed out is nextId (or after the
    // highest ID present, whichever is greater).
    void ResetCounter(const QString& table, qint64 nextId);

    // Claims a key (a table name and an ID; the row need not exist) for this
    // connection, as a recordset claims the row it edits: false when another
    // connection holds it. Held until ReleaseClaim or Close.
    bool TryClaim(const QString& table, qint64 id);
    void ReleaseClaim(const QString& table, qint64 id);
    // Batch work on a set of rows, inside a real transaction: LockRows
    // answers the IDs of the rows of `table` that `whereSql` selects (bound
    // to `params`), ascending, and keeps every other writer off them until
    // the transaction ends (PostgreSQL: row locks, kept in the rows
    // themselves, waited for up to the lock time-out; SQLite: the write
    // transaction holds the file already). ClaimedElsewhere answers those of
    // `ids` (ascending) that another connection claims, in one look however
    // many there are. A claim taken after that look meets the locked row at
    // its first write, and then the optimistic check.
    std::vector<qint64> LockRows(const QString& table, const QString& whereSql, const Params& params);
    std::vector<qint64> ClaimedElsewhere(const QString& table, const std::vector<qint64>& ids);
    // Every ID of `table` that another connection claims, ascending.
    std::vector<qint64> ClaimedElsewhere(const QString& table);
    // Where the engine's claims are in the database (PostgreSQL), inside a
    // real transaction: deletes the rows of the set that no other connection
    // claims when the statement starts, in that one statement, and answers
    // their IDs, ascending. A claim taken while it runs is not seen by it:
    // the caller looks at the claims again (ClaimedElsewhere) before it
    // commits. Elsewhere (SQLite) deletes nothing and answers nullopt: the
    // caller locks and looks first (LockRows, ClaimedElsewhere).
    std::optional<std::vector<qint64>> DeleteUnclaimedRows(const QString& table, const QString& whereSql, const Params& params);

    // The computers that have this database open (one entry per connection).
    QStringList ConnectedComputers();

    // Internal: the live backend (valid while open).
    detail::Backend& backend();

private:
    friend class Recordset;
    void registerRecordset(Recordset* rs);
    void unregisterRecordset(Recordset* rs);
    void readAddedRows();
    detail::EditSession* editSession() const { return session_.get(); }
    long long executeDirect(const QString& sql, const Params& params, bool commitAfter);

    QString connectionString_;
    ConnectionInfo info_;
    QString key_;                      // the pool key of the database
    std::unique_ptr<detail::Backend> backend_;
    std::unique_ptr<detail::EditSession> session_;
    std::vector<Recordset*> recordsets_;
    std::vector<QPair<QString, qint64>> sessionReleases(const detail::EditSession& session) const;
    bool sessionEndsAtCommit_ = false;
    bool exclusive_ = false;
    qint64 lastInsertId_ = 0;
    bool lastInsertPending_ = false;
};

// Under a ConnectionHold (a window's opening): sends the reads ahead on the
// connection that the next Open of this database takes back, so that the
// opening's own reads of them, through whichever connection object, take
// their rows as they came. Nothing without a hold, on SQLite, or when the
// database cannot be opened now (the reads then run and report as usual).
void ReadAhead(const QString& connectionString, const std::vector<ReadAheadStatement>& reads);

} // namespace db
