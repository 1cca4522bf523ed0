/*
 * Runs statements straight on SQLite or libpq, to set the database layer's time against.
 * Statements are first put into engine SQL with their parameters as text; exec() then binds them,
 * reads every cell and returns the number of rows, or throws std::runtime_error with the engine's
 * message. rawEngine() picks the engine, and rawListRead() repeats a list window's reading in two
 * steps, keys first and then one page.
 */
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

// Takes the layer's SQL and rewrites it for the engine and catalog of the connection. The kinds
// stay empty, which makes exec() bind each value as text.
RawStatement rawStatement(db::Connection& c, const QString& sql, const db::Params& params)
{
    RawStatement s;
    s.sql = db::rewriteSql(sql, c.engine(), c.catalog()).sql.toUtf8();
    for (const db::Value& v : params) // a Yes/No as the engines store it (a text "True" matches no row)
        s.values.push_back(v.kind() == db::Value::Kind::Bool ? QByteArray(v.toBool() ? "1" : "0") : v.toString().toUtf8());
    return s;
}

// Takes SQL already in the engine's own dialect, so nothing is rewritten, and records a kind
// beside each value for exec() to bind by.
RawStatement rawEngineStatement(const QString& engineSql, const db::Params& params, bool sqlite)
{
    RawStatement s;
    s.sql = engineSql.toUtf8();
    for (const db::Value& v : params) {
        RawKind kind = RawKind::Text;
        QByteArray text;
        switch (v.kind()) {
        case db::Value::Kind::Null:
            kind = RawKind::Null;
            break;
        case db::Value::Kind::Bool:
            kind = RawKind::Whole;
            text = v.toBool() ? "1" : "0";
            break;
        case db::Value::Kind::Int:
            kind = RawKind::Whole;
            text = QByteArray::number(v.toLong());
            break;
        case db::Value::Kind::Double:
        case db::Value::Kind::Currency:
            kind = RawKind::Real;
            // Seventeen significant digits bring a double back unchanged: 0.1 is written as
            // 0.10000000000000001.
            text = QByteArray::number(v.toDouble(), 'g', 17);
            break;
        case db::Value::Kind::Date:
            text = db::formatDateTime(v.toDateTime()).toUtf8();
            break;
        case db::Value::Kind::Text:
        case db::Value::Kind::Binary:
            text = v.kind() == db::Value::Kind::Text ? v.toString().toUtf8() : v.toBytes();
            break;
        }
        s.values.push_back(text);
        // PostgreSQL gets its parameters as text, so only Null needs telling apart there; SQLite
        // binds by kind, since a number and its text can compare as different values.
        s.kinds.push_back(sqlite || kind == RawKind::Null ? kind : RawKind::Text);
    }
    return s;
}

namespace {

// concat() as SQLite 3.44 has it (a Null argument adds nothing): the layer's
// SQL joins texts with it, and older SQLite lacks it.
void concatFunction(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    // concat('a', NULL, 5) gives 'a5': a Null yields no text pointer and a number is converted.
    // The text is asked for before its byte count, as the conversion settles the length.
    std::string out;
    for (int i = 0; i < argc; ++i)
        if (const unsigned char* t = sqlite3_value_text(argv[i]))
            out.append(reinterpret_cast<const char*>(t), size_t(sqlite3_value_bytes(argv[i])));
    // SQLITE_TRANSIENT makes SQLite take its own copy, because `out` is gone once the function
    // returns.
    sqlite3_result_text(context, out.data(), int(out.size()), SQLITE_TRANSIENT);
}

} // namespace

RawSqlite::RawSqlite(const QString& file, bool writable)
{
    if (sqlite3_open_v2(file.toUtf8().constData(), &db_, writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY, nullptr)
        != SQLITE_OK)
        throw std::runtime_error("sqlite open");
    // SQLite numbers 3.44.0 as 3044000; from there on its built-in concat() is used. The -1
    // accepts any number of arguments.
    if (sqlite3_libversion_number() < 3044000)
        sqlite3_create_function_v2(db_, "concat", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, concatFunction, nullptr,
                                   nullptr, nullptr);
}

RawSqlite::~RawSqlite()
{
    // Kept statements must be finalized first: sqlite3_close() refuses to close a connection that
    // still has some.
    for (sqlite3_stmt* st : std::as_const(prepared_))
        sqlite3_finalize(st);
    sqlite3_close(db_);
}

long RawSqlite::exec(const RawStatement& s, RawRows* out)
{
    // Kept statements are found by their exact SQL text, so a repeated run skips the preparing and
    // only binds anew.
    sqlite3_stmt* st = keepPrepared_ ? prepared_.value(s.sql) : nullptr;
    const bool kept = st != nullptr;
    if (!st && sqlite3_prepare_v2(db_, s.sql.constData(), int(s.sql.size()), &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db_));
    if (keepPrepared_ && !kept)
        prepared_.insert(s.sql, st);
    for (size_t i = 0; i < s.values.size(); ++i) {
        // SQLite counts parameters from 1, the vector from 0.
        const int at = int(i + 1);
        // A value without a recorded kind is bound as text.
        switch (i < s.kinds.size() ? s.kinds[i] : RawKind::Text) {
        case RawKind::Null:
            sqlite3_bind_null(st, at);
            break;
        case RawKind::Whole:
            sqlite3_bind_int64(st, at, s.values[i].toLongLong());
            break;
        case RawKind::Real:
            sqlite3_bind_double(st, at, s.values[i].toDouble());
            break;
        case RawKind::Text:
            // SQLITE_STATIC saves a copy; the bytes belong to `s`, which outlives the stepping
            // below.
            sqlite3_bind_text(st, at, s.values[i].constData(), int(s.values[i].size()), SQLITE_STATIC);
            break;
        }
    }
    long rows = 0;
    std::string cell;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (out)
            out->emplace_back();
        // Each cell is fetched and copied even when the caller wants no rows, so the time includes
        // getting the data out of the engine.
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
    // The statement is released whether or not the stepping succeeded; `rc` still holds how it
    // ended.
    if (keepPrepared_)
        sqlite3_reset(st);
    else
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
    // A null pointer is how libpq is told of an SQL NULL; the other pointers lead into `s`, which
    // must live until the call returns.
    std::vector<const char*> values;
    for (size_t i = 0; i < s.values.size(); ++i)
        values.push_back(i < s.kinds.size() && s.kinds[i] == RawKind::Null ? nullptr : s.values[i].constData());
    PGresult* r = nullptr;
    if (keepPrepared_) {
        auto it = prepared_.constFind(s.sql);
        if (it == prepared_.cend()) {
            // Named by the count so far: the first statement kept is raw1, the second raw2.
            const QByteArray name = "raw" + QByteArray::number(prepared_.size() + 1);
            PGresult* p = PQprepare(pg_, name.constData(), s.sql.constData(), int(values.size()), nullptr);
            const bool ok = PQresultStatus(p) == PGRES_COMMAND_OK;
            // The message belongs to the result, so it is copied before PQclear() frees it.
            const std::string e = ok ? std::string() : PQresultErrorMessage(p);
            PQclear(p);
            if (!ok)
                throw std::runtime_error(e);
            it = prepared_.insert(s.sql, name);
        }
        r = PQexecPrepared(pg_, it->constData(), int(values.size()), values.data(), nullptr, nullptr, 0);
    } else {
        // Without parameter types the server infers them from the statement; the final 0 asks for
        // results as text.
        r = PQexecParams(pg_, s.sql.constData(), int(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
    }
    const ExecStatusType status = PQresultStatus(r);
    // PGRES_COMMAND_OK is the answer to a statement that returns no rows; it has no tuples, so
    // exec() gives 0.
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

// Reads a list as the keyset plan does: the keys of all rows, then the full rows of the first
// page. Returns the number of keys, not of page rows; SQL that gives no plan is read whole.
long rawListRead(Raw& raw, db::Connection& c, const QString& sql, const db::Params& params, int pageRows)
{
    const auto plan = ui::planKeysetQuery(sql);
    if (!plan)
        return raw.run(rawStatement(c, sql, params));
    const RawRows keys = raw.rows(rawStatement(c, plan->keysSql, params));
    db::Params page = params;
    // 20 keys and a page of 50 give 20. With no keys the count is 1 and the key 0 is passed, so
    // the page statement still runs.
    const int count = std::max(1, std::min(pageRows, int(keys.size())));
    for (int i = 0; i < count; ++i)
        page.emplace_back(keys.empty() ? qint64(0) : keys[size_t(i)][0].toLongLong());
    // The page statement gets the list's own parameters first and the keys after them.
    raw.run(rawStatement(c, plan->pageSql(count), page));
    return long(keys.size());
}

// A file path means SQLite, an empty one PostgreSQL; `writable` matters to SQLite alone.
std::unique_ptr<Raw> rawEngine(const QString& file, const QString& connectionString, const QString& pgConnInfo, bool writable)
{
    if (!file.isEmpty())
        return std::make_unique<RawSqlite>(file, writable);
    // "Initial Catalog=office1;..." gives office1: the name runs up to the next semicolon.
    const QString database = QRegularExpression(QStringLiteral("Initial Catalog=([^;]+)")).match(connectionString).captured(1);
    return std::make_unique<RawLibpq>((pgConnInfo + QStringLiteral(" dbname=") + database).toUtf8());
}

} // namespace benchsupport
