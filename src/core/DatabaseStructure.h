#pragma once
// Questions about a database's tables, columns and indexes, adding columns,
// and compacting a database file.
#include "platform/db/TableDef.h"

#include <QString>

#include <cstdint>

namespace db {
class Connection;
}

namespace core {

// Names compare exactly, letter case included.
bool TableExists(db::Connection& connection, const QString& table);
// Shows "Table '<table>' not found in database." when the table is missing.
bool FieldExists(db::Connection& connection, const QString& table, const QString& field);
bool IndexExists(db::Connection& connection, const QString& table, const QString& index);

// The column's ADO type number in dataType (0 when the table or the column
// is not found, or the connection cannot be opened); errorCode is set to 1
// when a name is empty and left as it was otherwise.
void GetFieldType(const QString& connectionString, const QString& table, const QString& field, std::int16_t& dataType,
                  std::int16_t& errorCode);

// The column an ADO type number (11 Yes/No, 3 Long, 202 Text, 203 Memo, 7
// Date, 6 Currency, ...) makes: Yes/No is NOT NULL with default false,
// every other type nullable; a width only for text. Throws db::DbError for
// a type the layer has no column for.
db::ColumnDef ColumnOfAdoType(const QString& column, int adoType, int width = 0);

// Adds a column of an ADO type (11 Yes/No, 3 Long, 202 Text, 203 Memo, 7
// Date, 6 Currency, ...) to an existing table. A Yes/No column is NOT NULL
// with default false on both engines (every existing row reads No); every
// other column is nullable. Errors go to the caller (db::DbError).
void AddColumn(db::Connection& connection, const QString& table, const QString& column, int adoType, int width = 0);

// Compacts a database file in place (the original stays whole until the
// compacted copy replaces it). A file in use shows "Cannot compact at this
// time. Currently in use." and is left alone; "Compacting complete." when
// showMessage. Other failures as the system reports them; an unexpected one
// ends the program ("Application terminated."). The message window of the
// wait (core::ShowMessageStatus) is closed before any of these messages. The layer names its own
// unique temporary file; tempPrefix is kept for the callers.
void CompactJetDatabase(const QString& path, const QString& tempPrefix, bool showMessage);

} // namespace core
