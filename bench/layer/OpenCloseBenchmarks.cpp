// Opening and closing a connection, as each operation of the system does:
// through the layer (its pool keeps the engine connection) against the raw
// engine's own open and close.
#include "layer/BenchConfig.h"
#include "layer/BenchDatabases.h"
#include "layer/Benchmarks.h"
#include "layer/RawEngines.h"

#include "platform/db/Connection.h"

#include <benchmark/benchmark.h>

namespace benchlayer {

namespace {

// Measures Open and Close while the pool already holds a connection. The warm-up has its own scope
// so that its connection is given back before the loop starts; otherwise the first timed Open
// would find it still in use.
void layerOpenClose(benchmark::State& state, const QString& cs)
{
    {
        db::Connection warm; // the pool's first connection is made before the timing
        warm.Open(cs);
    }
    for (auto _ : state) {
        db::Connection c;
        c.Open(cs);
        c.Close();
    }
}

} // namespace

void registerOpenCloseBenchmarks(const BenchConfig& config, BenchDatabases& databases)
{
    for (db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
        if (engine == db::Engine::Postgres && !databases.hasPostgres())
            continue;
        // The database stays empty, since these cases open and close connections without running a
        // query of their own.
        const QString cs = databases.create(engine, QStringLiteral("open"));
        const QString e = engineName(engine);
        // Registers a case with a fixed number of opens. With several repetitions only aggregates
        // are reported and Figures keeps the median; with one repetition there are none, so the
        // plain run is reported and taken instead.
        auto add = [&](const char* method, std::function<void(benchmark::State&)> fn, int opens, int repetitions) {
            benchmark::RegisterBenchmark(QStringLiteral("open/%1/%2").arg(e, QLatin1String(method)).toUtf8().constData(),
                                         [fn](benchmark::State& state) {
                                             try {
                                                 fn(state);
                                             } catch (const std::exception& e) {
                                                 state.SkipWithError(e.what());
                                             }
                                             state.counters["rows"] = 1;
                                         })
                ->Iterations(opens)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(repetitions)->ReportAggregatesOnly(true);
        };
        if (engine == db::Engine::Sqlite) {
            const QString path = BenchDatabases::filePath(cs);
            add("raw sqlite3_open_v2 + close", [path](benchmark::State& s) {
                // The named object lives for one iteration: its constructor opens the file and its
                // destructor closes it, so both fall within the timing.
                for (auto _ : s)
                    RawSqlite db(path);
            }, config.opens, 3);
        } else {
            const QByteArray conninfo = databases.libpqConnInfo(cs);
            // The number of opens is capped at 100, so the default of 1000 becomes 100 here, while
            // a smaller setting is kept as it is.
            add("raw PQconnectdb + PQfinish", [conninfo](benchmark::State& s) {
                for (auto _ : s)
                    RawPostgres pg(conninfo);
            }, std::min(config.opens, 100), 1); // a server session each: milliseconds
        }
        // The string is captured by value because the case runs after this loop's variables are
        // gone.
        add("layer Open + Close (pooled)", [cs](benchmark::State& s) { layerOpenClose(s, cs); }, config.opens, 3);
    }
}

} // namespace benchlayer
