/*
 * Wraps one sqlite3 handle or one libpq connection per object and turns an engine's error into a
 * std::runtime_error with the engine's own message. The SQLite holder keeps one prepared statement
 * at a time, which the next prepare replaces. On the PostgreSQL side exec and syncPipeline pass
 * their results to check, which also frees them.
 */
#include "layer/RawEngines.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QFile>
#include <stdexcept>
#include <string>

namespace benchlayer {

RawSqlite::RawSqlite(const QString& path)
{
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
        fail("open");
    sqlite3_busy_timeout(db_, 1000);
}

RawSqlite::~RawSqlite()
{
    // The statement goes first, since sqlite3_close_v2 keeps the connection alive while a
    // statement on it is unfinalized.
    sqlite3_finalize(stmt_);
    sqlite3_close_v2(db_);
}

void RawSqlite::exec(const char* sql)
{
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(sql);
}

sqlite3_stmt* RawSqlite::prepare(const QByteArray& sql)
{
    // This ends the statement an earlier call returned, so a caller may use only the latest
    // pointer. On the first call it is null, which SQLite ignores.
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    if (sqlite3_prepare_v3(db_, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK)
        fail("prepare");
    return stmt_;
}

void RawSqlite::fail(const char* what) const
{
    throw std::runtime_error(std::string("sqlite3 ") + what + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory"));
}

RawPostgres::RawPostgres(const QByteArray& conninfo)
{
    conn_ = PQconnectdb(conninfo.constData());
    if (PQstatus(conn_) != CONNECTION_OK) {
        // Copied because PQfinish frees the text PQerrorMessage points to.
        const std::string msg = PQerrorMessage(conn_);
        PQfinish(conn_);
        throw std::runtime_error("libpq connect: " + msg);
    }
}

RawPostgres::~RawPostgres() { PQfinish(conn_); }

void RawPostgres::exec(const char* sql) { check(PQexec(conn_, sql), sql); }

void RawPostgres::check(PGresult* result, const char* what) const
{
    const ExecStatusType st = PQresultStatus(result);
    // The status is read before this frees the result; the error text used below belongs to the
    // connection and outlives it.
    PQclear(result);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK && st != PGRES_PIPELINE_SYNC)
        throw std::runtime_error(std::string("libpq ") + what + ": " + PQerrorMessage(conn_));
}

void RawPostgres::syncPipeline(const char* what)
{
    PQpipelineSync(conn_);
    for (;;) {
        PGresult* r = PQgetResult(conn_);
        // In pipeline mode a null ends the results of one query, not the pipeline, so reading goes
        // on until the sync result.
        if (!r)
            continue;
        const bool sync = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
        check(r, what);
        if (sync)
            return;
    }
}

} // namespace benchlayer
