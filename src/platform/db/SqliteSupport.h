#pragma once
// Functions every SQLite connection of the layer gets: exact sum() and
// total() for money, and the Jet functions the system's texts use.
struct sqlite3;

namespace db::detail {
void registerSqliteFunctions(sqlite3* db);
}
