// A keyed lookup, SELECT * FROM Clients WHERE ID = ?, of random clients of
// the generated office: through a Recordset on an open connection (open,
// read a field, close) against the raw engine (a reused sqlite3 prepared
// statement; libpq PQexecParams), every column of the row read.
#include "layer/BenchConfig.h"
#include "layer/BenchDatabases.h"
#include "layer/Benchmarks.h"
#include "layer/RawEngines.h"

#include "generator/Generator.h"
#include "generator/Office.h"
#include "generator/Random.h"
#include "generator/TableWriter.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "schema/Schema.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <string>

namespace benchlayer {

namespace {

// Names stand unquoted here, while the raw cases quote theirs, because PostgreSQL itself folds
// unquoted names to lower case.
const char* const LayerSql = "SELECT * FROM Clients WHERE ID = ?";

struct LookupTarget {
    QString connectionString;
    std::vector<qint64> ids;   // random client IDs, in the order they are looked up
};

// Draws the IDs once, before timing, so the random generator costs the cases nothing. The same
// seed and client count give both engines the same sequence. Clients must be numbered from 1
// without gaps, since the raw SQLite case treats an ID without a row as a failure.
std::vector<qint64> randomIds(qint64 clients, quint64 seed)
{
    benchgen::Rng r(seed, 99, 0);
    // The cases walk through this list and start over at its end, so lookup 8192 uses the first ID
    // again.
    std::vector<qint64> ids(8192);
    for (auto& id : ids)
        id = r.between(1, clients);
    return ids;
}

// The generated office as a cached SQLite file; on PostgreSQL its clients
// written into a new database (the lookup reads no other table).
QString prepareDatabase(db::Engine engine, const BenchConfig& config, BenchDatabases& databases)
{
    // Both engines are filled from the same seed and scale, so their lookups meet the same
    // clients.
    benchgen::GenerateOptions options;
    options.seed = config.seed;
    options.scale = config.officeScale;
    // This file is not made by databases.create(), so it is not among the databases that
    // BenchDatabases removes at the end of the run.
    if (engine == db::Engine::Sqlite) {
        std::fprintf(stderr, "preparing the office database (cached under %s)...\n", qPrintable(benchgen::defaultCacheFolder()));
        const QString path = benchgen::CachedOfficeFile(options);
        RawSqlite(path).exec("SELECT * FROM \"Clients\""); // its pages read once, so that no case runs cold
        return benchgen::sqliteConnectionString(path);
    }
    std::fprintf(stderr, "writing the office's clients to PostgreSQL...\n");
    const QString cs = databases.create(engine, QStringLiteral("lookup"));
    db::Connection c;
    c.Open(cs);
    c.CreateTable(schema::tableAt(*schema::findTable(schema::Database::Main, u"Clients"), schema::Current));
    const benchgen::TableRows clients = benchgen::Office(options.seed, options.scale).clients();
    benchgen::writeRows(c, clients, 0, clients.count);
    // settled before any case runs: hint bits set, statistics read, no
    // autovacuum of the fresh rows during the timing
    RawPostgres(databases.libpqConnInfo(cs)).exec("VACUUM ANALYZE \"Clients\"");
    return cs;
}

// Times opening a recordset, reading one field and closing it. The connection is opened before the
// loop and stays open, so its cost is not counted.
void layerRecordset(benchmark::State& state, const LookupTarget& t)
{
    db::Connection c;
    c.Open(t.connectionString);
    size_t i = 0;
    for (auto _ : state) {
        db::Recordset rs;
        rs.Open(QString::fromLatin1(LayerSql), c, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {db::Value(t.ids[i++ % t.ids.size()])});
        // Without DoNotOptimize the compiler might drop a read whose result is not used.
        benchmark::DoNotOptimize(rs[u"Last Name"].toString());
        rs.Close();
    }
}

// The raw counterpart: one statement, prepared before the loop, is bound, stepped and reset for
// each lookup. Each column is read according to its stored type, numbers into a sum and the rest
// into strings, so that the whole row is really fetched.
void rawSqlite(benchmark::State& state, const LookupTarget& t)
{
    RawSqlite db(BenchDatabases::filePath(t.connectionString));
    sqlite3_stmt* st = db.prepare("SELECT * FROM \"Clients\" WHERE \"ID\" = ?");
    // The column count is known from the prepared statement, before any row is read. The strings
    // live across iterations and can reuse their memory.
    std::vector<std::string> texts(size_t(sqlite3_column_count(st)));
    qint64 sum = 0;
    size_t i = 0;
    for (auto _ : state) {
        sqlite3_bind_int64(st, 1, t.ids[i++ % t.ids.size()]);
        if (sqlite3_step(st) != SQLITE_ROW)
            db.fail("lookup");
        for (int k = 0; k < int(texts.size()); ++k) {
            switch (sqlite3_column_type(st, k)) {
            case SQLITE_INTEGER: sum += sqlite3_column_int64(st, k); break;
            case SQLITE_FLOAT: sum += qint64(sqlite3_column_double(st, k)); break;
            case SQLITE_NULL: break;
            default:
                // SQLite's pointer is valid only until the statement is stepped or reset, so the
                // bytes are copied out here.
                texts[size_t(k)].assign(reinterpret_cast<const char*>(sqlite3_column_text(st, k)), size_t(sqlite3_column_bytes(st, k)));
            }
        }
        // Ends the read and makes the statement ready for the next bind, so it belongs to the
        // timed lookup.
        sqlite3_reset(st);
        benchmark::DoNotOptimize(texts);
    }
    // Uses the sum once at the end, so the numeric reads that feed it cannot be optimized away.
    benchmark::DoNotOptimize(sum);
}

void rawLibpq(benchmark::State& state, const LookupTarget& t, const QByteArray& conninfo)
{
    RawPostgres pg(conninfo);
    std::vector<std::string> texts;
    size_t i = 0;
    for (auto _ : state) {
        const std::string id = std::to_string(t.ids[i++ % t.ids.size()]);
        const char* values[1] = {id.c_str()};
        // No prepared statement is used, so the server parses and plans the query on each call.
        // The ID goes out as text, its type inferred from the column, and the last argument 0 asks
        // for text results.
        PGresult* r = PQexecParams(pg.handle(), "SELECT * FROM \"Clients\" WHERE \"ID\" = $1", 1, nullptr, values, nullptr, nullptr, 0);
        if (PQresultStatus(r) != PGRES_TUPLES_OK || PQntuples(r) != 1)
            pg.check(r, "lookup");
        texts.resize(size_t(PQnfields(r)));
        // The values point into the result and have to be copied before PQclear frees it. A NULL
        // arrives as an empty string of length 0.
        for (int k = 0; k < PQnfields(r); ++k)
            texts[size_t(k)].assign(PQgetvalue(r, 0, k), size_t(PQgetlength(r, 0, k)));
        PQclear(r);
        benchmark::DoNotOptimize(texts);
    }
}

} // namespace

// Registers the raw and the layer lookup for each available engine. The databases are prepared
// here, during registration, so that work is finished before a case starts and takes place even if
// the cases are filtered out later.
void registerLookupBenchmarks(const BenchConfig& config, BenchDatabases& databases)
{
    // The ID range must fit the office that prepareDatabase() fills, so the count is taken from
    // the same scale.
    const qint64 clients = benchgen::OfficeSize::scaled(config.officeScale).clients;
    for (db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
        if (engine == db::Engine::Postgres && !databases.hasPostgres())
            continue;
        // Shared ownership, because the cases run after this function has returned; each lambda
        // holds a reference that keeps the IDs and connection string alive.
        auto target = std::make_shared<LookupTarget>(LookupTarget{prepareDatabase(engine, config, databases), randomIds(clients, config.seed)});
        const QString e = engineName(engine);
        // Registers one case of three repetitions that reports only aggregates, of which Figures
        // keeps the median. Real time is what counts, so on PostgreSQL the wait for the server is
        // included.
        auto add = [&](const char* method, std::function<void(benchmark::State&)> fn) {
            auto* b = benchmark::RegisterBenchmark(QStringLiteral("lookup/%1/%2").arg(e, QLatin1String(method)).toUtf8().constData(),
                                         [fn](benchmark::State& state) {
                                             try {
                                                 fn(state);
                                             } catch (const std::exception& e) {
                                                 // An exception must not escape into the benchmark
                                                 // library; it becomes a failed case and the other
                                                 // cases still run.
                                                 state.SkipWithError(e.what());
                                             }
                                             state.counters["rows"] = 1;
                                         })
                ->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(3)->ReportAggregatesOnly(true);
            // a fixed count (an instruction count's run under a profiler) or half a second
            if (config.lookups > 0)
                b->Iterations(config.lookups);
            else
                b->MinTime(0.5);
        };
        if (engine == db::Engine::Sqlite) {
            add("raw sqlite3 prepared", [target](benchmark::State& s) { rawSqlite(s, *target); });
        } else {
            const QByteArray conninfo = databases.libpqConnInfo(target->connectionString);
            add("raw libpq PQexecParams", [target, conninfo](benchmark::State& s) { rawLibpq(s, *target, conninfo); });
        }
        add("layer Recordset", [target](benchmark::State& s) { layerRecordset(s, *target); });
    }
}

} // namespace benchlayer
