#pragma once
// The tables and columns of the main database that the line editors offer
// and check, as the schema description gives them: the same names, order
// and types on either engine. Names compare exactly, letter case included.
#include <QString>
#include <QStringList>

#include <cstdint>

namespace selectsort {

bool MainTableExists(const QString& table);
// The table's columns in their canonical order; empty when there is none.
QStringList MainTableFields(const QString& table);
// Shows "Table '<table>' not found in database." (information) when the
// table is missing.
bool MainFieldExists(const QString& table, const QString& field);
// The column's ADO type number (202 text, 203 memo, 7 date, ...); 0 when the
// table or the column is not found. errorCode is set to 1 when a name is
// empty and left as it was otherwise.
void MainFieldType(const QString& table, const QString& field, std::int16_t& dataType, std::int16_t& errorCode);
// The same without the error code.
int MainFieldType(const QString& table, const QString& field);

} // namespace selectsort
