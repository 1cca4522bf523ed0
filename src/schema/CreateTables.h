#pragma once
// Filling an empty database from the description at the current version:
// its tables (with their keys), then their other indexes, and rows.
#include "schema/Database.h"

#include <QList>

namespace db { class Connection; }

namespace schema {

struct SeedRow;

void createTables(db::Connection& connection, Database db);
void createIndexes(db::Connection& connection, Database db);
// Writes the rows in their order, each run of rows of one table and the same
// columns as one batch.
void insertRows(db::Connection& connection, const QList<SeedRow>& rows);

} // namespace schema
