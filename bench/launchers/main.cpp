// bench_launchers: the report launchers at the large-office size, on SQLite
// and (with CORVANE_BENCH_PG set to a server's conninfo) PostgreSQL: the
// Cases Listing of every case and Active Workers to the first preview page
// and to a whole PDF, and the hours worked report's copy of a busy year,
// each against the raw engine doing the same work. Medians of several runs.
//   bench_launchers [--scale F] [--runs N] [--seed N] [--quick]
#include "launchers/HoursCopyBench.h"
#include "launchers/ListingBench.h"

#include "platform/db/ConnectionString.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportFiles.h"
#include "support/BenchMain.h"

#include <QApplication>
#include <QDateTime>
#include <QSysInfo>

#include <cstdio>

namespace {

// The defaults are the full-size office; options on the command line override them one by one.
struct Config {
    double scale = 1.0;
    int runs = 3;
    quint64 seed = 1;
};

// Fills in just the fields these listings need. An empty select text means no filter, and the sort
// text names report fields in braces, separated by commas.
reports::ReportRequest request(const char* title, const char* file, const char* tables, const char* select, const char* sort,
                               const QString& cs)
{
    reports::ReportRequest r;
    r.ReportTitle = QString::fromLatin1(title);
    r.ReportSource = report::ReportFilePath(QString::fromLatin1(file));
    r.Tables = QString::fromLatin1(tables);
    r.SelectInfo = QString::fromLatin1(select);
    r.SortInfo = QString::fromLatin1(sort);
    r.ConnectionString = cs;
    return r;
}

// Returns the exit code 2, so that main can print the help and leave in one statement.
int usage()
{
    std::fprintf(stderr, "usage: bench_launchers [--scale F] [--runs N] [--seed N] [--quick]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // Set before QApplication exists, because the platform is chosen in its constructor.
    benchsupport::defaultToOffscreen();
    QApplication app(argc, argv);
    Config config;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        bool ok = true;
        // An option in last place has no value to take; it then matches no branch and ends in the
        // usage text.
        const bool hasValue = i + 1 < args.size();
        // Overwrites both settings on the spot, so order counts: "--quick --runs 5" makes five
        // runs, "--runs 5 --quick" makes three.
        if (args[i] == u"--quick") {
            config.scale = 0.02;
            config.runs = 3;
        } else if (args[i] == u"--scale" && hasValue)
            config.scale = args[++i].toDouble(&ok);
        else if (args[i] == u"--runs" && hasValue)
            config.runs = args[++i].toInt(&ok);
        else if (args[i] == u"--seed" && hasValue)
            config.seed = args[++i].toULongLong(&ok);
        else
            return usage();
        // Checked after each option. The ok flag catches text that is no number, and the other
        // tests catch zero and negative values, which would leave nothing to measure.
        if (!ok || config.scale <= 0 || config.runs <= 0)
            return usage();
    }

    std::vector<benchlaunchers::ListingFigure> listings;
    std::vector<benchlaunchers::CopyFigure> copies;
    // Holds the server's conninfo without the benchmark's database, whose name is added per engine
    // below.
    const QByteArray server = qgetenv("CORVANE_BENCH_PG");
    int failed = 0;
    try {
        failed = benchsupport::forEachEngine("bench_launchers", QStringLiteral("launchers"), [&](const auto& database) {
            // The office comes first: the posted hours are built from its agencies and case types.
            benchsupport::prepareOffice(database, config.seed, config.scale);
            benchlaunchers::addPostedHours(database.connectionString, config.seed);
            // Left empty for a file database. The measuring functions pick the raw engine by the
            // file name, so just one of the two is used.
            const QByteArray conninfo =
                database.isFile() ? QByteArray()
                                  : server + " dbname=" + db::ConnectionInfo::parse(database.connectionString).database.toUtf8();
            const QString& cs = database.connectionString;
            // Each case pairs the name printed in the table with its complete request. The first
            // has no filter and so lists every case; the second keeps the work schedules that are
            // not completed.
            const struct {
                const char* name;
                reports::ReportRequest request;
            } cases[] = {
                {"Cases Listing, every case",
                 request("Cases Listing", "cvr011.rpt", "[Cases],[Clients],[Case Notice Dates],[Jurisdictions],[Court Charges]", "",
                         "{Cases.Docket Number}", cs)},
                {"Active Workers",
                 request("Active Workers by Listing", "cvr013.rpt", "[Work Schedules],[Agencies],[Cases],[Clients],[Jurisdictions]",
                         "{Work_Schedules.Completed} = False", "{Agencies.Sort Name},{Clients.Last Name},{Clients.First Name}", cs)},
            };
            // Both listings run before the hours copy, which is the step that writes to the
            // database.
            for (const auto& c : cases) {
                std::fprintf(stderr, "%s: %s...\n", qPrintable(database.engine), c.name);
                listings.push_back(benchlaunchers::measureListing(database.engine, QString::fromLatin1(c.name), c.request,
                                                                  database.file, conninfo, config.runs));
            }
            std::fprintf(stderr, "%s: hours worked copy...\n", qPrintable(database.engine));
            // The copy gets three times the runs of a listing, so the default of 3 makes 9. The
            // heading below prints both numbers.
            copies.push_back(benchlaunchers::measureHoursCopy(database.engine, cs, database.file, conninfo, config.runs * 3));
        });
    } catch (const report::ReportError& e) {
        std::fprintf(stderr, "bench_launchers: %s\n", qPrintable(e.message()));
        return 1;
    }
    // A nonzero result becomes the exit code, and no table is printed from partial figures.
    if (failed)
        return failed;

    std::printf("\nbench_launchers, %s, %s, office scale %g, medians of %d runs (copy: %d)\n\n",
                qPrintable(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))),
                qPrintable(QSysInfo::prettyProductName()), config.scale, config.runs, config.runs * 3);
    std::printf("| engine | report | rows | pages | first page | whole PDF | raw read | first/raw | PDF/raw |\n"
                "|---|---|---:|---:|---:|---:|---:|---:|---:|\n");
    // The last two columns are ratios to the raw read: a first page of 300 ms over a raw read of
    // 100 ms prints 3.0. A raw time of zero prints 0.0 in place of dividing by it.
    for (const auto& f : listings)
        std::printf("| %s | %s | %lld | %d | %.0f ms | %.0f ms | %.0f ms | %.1f | %.1f |\n", qPrintable(f.engine), qPrintable(f.name),
                    f.rows, f.pages, f.firstPageMs, f.pdfMs, f.rawMs, f.rawMs > 0 ? f.firstPageMs / f.rawMs : 0.0,
                    f.rawMs > 0 ? f.pdfMs / f.rawMs : 0.0);
    std::printf("\n| engine | hours worked copy, one year and case type | rows | layer | raw | layer/raw |\n"
                "|---|---|---:|---:|---:|---:|\n");
    // Shown with two decimals, where the listings are rounded to whole milliseconds.
    for (const auto& f : copies)
        std::printf("| %s | delete, read, insert in one transaction | %d | %.2f ms | %.2f ms | %.1f |\n", qPrintable(f.engine),
                    f.rows, f.layerMs, f.rawMs, f.rawMs > 0 ? f.layerMs / f.rawMs : 0.0);
    return 0;
}
