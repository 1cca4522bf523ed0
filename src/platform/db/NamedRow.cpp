#include "platform/db/NamedRow.h"

#include "platform/db/Error.h"

namespace db {

namespace {

size_t columnOf(const QStringList& columns, QStringView name)
{
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (Catalog::sameName(columns[i], name))
            return size_t(i);
    throw DbError(err::Command, QStringLiteral("The result has no column ") + name.toString() + u'.');
}

} // namespace

const Value& NamedRow::operator[](QStringView column) const { return table_->rows.at(row_)[columnOf(table_->columns, column)]; }

Column::Column(const ResultTable& table, QStringView name) : at_(columnOf(table.columns, name)) { }

Column::Column(const QStringList& columns, QStringView name) : at_(columnOf(columns, name)) { }

} // namespace db
