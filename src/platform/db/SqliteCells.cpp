/*
 * Reads a prepared SQLite statement: first what its columns are, then the cells of its current
 * row. The one decision about how a cell is taken lies in storedCell, which weighs the column's
 * declared type against the type SQLite stored; readCell and storeRow both go through it, so a
 * single value and a whole row come out alike. Text and bytes stay pointers into the statement
 * until they are copied, so a row must be used before the statement steps again.
 */
#include "platform/db/SqliteCells.h"
#include "platform/db/Dialect.h"

#include <QString>

#include <sqlite3.h>

#include <algorithm>

namespace db::detail {

// No declaration gives Text with width 0; "VARCHAR(50)" gives Text with width 50.
ColumnType typeOfDecl(const char* decl, int* width)
{
    *width = 0;
    return decl ? dialect(Engine::Sqlite).typeOfName(QByteArray(decl), false, width) : ColumnType::Text;
}

ColumnType expressionType(Value::Kind kind)
{
    switch (kind) {
    case Value::Kind::Int:
        return ColumnType::Long;
    case Value::Kind::Double:
        return ColumnType::Double;
    case Value::Kind::Binary:
        return ColumnType::Binary;
    default:
        return ColumnType::Text;
    }
}

namespace {

// The column's name as the query gives it. A column read from a join
// nested in parentheses, whose name another table of that join shares,
// is called "<name>:<n>" by SQLite; it keeps its own name, as on the
// other engine.
QString columnName(sqlite3_stmt* st, int i)
{
    const QString name = QString::fromUtf8(sqlite3_column_name(st, i));
    const char* origin = sqlite3_column_origin_name(st, i);
    // SQLite names an origin only for a column read straight from a table; an expression keeps the
    // name the query gives it.
    if (!origin)
        return name;
    const QString own = QString::fromUtf8(origin);
    // With the origin "Name", a reported "Name:1" becomes "Name", while "Name:x" and "Name:" stay
    // as they are.
    if (name.size() > own.size() + 1 && name.startsWith(own) && name.at(own.size()) == u':') {
        const QStringView rest = QStringView(name).mid(own.size() + 1);
        if (std::all_of(rest.begin(), rest.end(), [](QChar c) { return c.isDigit(); }))
            return own;
    }
    return name;
}

} // namespace

ResultDescription describeColumns(sqlite3_stmt* st)
{
    ResultDescription d;
    const int n = sqlite3_column_count(st);
    d.columns.reserve(n);
    for (int i = 0; i < n; ++i) {
        d.columns << columnName(st, i);
        int w = 0;
        const char* decl = sqlite3_column_decltype(st, i);
        d.types.push_back(decl ? typeOfDecl(decl, &w) : ColumnType::Text);
        d.widths.push_back(w);
        // Tells a column declared as text from one that is Text only for want of a declaration.
        d.declared.push_back(decl != nullptr);
        const char* table = sqlite3_column_table_name(st, i);
        const char* origin = sqlite3_column_origin_name(st, i);
        d.baseTables.push_back(table ? QString::fromUtf8(table) : QString());
        d.baseColumns.push_back(origin ? QString::fromUtf8(origin) : QString());
    }
    return d;
}

SqliteCell storedCell(sqlite3_stmt* st, int i, const ColumnType* declared)
{
    // The stored type is asked before any value is read, since reading may convert the cell and
    // SQLite then leaves its type undefined.
    const int t = sqlite3_column_type(st, i);
    auto text = [st, i] {
        // Text before size: this call may convert the cell to UTF-8, and the size must be that of
        // the converted text.
        const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        return SqliteCell{StoredRow::Kind::Text, 0, 0, p, sqlite3_column_bytes(st, i)};
    };
    // Nulls go first, or the yes/no and money cases below would read them as 0.
    if (t == SQLITE_NULL)
        return SqliteCell{};
    if (declared) {
        switch (*declared) {
        case ColumnType::YesNo:
            return SqliteCell{StoredRow::Kind::Integer, sqlite3_column_int64(st, i), 0, nullptr, 0};
        // The declared type CURRENCY has numeric affinity, so SQLite stores 5.0 as the integer 5;
        // reading a double makes it real again.
        case ColumnType::Currency:
            return SqliteCell{StoredRow::Kind::Real, 0, sqlite3_column_double(st, i), nullptr, 0};
        case ColumnType::Text:
        case ColumnType::Memo:
            if (t != SQLITE_BLOB)
                return text();
            break;
        case ColumnType::Single:
        case ColumnType::Double:
            if (t == SQLITE_INTEGER || t == SQLITE_FLOAT)
                return SqliteCell{StoredRow::Kind::Real, 0, sqlite3_column_double(st, i), nullptr, 0};
            break;
        default:
            break;
        }
    }
    switch (t) {
    case SQLITE_INTEGER:
        return SqliteCell{StoredRow::Kind::Integer, sqlite3_column_int64(st, i), 0, nullptr, 0};
    case SQLITE_FLOAT:
        return SqliteCell{StoredRow::Kind::Real, 0, sqlite3_column_double(st, i), nullptr, 0};
    case SQLITE_TEXT:
        return text();
    case SQLITE_BLOB: {
        const char* p = static_cast<const char*>(sqlite3_column_blob(st, i));
        return SqliteCell{StoredRow::Kind::Blob, 0, 0, p, sqlite3_column_bytes(st, i)};
    }
    }
    return SqliteCell{};
}

Value readCell(sqlite3_stmt* st, int i, const ColumnType* declared)
{
    const SqliteCell c = storedCell(st, i, declared);
    return storedValue(c.kind, c.integer, c.real, c.bytes, c.size, declared);
}

// `declared` has one entry per column, null where there is no declared type. The first pass adds
// up the bytes, the second copies: a 5-byte text and a 12-byte blob need a block of 17. No step
// comes between, so the pointers still hold.
StoredRow storeRow(sqlite3_stmt* st, const std::vector<const ColumnType*>& declared, std::vector<SqliteCell>& cells)
{
    const int n = int(declared.size());
    cells.resize(size_t(n));
    size_t bytes = 0;
    for (int i = 0; i < n; ++i) {
        cells[size_t(i)] = storedCell(st, i, declared[size_t(i)]);
        bytes += size_t(cells[size_t(i)].size);
    }
    StoredRow row(n, bytes);
    for (int i = 0; i < n; ++i) {
        const SqliteCell& c = cells[size_t(i)];
        switch (c.kind) {
        case StoredRow::Kind::Null:
            break;
        case StoredRow::Kind::Integer:
            row.setInteger(i, c.integer);
            break;
        case StoredRow::Kind::Real:
            row.setReal(i, c.real);
            break;
        case StoredRow::Kind::Text:
        case StoredRow::Kind::Blob:
            row.setBytes(i, c.kind, c.bytes, c.size);
            break;
        }
    }
    return row;
}

} // namespace db::detail
