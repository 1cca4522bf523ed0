#pragma once
// The functions that rewritten texts call on PostgreSQL and that it lacks:
// ucase and lcase, which change every Unicode letter (upper() and lower()
// change only ASCII letters in a database of the C collation).
#include <QStringList>

namespace db {

// CREATE OR REPLACE FUNCTION statements, run when a database is prepared.
QStringList postgresSupportFunctions();

} // namespace db
