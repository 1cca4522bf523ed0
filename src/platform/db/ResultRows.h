#pragma once
// What a recordset reads: the result's description, one copy per cached
// statement, and rows whose cells may stay as SQLite stored them until
// first read. Internal to the data layer.
#include "platform/db/TableDef.h"
#include "platform/db/Value.h"

#include <QStringList>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace db::detail {

// A result's columns: what every statement's result tells of them.
struct ResultColumns {
    QStringList columns;
    std::vector<ColumnType> types; // best known type per column
    std::vector<int> widths; // Text(n) width per column, 0 when unknown
    std::vector<QString> baseTables; // per column: the table it comes from ("" for expressions)
    std::vector<QString> baseColumns; // per column: its name in that table
};

struct ResultDescription : ResultColumns {
    std::vector<bool> declared; // the column has a declared type (SQLite)
    // Worked out by findTable(): the one table every column read from a
    // table comes from ("" when several or none), and the first column
    // read from a table's ID (-1: none).
    QString table;
    int idColumn = -1;

    int size() const { return int(columns.size()); }
    void findTable();
};

// The description of no columns (a closed recordset's).
const std::shared_ptr<const ResultDescription>& noColumns();

// One row as SQLite stored it (integer, real, UTF-8 text, bytes), in one
// block of memory; a cell is made a Value, kept in the block, when first
// read.
class StoredRow {
public:
    enum class Kind : std::uint8_t { Null, Integer, Real, Text, Blob };

    StoredRow() = default;
    // Room for `count` cells and `bytes` bytes of text and blobs.
    StoredRow(int count, size_t bytes);
    StoredRow(StoredRow&& o) noexcept : block_(std::exchange(o.block_, nullptr)) { }
    StoredRow& operator=(StoredRow&& o) noexcept;
    ~StoredRow();

    bool empty() const { return !block_; }
    int size() const;

    void setInteger(int i, qint64 v);
    void setReal(int i, double v);
    // Copies the bytes in after those set before.
    void setBytes(int i, Kind kind, const char* data, int size);

    // The cell as the column's declared type reads it (nullptr: an
    // expression, which keeps the kind it was stored with).
    const Value& at(int i, const ColumnType* declared) const;

private:
    struct Header;
    struct Cell;
    Header& header() const;
    Cell& cell(int i) const;
    char* bytes() const; // the text and blobs, after the cells
    std::byte* block_ = nullptr;
};

// A value of SQLite's storage as the column's declared type reads it.
Value storedValue(StoredRow::Kind kind, qint64 integer, double real, const char* bytes, int size, const ColumnType* declared);

// A recordset's row: Values, or a row as stored.
class Row {
public:
    Row() = default;
    explicit Row(std::vector<Value> values) : values_(std::move(values)) { }
    explicit Row(StoredRow stored) : stored_(std::move(stored)) { }

    bool empty() const { return values_.empty() && stored_.empty(); }
    const Value& at(int i, const ResultDescription& d) const
    {
        if (stored_.empty())
            return values_[size_t(i)];
        return stored_.at(i, d.declared[size_t(i)] ? &d.types[size_t(i)] : nullptr);
    }
    // A copy of every cell.
    std::vector<Value> values(const ResultDescription& d) const;

private:
    std::vector<Value> values_;
    StoredRow stored_;
};

struct RecordsetResult {
    std::shared_ptr<const ResultDescription> description;
    std::vector<Row> rows;
};

} // namespace db::detail
