#pragma once
// Writes the rows of one table through the data layer in big batches.
#include "generator/Office.h"

namespace db { class Connection; }

namespace benchgen {

// "INSERT INTO [Table] ([A], [B], ...) VALUES (?, ?, ...), (?, ?, ...)" with rowsPerStatement rows.
QString insertText(const TableRows& rows, int rowsPerStatement);

// Rows per statement that suit the engine: 1 on SQLite (a prepared statement
// reused is its fastest path), many on PostgreSQL (fewer statements to parse).
int rowsPerStatement(const db::Connection& connection, const TableRows& rows);

// Writes rows [first, first + count) in real transactions of many rows each.
void writeRows(db::Connection& connection, const TableRows& rows, qint64 first, qint64 count,
               const std::function<void(qint64 done)>& progress = {});

} // namespace benchgen
