// bench_waitinglist: the cost of the main window's five-second refresh of the
// reception waiting list (50 entries in a database of the large-office size),
// on SQLite and, with CORVANE_BENCH_PG set to a server's conninfo, PostgreSQL.
//   bench_waitinglist [--scale F] [--refreshes N] [--seed N]
#include "platform/base/Process.h"
#include "WaitingListBench.h"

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
    benchwl::Options options;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == u"--scale")
            options.scale = args[i + 1].toDouble();
        else if (args[i] == u"--refreshes")
            options.refreshes = args[i + 1].toInt();
        else if (args[i] == u"--seed")
            options.seed = args[i + 1].toULongLong();
    }
    if (args.size() % 2 || options.scale <= 0 || options.refreshes <= 0) {
        std::fprintf(stderr, "usage: bench_waitinglist [--scale F] [--refreshes N] [--seed N]\n");
        return 2;
    }

    QList<benchwl::Figure> figures;
    const int failed = benchsupport::forEachEngine("bench_waitinglist", QStringLiteral("wl"), [&](const auto& database) {
        benchsupport::prepareOffice(database, options.seed, options.scale);
        figures << benchwl::runWaitingListBench(database.engine, database.connectionString, database.isFile(), options);
    });
    if (failed)
        return failed;

    std::printf("\nbench_waitinglist, %s, %s, scale %g, %d entries, %d refreshes per case\n\n",
                qPrintable(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))),
                qPrintable(QSysInfo::prettyProductName()), options.scale, options.entries, options.refreshes);
    std::printf("| engine | case | median | p90 |\n|---|---|---|---|\n");
    for (const auto& f : figures)
        std::printf("| %s | %s | %.0f us | %.0f us |\n", qPrintable(f.engine), qPrintable(f.measure), f.medianUs,
                    f.p90Us);
    return 0;
}
