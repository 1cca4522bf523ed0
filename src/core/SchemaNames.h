#pragma once
// Table names that code puts into SQL texts, checked against the schema
// description before use.
#include <QString>

#include <optional>

namespace core {

// The canonical spelling of a table of any of the four databases ("[" and
// "]" around the name are allowed), nothing when there is no such table.
std::optional<QString> SchemaTableName(const QString& table);

} // namespace core
