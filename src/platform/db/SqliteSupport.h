#pragma once
// Functions every SQLite connection of the layer gets: exact sum() and
// total() for money, the Jet functions the system's texts use, and text
// compared without regard to case over all of Unicode.
struct sqlite3;

namespace db::detail {
void registerSqliteFunctions(sqlite3* db);
}
