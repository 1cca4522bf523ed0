#pragma once
// Shapes of tables, columns and indexes as the layer creates and reports them.
#include "platform/db/Value.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace db {

enum class ColumnType {
    AutoNumber, // 32-bit key, counter; never hands out an ID twice
    Long,       // 32-bit integer
    Integer,    // 16-bit integer
    Byte,       // 0..255
    Single,     // 32-bit float
    Double,
    Currency,   // exact, four decimals
    Text,       // Text(n): width enforced when n > 0
    Memo,       // long text
    YesNo,      // 0/1, never Null
    DateTime,
    Binary,     // long binary (pictures)
};

// The ADO type number the system's code compares against (11 Boolean,
// 3 32-bit integer, 202 text, 203 long text, 205 long binary, ...).
int adoTypeOf(ColumnType t);
const char* columnTypeName(ColumnType t);

struct ColumnDef {
    QString name;
    ColumnType type = ColumnType::Text;
    int width = 0;                 // Text(n); 0 = not enforced
    bool nullable = true;          // YesNo and AutoNumber are never nullable
    std::optional<Value> defaultValue; // YesNo defaults to false when unset
};

struct IndexDef {
    QString name;                  // the logical (per-table) name, e.g. "By Case ID"
    QStringList columns;
    QList<bool> descending;        // per column; empty = all ascending
    bool unique = false;
    bool primary = false;          // the table's primary key ("PrimaryKey" on ID)
};

struct TableDef {
    QString name;
    QList<ColumnDef> columns;      // in canonical order; the AutoNumber ID first
    QList<IndexDef> indexes;

    const ColumnDef* column(const QString& name) const; // without regard to case
};

// The physical name of a table's logical index: unique per database, at
// most 63 bytes (the longest name PostgreSQL keeps).
QString physicalIndexName(const QString& table, const QString& logicalIndex);

} // namespace db
