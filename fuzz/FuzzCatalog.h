#pragma once
// The catalog the rewrite target reads texts against: the tables of a new
// installation, as the live catalog of a database would list them.
#include "platform/db/Catalog.h"
#include "schema/Schema.h"

namespace fuzz {

inline const db::Catalog& schemaCatalog()
{
    static const db::Catalog catalog = [] {
        db::Catalog c;
        for (const schema::Database d : {schema::Database::Main, schema::Database::Users, schema::Database::Query,
                                         schema::Database::System})
            for (const db::TableDef& t : schema::databaseAt(d, schema::Current)) {
                db::CatalogTable ct;
                ct.name = t.name;
                for (const db::ColumnDef& col : t.columns)
                    ct.columns.push_back({col.name, col.type, col.width, col.nullable});
                c.addTable(std::move(ct));
            }
        return c;
    }();
    return catalog;
}

} // namespace fuzz
