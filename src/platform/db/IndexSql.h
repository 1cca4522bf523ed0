#pragma once
// CREATE INDEX and DROP INDEX: one text on both engines but for the quoting.
#include "platform/db/SqlRewrite.h"
#include "platform/db/TableDef.h"

namespace db {

// Nothing for the primary key, which comes with the ID column.
QStringList createIndexStatements(const QString& table, const IndexDef& index, Engine engine);
QString dropIndexStatement(const QString& physicalName, Engine engine);

} // namespace db
