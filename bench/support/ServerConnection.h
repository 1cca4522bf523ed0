#pragma once
#include <QString>

namespace benchsupport {

// The connection string of database `database` on the server of a libpq
// conninfo ("host=/socket/dir port=N user=postgres", as CORVANE_BENCH_PG holds).
QString serverConnectionString(const QString& conninfo, const QString& database);

} // namespace benchsupport
