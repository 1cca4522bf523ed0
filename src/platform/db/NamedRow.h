#pragma once
// Rows of a result read by their columns' names (without regard to case),
// so that a reader names what it reads instead of counting positions.
#include "platform/db/Connection.h"

#include <QStringView>

#include <optional>
#include <type_traits>
#include <vector>

namespace db {

class NamedRow {
public:
    NamedRow(const ResultTable& table, size_t row) : table_(&table), row_(row) { }
    // The column's value. A name the result does not have is the program's
    // mistake: DbError (err::Command) naming it.
    const Value& operator[](QStringView column) const;

private:
    const ResultTable* table_;
    size_t row_;
};

// A column of a result found once by its name, to read it from many rows.
// A name the result does not have is the program's mistake (err::Command).
class Column {
public:
    Column(const ResultTable& table, QStringView name);
    // The same among the column names of a result below the connection (a backend's).
    Column(const QStringList& columns, QStringView name);
    const Value& operator()(const std::vector<Value>& row) const { return row[at_]; }

private:
    size_t at_;
};

// The first row of a result, none when it has no rows.
inline std::optional<NamedRow> FirstNamedRow(const ResultTable& table)
{
    if (table.rows.empty())
        return std::nullopt;
    return NamedRow(table, 0);
}

// Each row of a result made into what `make` makes of it (a struct of the
// row's named columns), in the result's order.
template <class Make> auto MapRows(const ResultTable& table, Make make)
{
    std::vector<std::invoke_result_t<Make&, const NamedRow&>> out;
    out.reserve(table.rows.size());
    for (size_t i = 0; i < table.rows.size(); ++i)
        out.push_back(make(NamedRow(table, i)));
    return out;
}

} // namespace db
