#pragma once
// A SQLite statement's columns described, and its cells read as their
// declared types take them. Internal to the data layer.
#include "platform/db/ResultRows.h"

#include <vector>

struct sqlite3_stmt;

namespace db::detail {

// The type and Text(n) width a column's declared type names; Text when none.
ColumnType typeOfDecl(const char* decl, int* width);
// The type a column without a declared type takes from its first value.
ColumnType expressionType(Value::Kind kind);
ResultDescription describeColumns(sqlite3_stmt* st);

// A cell as its column's declared type takes it, before it is made a
// Value: yes/no as an integer, money and Single/Double numbers as reals,
// anything but bytes in a text column as text; else as stored. Text and
// bytes point into the statement until its next step.
struct SqliteCell {
    StoredRow::Kind kind = StoredRow::Kind::Null;
    qint64 integer = 0;
    double real = 0;
    const char* bytes = nullptr;
    int size = 0;
};

SqliteCell storedCell(sqlite3_stmt* st, int i, const ColumnType* declared);
Value readCell(sqlite3_stmt* st, int i, const ColumnType* declared);
// The current row copied out of the statement in one block; `cells` is
// the caller's buffer for one row's cells, kept to save its allocations.
StoredRow storeRow(sqlite3_stmt* st, const std::vector<const ColumnType*>& declared, std::vector<SqliteCell>& cells);

} // namespace db::detail
