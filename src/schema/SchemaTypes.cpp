/*
 * Works out a column's shape at a version and finds a table's columns and indexes by name.
 */
#include "schema/SchemaTypes.h"

namespace schema {

db::ColumnDef ColumnSpec::shapeAt(Version v) const
{
    db::ColumnDef c = def;
    for (const auto& ch : changes) {
        // Relies on the oldest-first order: a width of 20 changed to 50 at 2.5 gives 20 at 2.4 and
        // 50 from 2.5 on.
        if (v < ch.since)
            break;
        c.type = ch.type;
        c.width = ch.width;
    }
    return c;
}

const ColumnSpec* TableSpec::column(QStringView n) const
{
    for (const auto& c : columns)
        if (n.compare(c.def.name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

const IndexSpec* TableSpec::index(QStringView n) const
{
    for (const auto& i : indexes)
        if (n.compare(i.def.name, Qt::CaseInsensitive) == 0)
            return &i;
    return nullptr;
}

} // namespace schema
