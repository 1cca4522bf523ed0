// bench_clientsearch: searches of the client list in an office of the
// large size (100,000 clients at scale 1), on SQLite and, with
// CORVANE_BENCH_PG set to a server's conninfo, PostgreSQL.
//   bench_clientsearch [--scale F] [--runs N] [--seed N] [--plans]
#include "platform/base/Process.h"
#include "ClientSearchBench.h"

#include "platform/db/Connection.h"
#include "support/BenchMain.h"

#include <QApplication>
#include <QDateTime>
#include <QSysInfo>

#include <cstdio>

int main(int argc, char** argv)
{
    benchsupport::defaultToOffscreen();
    platform::prepareProcess();
    QApplication app(argc, argv);
    benchcs::Options options;
    const QStringList args = app.arguments().mid(1);
    bool usage = false;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == u"--plans")
            options.plans = true;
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
        std::fprintf(stderr, "usage: bench_clientsearch [--scale F] [--runs N] [--seed N] [--plans]\n");
        return 2;
    }

    QList<benchcs::Figure> figures;
    const int failed = benchsupport::forEachEngine("bench_clientsearch", QStringLiteral("cs"), [&](const auto& database) {
        benchsupport::prepareOffice(database, options.seed, options.scale);
        if (!database.isFile()) {
            db::Connection c;
            c.Open(database.connectionString);
            c.Execute(QStringLiteral("ANALYZE"));
        }
        figures << benchcs::runClientSearchBench(database.engine, database.connectionString, database.isFile(), options);
    });
    if (failed)
        return failed;

    std::printf("\nbench_clientsearch, %s, %s, scale %g, %d searches per case\n\n",
                qPrintable(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))),
                qPrintable(QSysInfo::prettyProductName()), options.scale, options.runs);
    std::printf("| engine | search | median | p90 | clients found | rows read |\n|---|---|---:|---:|---:|---:|\n");
    for (const auto& f : figures)
        std::printf("| %s | %s | %.1f ms | %.1f ms | %ld | %ld |\n", qPrintable(f.engine), qPrintable(f.search), f.medianMs,
                    f.p90Ms, f.found, f.rowsRead);
    return 0;
}
