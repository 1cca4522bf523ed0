// bench_layer: what the data layer costs against the raw engines, on SQLite
// and (with CORVANE_BENCH_PG set to a server's conninfo) PostgreSQL.
//   bench_layer [--rows N] [--scale F] [--opens N] [--lookups N] [--seed N] [--quick] [Google Benchmark flags]
#include "platform/base/Process.h"
#include "layer/BenchConfig.h"
#include "layer/BenchDatabases.h"
#include "layer/Benchmarks.h"
#include "layer/Figures.h"

#include "platform/db/Error.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSysInfo>
#include <cstdio>
#include <thread>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: bench_layer [--rows N] [--scale F] [--opens N] [--lookups N] [--seed N] [--quick] [--benchmark_...]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // Google Benchmark takes its own flags out of argv here, so it must run before the loop below,
    // which answers any argument it does not know with the usage text.
    benchmark::Initialize(&argc, argv);
    platform::prepareProcess();
    QCoreApplication app(argc, argv);
    benchlayer::BenchConfig config;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        bool ok = true;
        // An option that needs a value but stands last matches no branch and falls through to the
        // usage text.
        const bool hasValue = i + 1 < args.size();
        // Options apply from left to right: --quick --rows 500 inserts 500 rows at scale 0.01,
        // while --rows 500 --quick ends with 10000 rows.
        if (args[i] == QLatin1String("--quick")) {
            config.insertRows = 10000;
            config.officeScale = 0.01;
        } else if (args[i] == QLatin1String("--rows") && hasValue) {
            config.insertRows = args[++i].toLongLong(&ok);
        } else if (args[i] == QLatin1String("--scale") && hasValue) {
            config.officeScale = args[++i].toDouble(&ok);
        } else if (args[i] == QLatin1String("--opens") && hasValue) {
            config.opens = args[++i].toInt(&ok);
        } else if (args[i] == QLatin1String("--lookups") && hasValue) {
            config.lookups = args[++i].toInt(&ok);
        } else if (args[i] == QLatin1String("--seed") && hasValue) {
            config.seed = args[++i].toULongLong(&ok);
        } else {
            return usage();
        }
        // Tested after each option, so both --rows abc, where ok turns false, and --rows 0 stop at
        // once with status 2.
        if (!ok || config.insertRows <= 0 || config.officeScale <= 0 || config.opens <= 0)
            return usage();
    }
    config.pgConnInfo = qEnvironmentVariable("CORVANE_BENCH_PG");

    benchlayer::Figures figures;
    try {
        // Lives until the end of the try block, so the cases are registered and run while the
        // databases still exist.
        benchlayer::BenchDatabases databases(config.pgConnInfo);
        if (!databases.hasPostgres())
            std::fprintf(stderr, "note: CORVANE_BENCH_PG is not set; the PostgreSQL cases are skipped "
                                 "(bench/run-layer-bench.sh starts a throwaway server)\n");
        benchlayer::registerInsertBenchmarks(config, databases);
        benchlayer::registerLookupBenchmarks(config, databases);
        benchlayer::registerOpenCloseBenchmarks(config, databases);
        // Figures is passed as the display reporter in place of the library's console output; it
        // gathers the results that figures.table() prints at the end.
        benchmark::RunSpecifiedBenchmarks(&figures);
    } catch (const db::DbError& e) {
        // Caught ahead of std::exception so that the error number is printed too, as eight hex
        // digits.
        std::fprintf(stderr, "bench_layer: %s (error %08X)\n", e.what(), unsigned(e.number()));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_layer: %s\n", e.what());
        return 1;
    }
    benchmark::Shutdown();

    // Reached only when nothing was thrown, so a failed run prints no table. The core count is 0
    // where the library cannot tell it.
    std::printf("\nbench_layer figures, %s, %s, %u cores\n\n%s\n",
                qPrintable(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))),
                qPrintable(QSysInfo::prettyProductName()), std::thread::hardware_concurrency(), qPrintable(figures.table()));
    return 0;
}
