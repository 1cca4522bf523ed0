// bench_clientsearch: searches of the client list in an office of the
// large size (100,000 clients at scale 1), on SQLite and, with
// CORVANE_BENCH_PG set to a server's conninfo, PostgreSQL; then the client
// window opened on a client against the raw engine running the statements of
// its opening, with the connections each opening started (--windows: the
// window only).
//   bench_clientsearch [--scale F] [--runs N] [--seed N] [--plans] [--windows]
#include "ClientSearchBench.h"
#include "ClientWindowBench.h"
#include "platform/base/Process.h"

#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/ui/Application.h"
#include "schema/SystemDatabase.h"
#include "support/BenchMain.h"
#include "support/BenchSession.h"

#include <QApplication>
#include <QDateTime>
#include <QSysInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>

// Runs both benches engine by engine, collecting figures across engines so that each table is
// printed once at the end. Returns 2 for bad arguments, the engine loop's own code if that is not
// zero, otherwise 0.
int main(int argc, char** argv)
{
    // Has to come before the application object, because Qt chooses its platform plugin when that
    // is constructed.
    benchsupport::defaultToOffscreen();
    platform::prepareProcess();
    ui::Application app(argc, argv); // as the programs make it
    benchcs::Options options;
    const QStringList args = app.arguments().mid(1);
    bool usage = false;
    bool windowsOnly = false;
    // An option with a value matches only when another argument follows, and ++i then consumes
    // that value. A trailing "--runs" therefore falls through to the usage message.
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == u"--plans")
            options.plans = true;
        else if (args[i] == u"--windows")
            windowsOnly = true;
        else if (i + 1 < args.size() && args[i] == u"--scale")
            options.scale = args[++i].toDouble();
        else if (i + 1 < args.size() && args[i] == u"--runs")
            options.runs = args[++i].toInt();
        else if (i + 1 < args.size() && args[i] == u"--seed")
            options.seed = args[++i].toULongLong();
        else
            usage = true;
    }
    if (usage || options.scale <= 0 || options.runs <= 0) {
        std::fprintf(stderr, "usage: bench_clientsearch [--scale F] [--runs N] [--seed N] [--plans] [--windows]\n");
        return 2;
    }

    // Must outlive the engine loop: the folder and the system database in it are deleted when this
    // object goes, and every engine's session uses that one file.
    QTemporaryDir systemFolder;
    const QString systemFile = systemFolder.filePath(QStringLiteral("VTSYS.MDB"));
    schema::CreateSystemDatabase(systemFile, QStringLiteral(CORVANE_GEOGRAPHY_SOURCE_DIR));
    QList<benchcs::Figure> figures;
    std::vector<benchsupport::OpeningFigure> openings;
    const int failed = benchsupport::forEachEngine("bench_clientsearch", QStringLiteral("cs"), [&](const auto& database) {
        benchsupport::prepareOffice(database, options.seed, options.scale);
        if (!database.isFile()) {
            db::Connection c;
            c.Open(database.connectionString);
            // Gives the server's planner statistics for the freshly loaded tables before anything
            // is timed.
            c.Execute(QStringLiteral("ANALYZE"));
        }
        if (!windowsOnly)
            figures << benchcs::runClientSearchBench(database.engine, database.connectionString, database.isFile(), options);
        // measureClientWindow takes the system connection string from core::session(), so the
        // session has to be started before it.
        benchsupport::startBenchSession(database, systemFile);
        const std::unique_ptr<benchsupport::Raw> raw = benchsupport::rawEngineOf(database);
        benchsupport::RawSqlite system(systemFile);
        // Openings are capped at 20 because each run uses up a different client per kind. The
        // default of 30 runs thus gives 30 searches per case but 20 openings.
        benchcs::measureClientWindow(database, *raw, system, std::min(options.runs, 20), openings);
    });
    if (failed)
        return failed;
    // The cap is repeated here so that the heading states the number of openings really timed.
    benchsupport::printOpeningFigures(QStringLiteral("Opening the client window, office scale %1, medians of %2 runs (ms)")
                                          .arg(options.scale)
                                          .arg(std::min(options.runs, 20)),
                                      openings);
    // No search was run in this mode, so there are no rows for the second table.
    if (windowsOnly)
        return 0;

    std::printf("\nbench_clientsearch, %s, %s, scale %g, %d searches per case\n\n",
                qPrintable(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))),
                qPrintable(QSysInfo::prettyProductName()), options.scale, options.runs);
    std::printf("| engine | search | median | p90 | clients found | rows read |\n|---|---|---:|---:|---:|---:|\n");
    for (const auto& f : figures)
        std::printf("| %s | %s | %.1f ms | %.1f ms | %ld | %ld |\n", qPrintable(f.engine), qPrintable(f.search), f.medianMs,
                    f.p90Ms, f.found, f.rowsRead);
    return 0;
}
