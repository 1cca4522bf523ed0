#pragma once
// Running a statement of the data layer on the raw engines: its text in the
// engine's own SQL, and its bound values in each engine's native form.
#include "platform/db/Value.h"

#include <QByteArray>
#include <string>
#include <vector>

struct sqlite3_stmt;

namespace db { class Connection; }

namespace benchlaunchers {

// The layer's Jet text as the engine of the open connection runs it.
QByteArray engineSql(db::Connection& connection, const QString& jetSql);

// Binds the values to a prepared SQLite statement (1-based, as the layer does).
void bindSqlite(sqlite3_stmt* statement, const db::Params& values);

// The values as libpq text parameters (Null as a null pointer).
struct PgParams {
    std::vector<std::string> texts;
    std::vector<const char*> pointers;
    explicit PgParams(const db::Params& values);
    int count() const { return int(pointers.size()); }
    const char* const* data() const { return pointers.data(); }
};

} // namespace benchlaunchers
