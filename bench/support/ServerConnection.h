#pragma once
#include <QByteArray>
#include <QString>

namespace benchsupport {

// The connection string of database `database` on the server of a libpq
// conninfo ("host=/socket/dir port=N user=postgres", as CORVANE_BENCH_PG holds).
QString serverConnectionString(const QString& conninfo, const QString& database);

// The libpq conninfo of a server database's connection string: CORVANE_BENCH_PG
// with the database's name, for the raw engine beside the layer.
QByteArray rawServerConninfo(const QString& connectionString);

} // namespace benchsupport
