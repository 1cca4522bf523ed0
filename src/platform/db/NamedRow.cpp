#include "platform/db/NamedRow.h"

#include "platform/db/Error.h"

namespace db {

const Value& NamedRow::operator[](QStringView column) const
{
    const int at = table_->columnIndex(column);
    if (at < 0)
        throw DbError(err::Command, QStringLiteral("The result has no column ") + column.toString() + u'.');
    return table_->rows.at(row_)[size_t(at)];
}

} // namespace db
