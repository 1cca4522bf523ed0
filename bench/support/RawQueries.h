#pragma once
// The raw engines that a benchmark's figures are compared with: the system's
// SQL text rewritten once by the layer, then run straight on sqlite3 or
// libpq with its values as text, every cell of the result read.
#include "platform/db/Value.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

struct sqlite3;
struct pg_conn;

namespace db {
class Connection;
}

namespace benchsupport {

// One statement in the engine's own SQL with its values as text.
struct RawStatement {
    QByteArray sql;
    std::vector<QByteArray> values;
};

// The text as the layer would run it on the connection's engine.
RawStatement rawStatement(db::Connection& c, const QString& sql, const db::Params& params);

// The cells of a result as the engine's text (a Null as an empty text).
using RawRows = std::vector<std::vector<QByteArray>>;

class Raw {
public:
    virtual ~Raw() = default;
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
};

class RawSqlite : public Raw {
public:
    explicit RawSqlite(const QString& file, bool writable = false);
    ~RawSqlite() override;

protected:
    long exec(const RawStatement& s, RawRows* out) override;

private:
    sqlite3* db_ = nullptr;
};

class RawLibpq : public Raw {
public:
    explicit RawLibpq(const QByteArray& conninfo);
    ~RawLibpq() override;

protected:
    long exec(const RawStatement& s, RawRows* out) override;

private:
    pg_conn* pg_;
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
