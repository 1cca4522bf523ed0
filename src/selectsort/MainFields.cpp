/*
 * Answers questions about main database tables from the schema description. Every lookup goes
 * through exactTable, and field checks also through exactColumn, so the spelling rule is kept in
 * one place. Only MainFieldExists tells the user of a missing table; the others answer with false,
 * an empty list or 0.
 */
#include "selectsort/MainFields.h"

#include "platform/ui/MsgBox.h"
#include "schema/Schema.h"

namespace selectsort {

namespace {

// The table spelt exactly as given, or nothing.
std::optional<db::TableDef> exactTable(const QString& table)
{
    if (table.isEmpty())
        return std::nullopt;
    std::optional<db::TableDef> t = schema::currentMainTable(table);
    // The name found is compared again, so "agencies" finds nothing where the table is "Agencies".
    if (!t || t->name != table)
        return std::nullopt;
    return t;
}

// The pointer comes from t, so callers hold the table in a local while they use it.
const db::ColumnDef* exactColumn(const db::TableDef& t, const QString& field)
{
    const db::ColumnDef* c = t.column(field);
    return c && c->name == field ? c : nullptr;
}

} // namespace

bool MainTableExists(const QString& table) { return exactTable(table).has_value(); }

QStringList MainTableFields(const QString& table)
{
    QStringList fields;
    if (const auto t = exactTable(table))
        for (const db::ColumnDef& c : t->columns)
            fields << c.name;
    return fields;
}

bool MainFieldExists(const QString& table, const QString& field)
{
    const auto t = exactTable(table);
    if (!t) {
        ui::MsgBox(QStringLiteral("Table '") + table + QStringLiteral("' not found in database."), ui::vbInformation);
        return false;
    }
    return exactColumn(*t, field) != nullptr;
}

void MainFieldType(const QString& table, const QString& field, std::int16_t& dataType, std::int16_t& errorCode)
{
    // Zeroed first, so that an empty name and a failed lookup both leave 0.
    dataType = 0;
    if (table.isEmpty() || field.isEmpty()) {
        errorCode = 1;
        return;
    }
    if (const auto t = exactTable(table))
        if (const db::ColumnDef* c = exactColumn(*t, field))
            dataType = std::int16_t(db::adoTypeOf(c->type));
}

int MainFieldType(const QString& table, const QString& field)
{
    std::int16_t type = 0, error = 0;
    MainFieldType(table, field, type, error);
    return type;
}

} // namespace selectsort
