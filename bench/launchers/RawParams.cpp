/*
 * Lets the raw benchmarks run the data layer's statements without the layer: the SQL is rewritten
 * for the engine, and the values are bound to a SQLite statement or laid out as libpq text
 * parameters. Values with no native form on the raw side share one conversion to text.
 */
#include "launchers/RawParams.h"

#include "platform/db/Connection.h"
#include "platform/db/SqlRewrite.h"

#include <sqlite3.h>

namespace benchlaunchers {

namespace {

std::string textOf(const db::Value& v)
{
    switch (v.kind()) {
    case db::Value::Kind::Bool: return v.toBool() ? "1" : "0";
    case db::Value::Kind::Date: return db::formatDateTime(v.toDateTime()).toStdString();
    default: return v.toString().toStdString();
    }
}

} // namespace

// The connection must be open, as the rewrite depends on its engine and its catalog.
QByteArray engineSql(db::Connection& connection, const QString& jetSql)
{
    return db::rewriteSql(jetSql, connection.engine(), connection.catalog()).sql.toUtf8();
}

void bindSqlite(sqlite3_stmt* st, const db::Params& values)
{
    for (int i = 0; i < int(values.size()); ++i) {
        const db::Value& v = values[size_t(i)];
        switch (v.kind()) {
        case db::Value::Kind::Null: sqlite3_bind_null(st, i + 1); break;
        case db::Value::Kind::Bool:
        case db::Value::Kind::Int: sqlite3_bind_int64(st, i + 1, v.toLong()); break;
        case db::Value::Kind::Double: sqlite3_bind_double(st, i + 1, v.toDouble()); break;
        default: {
            const std::string t = textOf(v);
            // The text is a local that dies at the end of this case, so SQLite is told to make its
            // own copy.
            sqlite3_bind_text(st, i + 1, t.data(), int(t.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    }
}

PgParams::PgParams(const db::Params& values)
{
    // Reserving first keeps the strings in place, and the pointers are taken only when all are
    // stored. A Null still fills a slot in texts, so both lists share one index. A copied object
    // would point into the strings of the first.
    texts.reserve(values.size());
    for (const db::Value& v : values)
        texts.push_back(textOf(v));
    for (size_t i = 0; i < values.size(); ++i)
        pointers.push_back(values[i].isNull() ? nullptr : texts[i].c_str());
}

} // namespace benchlaunchers
