#pragma once
// The raw engine APIs the layer is measured against: small RAII holders
// over a sqlite3 handle and a libpq connection, failing loudly.
#include <QByteArray>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;
struct pg_conn;
struct pg_result;

namespace benchlayer {

class RawSqlite {
public:
    explicit RawSqlite(const QString& path);     // the file must exist
    ~RawSqlite();
    RawSqlite(const RawSqlite&) = delete;
    RawSqlite& operator=(const RawSqlite&) = delete;
    sqlite3* handle() const { return db_; }
    void exec(const char* sql);
    sqlite3_stmt* prepare(const QByteArray& sql); // finalized with the holder
    [[noreturn]] void fail(const char* what) const;

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
};

class RawPostgres {
public:
    explicit RawPostgres(const QByteArray& conninfo);
    ~RawPostgres();
    RawPostgres(const RawPostgres&) = delete;
    RawPostgres& operator=(const RawPostgres&) = delete;
    pg_conn* handle() const { return conn_; }
    void exec(const char* sql);
    // Throws unless the result is a success; clears it.
    void check(pg_result* result, const char* what) const;
    // In pipeline mode: sends a sync and checks every result up to it.
    void syncPipeline(const char* what);

private:
    pg_conn* conn_ = nullptr;
};

} // namespace benchlayer
