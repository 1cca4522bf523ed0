// bench_photousage: the photo usage run, "Analyze Only" with every group
// and the orphan pass, over an office of the large size (100,000 clients,
// 250,000 cases at scale 1) and a photo folder of small files made here
// (one photo for every third client and 500 orphans), on SQLite and, with
// CORVANE_BENCH_PG set to a server's conninfo, PostgreSQL; beside it, in
// turns, the raw engine running the same reads. Each step is one callgrind
// dump (bench/callgrind-steps.sh).
//   bench_photousage [--scale F] [--runs N] [--seed N]
#include "clienttools/PhotoUsage.h"
#include "platform/base/AppContext.h"
#include "platform/base/Process.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/LayerSettings.h"
#include "platform/ui/MsgBoxScript.h"
#include "support/BenchMain.h"
#include "support/RawQueries.h"
#include "support/Timing.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace {

struct Figure {
    QString engine;
    double medianMs = 0, rawMs = 0, minMs = 0, rawMinMs = 0;
    long clients = 0, photos = 0;
    QString loadBefore, loadAfter;
};

// The one-minute load average, as /proc/loadavg gives it.
QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(f.readAll()).section(u' ', 0, 0);
}

} // namespace

int main(int argc, char** argv)
{
    benchsupport::defaultToOffscreen();
    platform::prepareProcess();
    QApplication app(argc, argv);
    // the whole reads may outlast the command time-out on a busy machine or under valgrind
    db::layerSettings().commandTimeoutSeconds = 0;
    benchsupport::RunOptions options;
    options.runs = 5;
    if (!benchsupport::parseRunOptions(app.arguments().mid(1), options,
                                       "usage: bench_photousage [--scale F] [--runs N] [--seed N]\n"))
        return 2;

    QList<Figure> figures;
    const int failed = benchsupport::forEachEngine("bench_photousage", QStringLiteral("pu"), [&](const auto& database) {
        // the run's messages (skipped clients, names that are no number) are
        // answered at once, as a person pressing Enter would
        platform::AppContext::instance().get<ui::MsgBoxScript>().activate();
        benchsupport::prepareOffice(database, options.seed, options.scale);
        db::Connection c;
        c.Open(database.connectionString);
        if (!database.isFile())
            c.Execute(QStringLiteral("ANALYZE"));
        QTemporaryDir folder;
        const QString photos = folder.path() + u'/';
        long made = 0;
        for (const auto& row : c.Query(QStringLiteral("SELECT ID FROM Clients")).rows) {
            if (row[0].toLong() % 3 != 0)
                continue;
            QFile f(photos + QString::number(row[0].toLong()) + QStringLiteral(".bmp"));
            if (f.open(QIODevice::WriteOnly) && f.write("BM..") == 4)
                ++made;
        }
        for (int i = 0; i < 500; ++i) {
            QFile f(photos + QString::number(900000000 + i) + QStringLiteral(".bmp"));
            if (f.open(QIODevice::WriteOnly) && f.write("BM..") == 4)
                ++made;
        }
        clienttools::PhotoUsageOptions o;
        o.archived = o.deceased = o.inactive = o.orphans = true;
        o.cutoff = QDate(2024, 3, 15);
        Figure fig;
        fig.engine = database.engine;
        fig.photos = made;
        const auto raw = benchsupport::rawEngine(database.file, database.connectionString,
                                                 QString::fromLocal8Bit(qgetenv("CORVANE_BENCH_PG")));
        const QString reads[] = {
            QStringLiteral("SELECT [People ID], COUNT(*) AS Cases, "
                           "MAX(CASE WHEN [Completion Code] IS NULL OR [Completion Code] = 0 THEN 1 ELSE 0 END) AS Active, "
                           "MAX([Date Completed]) AS Latest FROM Cases GROUP BY [People ID]"),
            QStringLiteral("SELECT ID, Archived, Deceased, [Last Name], [First Name] FROM Clients ORDER BY ID"),
            QStringLiteral("SELECT ID FROM Clients")};
        std::vector<benchsupport::RawStatement> statements;
        for (const QString& sql : reads)
            statements.push_back(benchsupport::rawStatement(c, sql, {}));
        fig.loadBefore = loadAverage();
        // in turns, the first pair a warm-up; a step of each side is one dump under callgrind
        std::vector<double> times, rawTimes;
        for (int r = 0; r <= options.runs; ++r) {
            const double ms = benchsupport::timedStep(database.engine, QStringLiteral("Analyze Only"), "corvane", r, [&] {
                const auto run = clienttools::RunPhotoUsage(c, photos, o, {});
                if (!run.error.isEmpty())
                    throw db::DbError(db::err::Command, run.error);
                fig.clients = run.counts.totalClients;
            });
            const double rawMs = benchsupport::timedStep(database.engine, QStringLiteral("Analyze Only"), "raw", r, [&] {
                for (const auto& s : statements)
                    raw->run(s);
            });
            if (r == 0)
                continue;
            times.push_back(ms);
            rawTimes.push_back(rawMs);
        }
        fig.loadAfter = loadAverage();
        fig.medianMs = benchsupport::median(times);
        fig.rawMs = benchsupport::median(rawTimes);
        fig.minMs = *std::min_element(times.begin(), times.end());
        fig.rawMinMs = *std::min_element(rawTimes.begin(), rawTimes.end());
        figures << fig;
    });

    if (failed)
        return failed;

    std::printf("\nbench_photousage, %s, %s, scale %g, %d runs\n\n",
                qPrintable(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))),
                qPrintable(QSysInfo::prettyProductName()), options.scale, options.runs);
    std::printf("| engine | clients | photo files | Analyze Only, all groups (min / median) | raw engine, same reads (min / "
                "median) | ratio of medians | load (1 min, before / after) |\n"
                "|---|---:|---:|---:|---:|---:|---|\n");
    for (const auto& f : figures)
        std::printf("| %s | %ld | %ld | %.0f / %.0f ms | %.0f / %.0f ms | %.2f | %s / %s |\n", qPrintable(f.engine), f.clients,
                    f.photos, f.minMs, f.medianMs, f.rawMinMs, f.rawMs, f.rawMs > 0 ? f.medianMs / f.rawMs : 0.0,
                    qPrintable(f.loadBefore), qPrintable(f.loadAfter));
    return 0;
}
