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

class Raw {
public:
    virtual ~Raw() = default;
    // Runs the statement; the rows it gave (every cell read).
    virtual long run(const RawStatement& s) = 0;
};

class RawSqlite : public Raw {
public:
    explicit RawSqlite(const QString& file, bool writable = false);
    ~RawSqlite() override;
    long run(const RawStatement& s) override;

private:
    sqlite3* db_ = nullptr;
};

class RawLibpq : public Raw {
public:
    explicit RawLibpq(const QByteArray& conninfo);
    ~RawLibpq() override;
    long run(const RawStatement& s) override;

private:
    pg_conn* pg_;
};

// The raw engine of a run's database: the SQLite file, or the server
// database of the connection string on the server of `pgConnInfo`.
std::unique_ptr<Raw> rawEngine(const QString& file, const QString& connectionString, const QString& pgConnInfo,
                               bool writable = false);

} // namespace benchsupport
