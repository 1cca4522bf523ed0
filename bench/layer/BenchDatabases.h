#pragma once
// The databases the benchmarks run on: SQLite files in a private temporary
// folder and PostgreSQL databases in the cluster of CORVANE_BENCH_PG, made
// on demand and removed at the end of the run.
#include "platform/db/SqlRewrite.h"

#include <QByteArray>
#include <QString>

namespace benchlayer {

// The engine's name as the figures print it ("SQLite", "PostgreSQL").
QString engineName(db::Engine engine);

class BenchDatabases {
public:
    explicit BenchDatabases(QString pgConnInfo);
    ~BenchDatabases();
    BenchDatabases(const BenchDatabases&) = delete;
    BenchDatabases& operator=(const BenchDatabases&) = delete;

    bool hasPostgres() const { return !pgConnInfo_.isEmpty(); }

    // A new empty database of the engine; returns its connection string.
    QString create(db::Engine engine, const QString& name);
    // The SQLite file of a connection string made by create().
    static QString filePath(const QString& connectionString);
    // libpq's conninfo for a server database made by create().
    QByteArray libpqConnInfo(const QString& connectionString) const;

private:
    QString pgConnInfo_;
    QString folder_;
    QStringList serverDatabases_;
};

} // namespace benchlayer
