#pragma once
// Fills a database with a large office (see Office.h) through the data layer,
// on either engine, fast: rows go in big batches (ExecuteBatch inside real
// transactions; several rows per statement on PostgreSQL, pipelined), and
// the secondary indexes of the tables it creates are built after the load.
#include <QString>
#include <functional>

namespace benchgen {

struct GenerateOptions {
    quint64 seed = 1;
    double scale = 1.0;                 // 0.01 for quick runs
    // Called now and then while a table fills (done of total rows).
    std::function<void(const QString& table, qint64 done, qint64 total)> progress;
    // Called after the rows are written, before the indexes are made.
    std::function<void()> beforeIndexes;
};

// Creates the tables of the current main database that are missing, writes
// the rows of a new installation into its empty code tables, then the
// office's rows. Refuses (DbError) when one of the big tables already holds
// rows. The database must exist.
void GenerateOffice(const QString& connectionString, const GenerateOptions& options = {});

// A SQLite file holding the office of these options: generated on first use
// into the cache folder and reused afterwards; the key is seed, scale, schema
// version and the generator's revision. An empty folder means the cache
// folder: CORVANE_BENCH_CACHE when set, else the build's (build/bench/cache).
QString CachedOfficeFile(const GenerateOptions& options, const QString& cacheFolder = QString());

QString defaultCacheFolder();
// What tells one generated office from another: seed, scale, schema version
// and the generator's revision ("seed1-scale1-v2.23.0-r4").
QString OfficeKey(const GenerateOptions& options);
// "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=<path>;"
QString sqliteConnectionString(const QString& path);

} // namespace benchgen
