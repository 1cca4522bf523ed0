#pragma once
// The raw engines that a benchmark's figures are compared with: the system's
// SQL text rewritten once by the layer, then run straight on sqlite3 or
// libpq with its values as text, every cell of the result read.
#include "platform/db/Value.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct pg_conn;

namespace db {
class Connection;
}

namespace benchsupport {

// How a value is bound: as text (libpq always; then the server infers its
// type), or on SQLite as the layer binds it.
enum class RawKind : char { Text, Whole, Real, Null };

// One statement in the engine's own SQL with its values as text.
struct RawStatement {
    QByteArray sql;
    std::vector<QByteArray> values;
    std::vector<RawKind> kinds{}; // one per value; empty: all text
};

// The text as the layer would run it on the connection's engine.
RawStatement rawStatement(db::Connection& c, const QString& sql, const db::Params& params);
// A statement already in the engine's SQL, its values kept as the layer
// binds them (Null, numbers, dates as the layer writes them).
RawStatement rawEngineStatement(const QString& engineSql, const db::Params& params, bool sqlite);

// The cells of a result as the engine's text (a Null as an empty text).
using RawRows = std::vector<std::vector<QByteArray>>;

class Raw {
public:
    virtual ~Raw() = default;
    // From now on each text is prepared once and its prepared statement run
    // again, as the layer does.
    void keepPrepared() { keepPrepared_ = true; }
    // Runs the statement; the rows it gave (every cell read).
    long run(const RawStatement& s) { return exec(s, nullptr); }
    // Runs the statement and keeps its cells.
    RawRows rows(const RawStatement& s)
    {
        RawRows out;
        exec(s, &out);
        return out;
    }

protected:
    // Runs the statement, reads every cell and, with `out`, keeps them.
    virtual long exec(const RawStatement& s, RawRows* out) = 0;

    bool keepPrepared_ = false;
};

class RawSqlite : public Raw {
public:
    explicit RawSqlite(const QString& file, bool writable = false);
    ~RawSqlite() override;

protected:
    long exec(const RawStatement& s, RawRows* out) override;

private:
    sqlite3* db_ = nullptr;
    QHash<QByteArray, sqlite3_stmt*> prepared_;
};

class RawLibpq : public Raw {
public:
    explicit RawLibpq(const QByteArray& conninfo);
    ~RawLibpq() override;

protected:
    long exec(const RawStatement& s, RawRows* out) override;

private:
    pg_conn* pg_;
    QHash<QByteArray, QByteArray> prepared_; // text -> the server's name of it
};

// A list's query read as the data layer's client-side lists read it: the
// keys in order, then the first page of `pageRows` rows by their keys (the
// query read whole when it cannot be read in pages). The rows it has.
long rawListRead(Raw& raw, db::Connection& c, const QString& sql, const db::Params& params, int pageRows = 50);

// The raw engine of a run's database: the SQLite file, or the server
// database of the connection string on the server of `pgConnInfo`.
std::unique_ptr<Raw> rawEngine(const QString& file, const QString& connectionString, const QString& pgConnInfo,
                               bool writable = false);

} // namespace benchsupport
