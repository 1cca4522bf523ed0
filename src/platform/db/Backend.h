#pragma once
// The engine behind a connection: one per live SQLite handle or PostgreSQL
// session. Internal to the data layer.
#include "platform/db/Catalog.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/Dialect.h"
#include "platform/db/ResultRows.h"
#include "platform/db/SqlRewrite.h"
#include "platform/db/TableDef.h"
#include "platform/db/Value.h"

#include <QHash>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace db::detail {

// What one statement gave back.
struct StatementResult : ResultColumns {
    std::vector<std::vector<Value>> rows;
    long long affected = 0;
    qint64 lastInsertId = 0;
};

// State shared by every connection to one database: its catalog and the
// rewrites made against it.
struct SharedDatabase {
    Catalog catalog;
    bool catalogLoaded = false;
    quint64 generation = 0;            // bumped when the catalog changes
    quint64 writeGeneration = 0;       // bumped by every write or transaction this program starts
    // Sessions of this program whose shared hold on the database the server
    // has granted and that have not given it back: while one has, nobody
    // holds the database exclusively.
    std::atomic<int> sharedHolds{0};
    QHash<QString, RewrittenSql> rewrites;
    QHash<QString, bool> readsSeveralTables;   // by text: a join or several tables in FROM
    // PostgreSQL: where result columns come from, and the type OIDs of ours
    struct AttributeColumn {
        QString table, column;
        ColumnType type = ColumnType::Text; // the catalog's, kept beside the names
        int width = 0;
    };
    QHash<quint64, AttributeColumn> columnByAttribute; // (table OID << 16 | attnum) -> its column
    QHash<quint32, ColumnType> typeByOid;                       // citext, memo, yesno, currency, byte
    quint32 citextOid = 0;
    // Tables (by catalog key) read again before the catalog's next use.
    QSet<QString> staleTables;
    void invalidate()
    {
        catalogLoaded = false;
        staleTables.clear();
        rewrites.clear();
        columnByAttribute.clear();
        ++generation;
    }
    // After DDL that changed only the tables of this name ("": unknown,
    // the whole catalog is read again).
    void invalidateTable(const QString& table)
    {
        if (table.isEmpty() || !catalogLoaded) {
            invalidate();
            return;
        }
        const QString key = Catalog::key(table);
        staleTables.insert(key);
        columnByAttribute.removeIf([&](const auto& it) { return Catalog::key(it.value().table) == key; });
        rewrites.clear();
        ++generation;
    }
    // The rewrite of the system's `sql`, made once against the catalog and
    // kept (the kept ones start again past 2,000). Valid until the next call.
    const RewrittenSql& rewritten(const QString& sql, Engine engine)
    {
        auto it = rewrites.constFind(sql);
        if (it == rewrites.constEnd()) {
            if (rewrites.size() > 2000)
                rewrites.clear();
            it = rewrites.insert(sql, rewriteSql(sql, engine, catalog));
        }
        return *it;
    }
};

// The engine's side of a QueryCursor.
class CursorBackend {
public:
    virtual ~CursorBackend() = default;
    // Appends at most max rows; answers how many (0 at the end).
    virtual int fetch(std::vector<std::vector<Value>>& rows, int max) = 0;
    virtual void close() = 0;
    // Passes over at most n rows without reading their values, where the
    // engine can; answers how many (none by default: the caller reads them).
    virtual qint64 skip(qint64 n)
    {
        Q_UNUSED(n);
        return 0;
    }
};

// A read sent ahead (engine SQL, already rewritten).
struct AheadRead {
    QString sql;
    Params params;
    int parameterCount = 0;
};

// The native error of a refusal because the file was swapped meanwhile.
constexpr std::int32_t ReplacedMarker = -7001;

class Backend {
public:
    virtual ~Backend() = default;
    virtual Engine engine() const = 0;

    // Takes the roster slot and the shared (or, when exclusive, the
    // exclusive) hold on the database; throws DbError when refused.
    virtual void acquire(bool exclusive) = 0;
    // Gives them back before the backend idles in the pool (rolls back a
    // transaction, releases claims).
    virtual void release() = 0;
    // Still fit for use (the file it has open is still the database file).
    virtual bool healthy() = 0;
    // Waits for what release() sent without waiting (an idle backend).
    virtual void settle() { }
    // Fit to serve the next connection as it stands, without release() and
    // acquire(): no transaction, claim or open cursor, no setting changed.
    virtual bool reusableAsIs() const { return false; }

    // Runs one statement in the engine's own SQL (already rewritten).
    virtual StatementResult run(const QString& sql, const Params& params, int parameterCount) = 0;
    // Runs one statement for a recordset: by default run()'s result with
    // its description made afresh.
    virtual RecordsetResult runForRecordset(const QString& sql, const Params& params, int parameterCount);
    // Runs an INSERT (engine SQL, into the quoted table) and gives back the
    // new row as "SELECT *" would, with the values the engine gave it.
    virtual StatementResult insertRow(const QString& table, const QString& insertSql, const Params& params, int parameterCount)
    {
        Q_UNUSED(table);
        return run(insertSql + QStringLiteral(" RETURNING *"), params, parameterCount);
    }
    // The same for a table named as it stands, where the new row may be left
    // unread (no rows) when reading it would cost the engine another
    // statement; lastInsertId is then the new row's ID.
    virtual StatementResult insertRowOrId(const QString& table, const QString& insertSql, const Params& params,
                                          int parameterCount)
    {
        return insertRow(quoteIdentifier(table, engine()), insertSql, params, parameterCount);
    }
    // Runs one SELECT (engine SQL) that must only read the database's own
    // tables, outside any transaction: SQLite confirms the statement reads
    // only and allows reads of the main database's tables (`tables`) and
    // nothing else; PostgreSQL allows the same reads and the functions that
    // act on nothing (PgReadOnlyBound.h) and runs it in a READ ONLY
    // transaction with its own statement time-out. Anything else is
    // err::Command.
    virtual StatementResult runReadOnly(const QString& sql, const Params& params, int parameterCount, const QStringList& tables,
                                        int timeoutSeconds) = 0;
    // Whether such a SELECT keeps within what runReadOnly allows, without
    // running it: why not ("the function pg_read_file is not allowed."),
    // empty when it does. A text the engine cannot prepare throws its error.
    virtual QString readOnlyRefusal(const QString& sql, const Params& params, int parameterCount, const QStringList& tables) = 0;
    // A query read a batch at a time (engine SQL, already rewritten); the
    // backend runs nothing else until the cursor is closed. By default the
    // rows are read whole and handed out in batches.
    // The columns' types come from *columnTypes when it holds them (so that
    // the shared state is not consulted again), and are put there otherwise.
    // `allRows`: the query is read to its end, and planned for that rather
    // than for its first rows.
    virtual std::unique_ptr<CursorBackend> openCursor(const QString& sql, const Params& params, int parameterCount,
                                                      std::vector<ColumnType>* columnTypes, bool allRows);
    // Reads sent without waiting for them, each on its own (one that fails
    // leaves the others their rows); run() of the same text with the same
    // values takes the rows when they come, unless this program wrote or
    // began a transaction meanwhile. Only where the engine gains by it.
    virtual void sendReadsAhead(const std::vector<AheadRead>& reads) { Q_UNUSED(reads); }
    // Inside a transaction: the reads go with its COMMIT, after it (dropped
    // by a rollback); outside one, as sendReadsAhead.
    virtual void readAfterCommit(const std::vector<AheadRead>& reads) { Q_UNUSED(reads); }

    // Many parameter sets for one statement, inside the current transaction.
    virtual void runMany(const QString& sql, const std::vector<Params>& rows, int parameterCount) = 0;

    virtual void begin() = 0;          // a real write transaction
    virtual void commit() = 0;
    // The transaction's last statement and its commit (in one exchange where
    // the engine can); a statement that fails leaves the transaction open.
    virtual StatementResult runAndCommit(const QString& sql, const Params& params, int parameterCount)
    {
        StatementResult r = run(sql, params, parameterCount);
        if (inTransaction())
            commit();
        return r;
    }
    // The transaction's COMMIT and then the release of these claims (in one
    // exchange where the engine can); a COMMIT that fails keeps them held.
    virtual void commitReleasing(const std::vector<QPair<QString, qint64>>& keys)
    {
        commit();
        releaseClaims(keys);
    }
    // Inside a transaction: an UPDATE (engine SQL) that must match a row,
    // its COMMIT and the release of `keys` (in one exchange where the engine
    // can: the server itself refuses an UPDATE that matched nothing).
    // Answers the rows changed; 0 leaves the transaction open, nothing of
    // the statement kept, and `keys` held.
    virtual long long updateAndCommit(const QString& sql, const Params& params, int parameterCount,
                                      const std::vector<QPair<QString, qint64>>& keys)
    {
        const long long affected = run(sql, params, parameterCount).affected;
        if (affected > 0)
            commitReleasing(keys);
        return affected;
    }
    virtual void rollback() = 0;
    virtual bool inTransaction() const = 0;
    // Whether the current transaction changed the schema (a begin clears
    // it): only then does its rollback make every session read the catalog
    // again and prepare its texts anew.
    bool schemaChanged() const { return schemaChanged_; }
    void noteSchemaChange()
    {
        if (inTransaction())
            schemaChanged_ = true;
    }
    // Inside a transaction: a statement whose rows nobody reads (a lock it
    // waits for), sent with the transaction's next exchange. Its failure is
    // reported there, before anything else of that exchange has run, and the
    // transaction goes on without it.
    virtual void runLater(const QString& sql, const Params& params, int parameterCount) { run(sql, params, parameterCount); }

    virtual void setCommandTimeout(int seconds) = 0; // 0 = none
    // The file database's page cache of this connection, in KiB (0: the
    // engine's default); back to the default when the connection is released.
    virtual void setPageCacheKib(int kib) { Q_UNUSED(kib); }
    // Whether the server may plan parallel workers for this connection's
    // statements; back to allowed when the connection is released.
    virtual void setParallelPlans(bool on) { Q_UNUSED(on); }

    // Row claims (table key folded, ID). A claim released inside a write
    // transaction stays held until the transaction ends, and its release
    // goes with the COMMIT or ROLLBACK: what it guarded is never seen free
    // before it is committed.
    virtual bool tryClaim(const QString& table, qint64 id) = 0;
    virtual void releaseClaim(const QString& table, qint64 id) = 0;
    virtual void releaseAllClaims() = 0;
    // Claims those of `ids` that no other connection holds, in one go, and
    // answers them (with those this one held already); with `commitAfter`
    // the current transaction commits too, once they are taken.
    virtual std::vector<qint64> tryClaims(const QString& table, const std::vector<qint64>& ids, bool commitAfter)
    {
        std::vector<qint64> taken;
        for (const qint64 id : ids)
            if (tryClaim(table, id))
                taken.push_back(id);
        if (commitAfter && inTransaction())
            commit();
        return taken;
    }
    virtual void releaseClaims(const std::vector<QPair<QString, qint64>>& keys)
    {
        for (const auto& [table, id] : keys)
            releaseClaim(table, id);
    }
    // The IDs of `ids` (ascending) that another connection claims, found
    // without taking a lock or a server resource per row.
    virtual std::vector<qint64> claimedElsewhere(const QString& table, const std::vector<qint64>& ids) = 0;
    // Every ID of the table that another connection claims, ascending.
    virtual std::vector<qint64> claimedElsewhere(const QString& table) = 0;
    // " AND NOT <key> IN (...)" in the engine's own SQL, appended to a
    // statement's WHERE: true of the rows no other connection claims when the
    // statement starts. "" where the claims are not in the database (the
    // file's claims are locks on a side file).
    virtual QString unclaimedCondition(const QString& table) const
    {
        Q_UNUSED(table);
        return {};
    }

    virtual void loadCatalog(Catalog& catalog) = 0;
    // Reads again the tables whose names equal `name` without regard to
    // case, in place of the catalog's (none left when there are none).
    virtual void loadCatalogTable(Catalog& catalog, const QString& name) = 0;
    virtual QStringList physicalIndexes(const QString& table) = 0;
    // Physical names of the indexes the engine's catalog flags as the
    // table's primary key (SQLite's rowid key under its logical name).
    virtual QStringList primaryKeyIndexes(const QString& table) = 0;
    // The table's indexes under their physical names, with their columns in
    // order, the descending ones marked, and the unique and primary flags.
    virtual QList<IndexDef> indexDefinitions(const QString& table) = 0;
    virtual QStringList connectedComputers() = 0;

    // What differs in the engine's SQL.
    const Dialect& dialect() const { return detail::dialect(engine()); }

    // DDL in the engine's dialect; changing or dropping a column reads what
    // the table has.
    QStringList createTableSql(const TableDef& table) const { return dialect().createTable(table); }
    QStringList addColumnSql(const QString& table, const ColumnDef& column) const { return dialect().addColumn(table, column); }
    virtual QStringList alterColumnSql(const QString& table, const ColumnDef& column) = 0;
    QStringList dropColumnSql(const QString& table, const QString& column);
    QStringList createIndexSql(const QString& table, const IndexDef& index) const { return dialect().createIndex(table, index); }
    QString dropIndexSql(const QString& physicalName) const { return dialect().dropIndex(physicalName); }
    // A primary key added to, or dropped from, a table that exists.
    QStringList addPrimaryKeySql(const QString& table, const IndexDef& index) const
    {
        return dialect().addPrimaryKey(table, index);
    }
    QString dropPrimaryKeySql(const QString& table, const QString& physicalName) const
    {
        return dialect().dropPrimaryKey(table, physicalName);
    }
    void afterExplicitId(const QString& table); // move the counter past the highest ID
    void resetCounter(const QString& table, qint64 nextId);

    SharedDatabase& shared() { return *shared_; }
    void setShared(std::shared_ptr<SharedDatabase> s) { shared_ = std::move(s); }
    std::shared_ptr<SharedDatabase> sharedPtr() const { return shared_; }

    const ConnectionInfo& info() const { return info_; }

protected:
    // Tells layerCounters().statementRun of a statement, when it is set.
    void seen(const QString& sql, const Params& params) const;

    ConnectionInfo info_;
    std::shared_ptr<SharedDatabase> shared_;
    bool schemaChanged_ = false;
};

} // namespace db::detail

namespace db { class Connection; }

namespace db::detail {

// Runs `work` inside b's transaction: one of its own when none is open,
// committed after it and rolled back when it throws.
template <class Work> void withinTransaction(Backend& b, Work work)
{
    const bool own = !b.inTransaction();
    if (own)
        b.begin();
    try {
        work();
        if (own)
            b.commit();
    } catch (...) {
        if (own)
            b.rollback();
        throw;
    }
}

// Runs one of the system's texts (rewritten, catalog refreshed when needed);
// suffix is appended to the engine's text.
// With `commitAfter` inside a transaction, the transaction commits with it.
StatementResult runText(Connection& connection, const QString& sql, const Params& params, const QString& suffix = QString(),
                        bool commitAfter = false);

// The same for a recordset's text.
RecordsetResult runTextForRecordset(Connection& connection, const QString& sql, const Params& params);
// Runs an INSERT and reads back `columns` (a quoted list) of the rows it
// added, in the order it added them: on PostgreSQL with the insert itself;
// on SQLite, whose writers take turns on the file, as the rows past the
// highest ID before it (inside the caller's transaction). `table` is the
// catalog's name; affected and the last insert ID are the insert's.
StatementResult runInsertReadingBack(Connection& connection, const QString& sql, const Params& params, const QString& table,
                                     const QString& columns);

std::unique_ptr<Backend> openSqlite(const ConnectionInfo& info);
std::unique_ptr<Backend> openPostgres(const ConnectionInfo& info);

// The folded key of a table name for claims.
QString claimKey(const QString& table);
quint32 fnv1a32(const QByteArray& bytes);

} // namespace db::detail
