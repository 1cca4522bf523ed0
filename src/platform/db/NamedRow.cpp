#include "platform/db/NamedRow.h"

#include "platform/db/Error.h"

namespace db {

namespace {

size_t columnOf(const ResultTable& table, QStringView name)
{
    const int at = table.columnIndex(name);
    if (at < 0)
        throw DbError(err::Command, QStringLiteral("The result has no column ") + name.toString() + u'.');
    return size_t(at);
}

} // namespace

const Value& NamedRow::operator[](QStringView column) const { return table_->rows.at(row_)[columnOf(*table_, column)]; }

Column::Column(const ResultTable& table, QStringView name) : at_(columnOf(table, name)) { }

} // namespace db
