/*
 * Looks a table name up, brackets removed, in the four schema databases and returns the spelling
 * the schema holds, or nothing.
 */
#include "core/SchemaNames.h"

#include "core/SqlText.h"
#include "schema/Schema.h"

namespace core {

namespace {

const schema::TableSpec* findAnyTable(const QString& table)
{
    const QString name = StripBrackets(table);
    // The order matters for a name found in two databases: the first match wins.
    for (schema::Database db : {schema::Database::Main, schema::Database::Users, schema::Database::Query, schema::Database::System})
        if (const schema::TableSpec* t = schema::findTable(db, name))
            return t;
    return nullptr;
}

} // namespace

std::optional<QString> SchemaTableName(const QString& table)
{
    const schema::TableSpec* t = findAnyTable(table);
    if (!t)
        return std::nullopt;
    return t->name;
}

} // namespace core
