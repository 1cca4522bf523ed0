/*
 * Turns column names into positions: NamedRow searches at each access, Column once when
 * constructed, and a missing name throws from either.
 */
#include "platform/db/NamedRow.h"

#include "platform/db/Error.h"

namespace db {

namespace {

size_t columnOf(const QStringList& columns, QStringView name)
{
    if (const int at = ResultTable::columnIndex(columns, name); at >= 0)
        return size_t(at);
    throw DbError(err::Command, QStringLiteral("The result has no column ") + name.toString() + u'.');
}

} // namespace

// The reference points into the table, which must outlive its use.
const Value& NamedRow::operator[](QStringView column) const { return table_->rows.at(row_)[columnOf(table_->columns, column)]; }

Column::Column(const ResultTable& table, QStringView name) : at_(columnOf(table.columns, name)) { }

Column::Column(const QStringList& columns, QStringView name) : at_(columnOf(columns, name)) { }

} // namespace db
