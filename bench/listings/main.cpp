// bench_listings: every shipped report file as the program requests it, at
// the large-office size, on SQLite and (with CORVANE_BENCH_PG set to a
// server's conninfo) PostgreSQL: the first preview page, the whole PDF and
// the heap it keeps, each against the raw engine reading the report's own
// query in the same run. Medians of several runs.
//   bench_listings [--scale F] [--runs N] [--seed N] [--quick] [--only TEXT] [--phase first|pdf|raw] [--pdf FOLDER]
//                  [--keep-db FILE] [--use-db FILE] [--server-db NAME]
// --only runs the listings whose name holds TEXT (or one of TEXT|TEXT...); --phase one measurement
// (with --runs 1, for valgrind --tool=callgrind --toggle-collect='*pdfPhase*');
// --pdf keeps the last PDF of each listing in FOLDER; --keep-db copies the SQLite office, its listing rows
// added, to FILE (for EXPLAIN QUERY PLAN in the sqlite3 shell); --use-db measures SQLite alone on such a kept
// office as it is (for profilers: no office made, no rows added, nothing written to it); --server-db measures
// PostgreSQL alone (CORVANE_BENCH_PG) on the server database NAME, made with its office and listing rows when it
// does not exist and kept afterwards (drop it by hand). With CORVANE_BENCH_LIST_STATEMENTS set,
// every statement the engines are given is printed to stderr.
#include "listings/ListingRows.h"
#include "listings/Listings.h"
#include "listings/Measure.h"

#include "generator/Generator.h"

#include "platform/base/AppContext.h"
#include "platform/base/Process.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/Create.h"
#include "platform/db/LayerSettings.h"
#include "platform/report/PdfWriter.h"
#include "platform/report/ReportError.h"
#include "support/BenchMain.h"
#include "support/ServerConnection.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <cstdio>

namespace {

struct Config {
    double scale = 1.0;
    int runs = 3;
    quint64 seed = 1;
    QString only;
    QString pdfFolder;
    QString keepDb;
    QString useDb;
    QString serverDb;
    benchlistings::Phase phase = benchlistings::Phase::All;
};

int usage()
{
    std::fprintf(stderr,
                 "usage: bench_listings [--scale F] [--runs N] [--seed N] [--quick] [--only TEXT] [--phase first|pdf|raw]\n"
                 "                      [--pdf FOLDER] [--keep-db FILE] [--use-db FILE] [--server-db NAME]\n");
    return 2;
}

QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(f.readAll()).section(u' ', 0, 2);
}

} // namespace

int main(int argc, char** argv)
{
    benchsupport::defaultToOffscreen();
    platform::prepareProcess(); // as the programs start (the time zone read once)
    QApplication app(argc, argv);
    report::prepareFontsInBackground(); // as CV does at its start
    Config config;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        bool ok = true;
        const bool hasValue = i + 1 < args.size();
        if (args[i] == u"--quick") {
            config.scale = 0.02;
            config.runs = 3;
        } else if (args[i] == u"--scale" && hasValue)
            config.scale = args[++i].toDouble(&ok);
        else if (args[i] == u"--runs" && hasValue)
            config.runs = args[++i].toInt(&ok);
        else if (args[i] == u"--seed" && hasValue)
            config.seed = args[++i].toULongLong(&ok);
        else if (args[i] == u"--only" && hasValue)
            config.only = args[++i];
        else if (args[i] == u"--pdf" && hasValue)
            config.pdfFolder = args[++i];
        else if (args[i] == u"--keep-db" && hasValue)
            config.keepDb = args[++i];
        else if (args[i] == u"--use-db" && hasValue)
            config.useDb = args[++i];
        else if (args[i] == u"--server-db" && hasValue)
            config.serverDb = args[++i];
        else if (args[i] == u"--phase" && hasValue) {
            const QString p = args[++i];
            config.phase = p == u"first" ? benchlistings::Phase::FirstPage
                           : p == u"pdf" ? benchlistings::Phase::Pdf
                           : p == u"raw" ? benchlistings::Phase::Raw
                                         : (ok = false, benchlistings::Phase::All);
        } else
            return usage();
        if (!ok || config.scale <= 0 || config.runs <= 0)
            return usage();
    }

    // a whole read of the large office (or a phase under valgrind) may
    // outlast the command timeout on a busy machine
    db::layerSettings().commandTimeoutSeconds = 0;
    if (qEnvironmentVariableIsSet("CORVANE_BENCH_LIST_STATEMENTS"))
        db::layerCounters().statementRun = [](const db::ConnectionInfo&, const QString& sql, const db::Params&) {
            std::fprintf(stderr, "statement: %s\n", qPrintable(sql));
        };

    std::vector<benchlistings::Figure> figures;
    std::vector<QString> loads;
    const QByteArray server = qgetenv("CORVANE_BENCH_PG");
    int failed = 0;
    try {
        const auto each = [&](const benchsupport::EngineDatabase& database, bool prepare) {
            if (prepare) {
                benchsupport::prepareOffice(database, config.seed, config.scale);
                std::fprintf(stderr, "%s: the rows the listings need...\n", qPrintable(database.engine));
                benchlistings::addListingRows(database.connectionString, config.seed);
                // records checks and registrations just changed: planned on the old figures, the
                // server would compare every client of a name with every case waiting for a check
                benchsupport::settleServer(database);
            }
            if (database.isFile() && !config.keepDb.isEmpty()) {
                QFile::remove(config.keepDb);
                QFile::copy(database.file, config.keepDb);
            }
            // the program's event loop has run the fonts' set-up by the time a report is asked for
            QThreadPool::globalInstance()->waitForDone();
            QCoreApplication::sendPostedEvents();
            const QByteArray conninfo =
                database.isFile() ? QByteArray()
                                  : server + " dbname=" + db::ConnectionInfo::parse(database.connectionString).database.toUtf8();
            for (const benchlistings::Listing& l : benchlistings::shippedListings(database.connectionString)) {
                const QStringList only = config.only.split(u'|', Qt::SkipEmptyParts);
                if (!only.isEmpty() && std::none_of(only.begin(), only.end(), [&](const QString& t) {
                        return l.name.contains(t, Qt::CaseInsensitive);
                    }))
                    continue;
                std::fprintf(stderr, "%s: %s (%s)...\n", qPrintable(database.engine), qPrintable(l.name), qPrintable(l.file));
                const QString before = loadAverage();
                const QString keep =
                    config.pdfFolder.isEmpty()
                        ? QString()
                        : QStringLiteral("%1/%2-%3.pdf").arg(config.pdfFolder, database.engine, QFileInfo(l.file).baseName());
                figures.push_back(
                    benchlistings::measure(database.engine, l, database.file, conninfo, config.runs, config.phase, keep));
                loads.push_back(before + QStringLiteral(" / ") + loadAverage());
            }
        };
        if (!config.useDb.isEmpty()) {
            if (!QFileInfo::exists(config.useDb))
                throw std::runtime_error("--use-db: no such file");
            each({QStringLiteral("SQLite"), benchgen::sqliteConnectionString(config.useDb), config.useDb}, false);
            platform::AppContext::instance().reset();
        } else if (!config.serverDb.isEmpty()) {
            if (server.isEmpty())
                throw std::runtime_error("--server-db: CORVANE_BENCH_PG is not set");
            const QString cs = benchsupport::serverConnectionString(QString::fromUtf8(server), config.serverDb);
            const bool made = !db::ServerDatabaseExists(cs);
            if (made)
                db::CreateServerDatabase(cs);
            each({QStringLiteral("PostgreSQL"), cs, QString()}, made);
            platform::AppContext::instance().reset();
        } else
            failed = benchsupport::forEachEngine("bench_listings", QStringLiteral("listings"),
                                                 [&](const benchsupport::EngineDatabase& d) { each(d, true); });
    } catch (const report::ReportError& e) {
        std::fprintf(stderr, "bench_listings: %s\n", qPrintable(e.message()));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_listings: %s\n", e.what());
        return 1;
    }
    if (failed)
        return failed;

    std::printf("\nbench_listings, %s, %s, %d cores, office scale %g, medians of %d runs\n\n",
                qPrintable(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))),
                qPrintable(QSysInfo::prettyProductName()), QThread::idealThreadCount(), config.scale, config.runs);
    std::printf(
        "| engine | listing | file | rows | pages | first page | whole PDF (min / median) | raw read (min / median) | PDF/raw "
        "| CPU: first page | whole PDF "
        "| raw read | PDF/raw | heap peak | kept a row | load (1/5/15 min, before / after) |\n"
        "|---|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|\n");
    for (size_t i = 0; i < figures.size(); ++i) {
        const auto& f = figures[i];
        std::printf(
            "| %s | %s | %s | %lld | %d | %.0f ms | %.0f / %.0f ms | %.0f / %.0f ms | %.2f | %.0f ms | %.0f ms | %.0f ms | %.2f "
            "| %.1f MB | %.0f B | %s |\n",
            qPrintable(f.engine), qPrintable(f.name), qPrintable(f.file), f.rows, f.pages, f.firstPageMs, f.pdfMinMs, f.pdfMs,
            f.rawMinMs, f.rawMs, f.rawMs > 0 ? f.pdfMs / f.rawMs : 0.0, f.firstPageCpuMs, f.pdfCpuMs, f.rawCpuMs,
            f.rawCpuMs > 0 ? f.pdfCpuMs / f.rawCpuMs : 0.0, f.heapPeakMb, f.heapPerRow, qPrintable(loads[i]));
    }
    return 0;
}
