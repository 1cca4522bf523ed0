#include "support/RawQueries.h"

#include "platform/db/Connection.h"
#include "platform/db/SqlRewrite.h"
#include "platform/ui/KeysetQuery.h"

#include <QRegularExpression>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

namespace benchsupport {

RawStatement rawStatement(db::Connection& c, const QString& sql, const db::Params& params)
{
    RawStatement s;
    s.sql = db::rewriteSql(sql, c.engine(), c.catalog()).sql.toUtf8();
    for (const db::Value& v : params)
        s.values.push_back(v.toString().toUtf8());
    return s;
}

namespace {

// concat() as SQLite 3.44 has it (a Null argument adds nothing): the layer's
// SQL joins texts with it, and older SQLite lacks it.
void concatFunction(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    std::string out;
    for (int i = 0; i < argc; ++i)
        if (const unsigned char* t = sqlite3_value_text(argv[i]))
            out.append(reinterpret_cast<const char*>(t), size_t(sqlite3_value_bytes(argv[i])));
    sqlite3_result_text(context, out.data(), int(out.size()), SQLITE_TRANSIENT);
}

} // namespace

RawSqlite::RawSqlite(const QString& file, bool writable)
{
    if (sqlite3_open_v2(file.toUtf8().constData(), &db_, writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY, nullptr)
        != SQLITE_OK)
        throw std::runtime_error("sqlite open");
    if (sqlite3_libversion_number() < 3044000)
        sqlite3_create_function_v2(db_, "concat", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, concatFunction, nullptr,
                                   nullptr, nullptr);
}

RawSqlite::~RawSqlite() { sqlite3_close(db_); }

long RawSqlite::exec(const RawStatement& s, RawRows* out)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, s.sql.constData(), int(s.sql.size()), &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db_));
    for (size_t i = 0; i < s.values.size(); ++i)
        sqlite3_bind_text(st, int(i + 1), s.values[i].constData(), int(s.values[i].size()), SQLITE_STATIC);
    long rows = 0;
    std::string cell;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (out)
            out->emplace_back();
        for (int k = 0; k < sqlite3_column_count(st); ++k) {
            const unsigned char* t = sqlite3_column_text(st, k);
            if (t)
                cell.assign(reinterpret_cast<const char*>(t), size_t(sqlite3_column_bytes(st, k)));
            if (out)
                out->back().emplace_back(t ? QByteArray(reinterpret_cast<const char*>(t), sqlite3_column_bytes(st, k))
                                           : QByteArray());
        }
        ++rows;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errmsg(db_));
    return rows;
}

RawLibpq::RawLibpq(const QByteArray& conninfo) : pg_(PQconnectdb(conninfo.constData()))
{
    if (PQstatus(pg_) != CONNECTION_OK)
        throw std::runtime_error(PQerrorMessage(pg_));
}

RawLibpq::~RawLibpq() { PQfinish(pg_); }

long RawLibpq::exec(const RawStatement& s, RawRows* out)
{
    std::vector<const char*> values;
    for (const QByteArray& v : s.values)
        values.push_back(v.constData());
    PGresult* r = PQexecParams(pg_, s.sql.constData(), int(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(r);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        const std::string e = PQresultErrorMessage(r);
        PQclear(r);
        throw std::runtime_error(e);
    }
    std::string cell;
    const int n = PQntuples(r);
    for (int i = 0; i < n; ++i) {
        if (out)
            out->emplace_back();
        for (int k = 0; k < PQnfields(r); ++k) {
            cell.assign(PQgetvalue(r, i, k), size_t(PQgetlength(r, i, k)));
            if (out)
                out->back().emplace_back(PQgetvalue(r, i, k), PQgetlength(r, i, k));
        }
    }
    PQclear(r);
    return n;
}

long rawListRead(Raw& raw, db::Connection& c, const QString& sql, const db::Params& params, int pageRows)
{
    const auto plan = ui::planKeysetQuery(sql);
    if (!plan)
        return raw.run(rawStatement(c, sql, params));
    const RawRows keys = raw.rows(rawStatement(c, plan->keysSql, params));
    db::Params page = params;
    const int count = std::max(1, std::min(pageRows, int(keys.size())));
    for (int i = 0; i < count; ++i)
        page.emplace_back(keys.empty() ? qint64(0) : keys[size_t(i)][0].toLongLong());
    raw.run(rawStatement(c, plan->pageSql(count), page));
    return long(keys.size());
}

std::unique_ptr<Raw> rawEngine(const QString& file, const QString& connectionString, const QString& pgConnInfo, bool writable)
{
    if (!file.isEmpty())
        return std::make_unique<RawSqlite>(file, writable);
    const QString database = QRegularExpression(QStringLiteral("Initial Catalog=([^;]+)")).match(connectionString).captured(1);
    return std::make_unique<RawLibpq>((pgConnInfo + QStringLiteral(" dbname=") + database).toUtf8());
}

} // namespace benchsupport
