// bench_report: what the report engine costs at the large-office size, on
// SQLite and (with CORVANE_BENCH_PG set to a server's conninfo) PostgreSQL:
// the time to the first preview page and to a whole PDF, for a listing of
// every case with its client and for a year of cases selected by a date
// range, each against the raw engine reading the same rows with the same
// query. Medians of several runs.
//   bench_report [--scale F] [--runs N] [--seed N] [--quick] [--pdf FOLDER]
#include "platform/base/Process.h"
#include "generator/Generator.h"
#include "generator/Office.h"
#include "generator/TableWriter.h"

#include "platform/db/Connection.h"
#include "platform/db/Create.h"
#include "platform/db/Error.h"
#include "platform/db/LayerSettings.h"
#include "platform/db/SqlRewrite.h"
#include "platform/report/DefinitionFile.h"
#include "platform/report/Output.h"
#include "platform/report/Render.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "schema/Schema.h"

#include "support/Timing.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUuid>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// Times a report listing in two ways, to a painted first page and to a finished PDF, against a
// plain read of the same rows through the SQLite or PostgreSQL C library. The main function parses
// the options into a Config, gets the office file and, if a server is configured, copies the
// needed tables into a new database there. For each selection, measure first runs the report once
// to learn its query, then alternates the three timings and keeps their medians. Results are
// printed after both engines are done, so an error on either leaves no table.
struct Config {
    double scale = 1.0;
    int runs = 5;
    quint64 seed = 1;
    QString pdfFolder;   // --pdf: the last PDF of each case is kept there
    // Comes from the environment, not from an option; when empty, the PostgreSQL half is skipped.
    QString pgConnInfo;
};

// One selection of the listing. An empty formula applies no restriction, so every case is listed.
struct Case {
    const char* name;
    QString selection;
};

// Times are medians in milliseconds. The row count comes from the raw read and the page count from
// the preview run, so neither costs an extra pass.
struct Figure {
    QString engine, name;
    qint64 rows = 0;
    int pages = 0;
    double firstPage = 0, pdf = 0, raw = 0;
};

using benchsupport::median;
using benchsupport::timed;

// Builds a new report from the definition file on each call, so both timed report cases include
// loading the definition and start without state from an earlier run.
std::unique_ptr<report::Report> openListing(const QString& cs, const QString& selection)
{
    auto r = std::make_unique<report::Report>(
        report::loadDefinition(QStringLiteral(CORVANE_BENCH_REPORT_DIR "/cases-listing.rpt"), schema::currentMainTable));
    r->SetDataSource(cs);
    r->SetSelectionFormula(selection);
    return r;
}

// The first preview page: read, lay out and paint page 1 as the viewer does.
int firstPage(const QString& cs, const QString& selection)
{
    // The report is a temporary that is destroyed at the end of this statement; the document it
    // returned is what the painting below works on.
    auto doc = openListing(cs, selection)->Run();
    // Letter size at 100 dots per inch: 8.5 by 11 inches gives 850 by 1100 pixels.
    QImage page(850, 1100, QImage::Format_RGB32);
    // Qt wants dots per metre: 100 / 0.0254 is 3937.007..., rounded to 3937. This must agree with
    // the 100 passed to renderPage.
    page.setDotsPerMeterX(qRound(100 / 0.0254));
    page.setDotsPerMeterY(qRound(100 / 0.0254));
    page.fill(Qt::white);
    QPainter p(&page);
    report::renderPage(p, *doc, 0, 100);
    return doc->pageCount();
}

// Loads, runs and exports the listing from scratch, so its time contains the report run as well as
// the writing of the file.
void wholePdf(const QString& cs, const QString& selection, const QString& path)
{
    auto doc = openListing(cs, selection)->Run();
    report::WritePdfFile(*doc, path);
}

// The query the engine runs, in the engine's own SQL, with its values as text.
struct RawQuery {
    QByteArray sql;
    std::vector<QByteArray> values;
};

// Derives the raw query from a real run instead of keeping a copy here, so the two sides cannot
// drift apart when the definition or the selection changes.
RawQuery rawQuery(const QString& cs, const QString& selection)
{
    auto r = openListing(cs, selection);
    r->Run();   // the plan of a run is the query to match
    db::Connection c;
    c.Open(cs);
    RawQuery q;
    // The plan holds the layer's SQL; the rewrite turns it into SQL the engine accepts directly,
    // for which it needs the engine kind and the catalog of an open connection.
    q.sql = db::rewriteSql(r->lastPlan().sql, c.engine(), c.catalog()).sql.toUtf8();
    // Order is kept, since the values are bound by position. Dates take the database layer's own
    // text form, not the general toString.
    for (const db::Value& v : r->lastPlan().params)
        q.values.push_back(v.kind() == db::Value::Kind::Date ? db::formatDateTime(v.toDateTime()).toUtf8() : v.toString().toUtf8());
    return q;
}

// Reads all result rows through the SQLite API and returns their number. Opening, preparing and
// closing are part of the call, and so of the raw time.
qint64 rawSqlite(const QString& file, const RawQuery& q)
{
    sqlite3* db = nullptr;
    // Read-only, because this is the cached office file that later runs use again.
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("sqlite open");
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, q.sql.constData(), int(q.sql.size()), &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    // SQLite numbers parameters from 1, so value 0 goes to parameter 1. SQLITE_STATIC means the
    // bytes are not copied; q has to stay alive and unchanged until the statement is finalized.
    for (size_t i = 0; i < q.values.size(); ++i)
        sqlite3_bind_text(st, int(i + 1), q.values[i].constData(), int(q.values[i].size()), SQLITE_STATIC);
    qint64 rows = 0;
    // One string per column, reused for each row: the values are really copied out, but memory
    // does not grow with the row count.
    std::vector<std::string> cells(size_t(sqlite3_column_count(st)));
    while (sqlite3_step(st) == SQLITE_ROW) {
        // A NULL column gives a null pointer and is skipped, so its cell keeps the text of an
        // earlier row. That does no harm as the cells are never read. The byte count is asked for
        // after the text, since fetching the text may convert the value.
        for (int k = 0; k < int(cells.size()); ++k)
            if (const unsigned char* t = sqlite3_column_text(st, k))
                cells[size_t(k)].assign(reinterpret_cast<const char*>(t), size_t(sqlite3_column_bytes(st, k)));
        ++rows;
    }
    // The statement goes first; sqlite3_close refuses to close a connection that still has open
    // statements.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

// The PostgreSQL counterpart of rawSqlite. Connecting is inside the call and therefore inside the
// measured time.
qint64 rawLibpq(const QByteArray& conninfo, const RawQuery& q)
{
    PGconn* pg = PQconnectdb(conninfo.constData());
    if (PQstatus(pg) != CONNECTION_OK)
        throw std::runtime_error(PQerrorMessage(pg));
    // Holds pointers into the byte arrays of q, which must outlive the query. QByteArray ends its
    // data with a zero byte, as libpq expects of text parameters.
    std::vector<const char*> values;
    for (const QByteArray& v : q.values)
        values.push_back(v.constData());
    // No parameter types are given, so the server infers them; the final 0 asks for results as
    // text, matching what rawSqlite reads.
    PGresult* r = PQexecParams(pg, q.sql.constData(), int(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK)
        throw std::runtime_error(PQresultErrorMessage(r));
    std::vector<std::string> cells(size_t(PQnfields(r)));
    const int n = PQntuples(r);
    // The complete result is already in client memory here. The loop copies the cells to do the
    // same work as the SQLite side; a NULL arrives as an empty string and needs no test.
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < PQnfields(r); ++k)
            cells[size_t(k)].assign(PQgetvalue(r, i, k), size_t(PQgetlength(r, i, k)));
    PQclear(r);
    PQfinish(pg);
    return n;
}

// "host=... port=... user=..." of the cluster.
QString conninfoValue(const QString& conninfo, const char* key)
{
    // The key must stand at the start or after white space and be followed directly by "=". From
    // "host=db port=5433", the key "port" gives "5433"; a key that is absent gives an empty
    // string.
    const QRegularExpression re(QStringLiteral("(?:^|\\s)%1=(\\S+)").arg(QLatin1String(key)));
    return re.match(conninfo).captured(1);
}

// The office's cases and clients written into a new server database.
QString preparePostgres(const Config& config, QByteArray& libpqInfo)
{
    // Twelve hex digits of a new UUID make the name, so repeated runs against one server do not
    // collide.
    const QString database = QStringLiteral("bench_report_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    const QString host = conninfoValue(config.pgConnInfo, "host");
    const QString port = conninfoValue(config.pgConnInfo, "port");
    const QString cs = QStringLiteral("Provider=SQLOLEDB.1;Integrated Security=SSPI;Data Source=%1:%2;Initial Catalog=%3;")
                           .arg(host, port, database);
    db::CreateServerDatabase(cs);
    // The same server and database in libpq's form, handed back for rawLibpq, while the returned
    // string serves the database layer.
    libpqInfo = (config.pgConnInfo + QStringLiteral(" dbname=") + database).toUtf8();
    db::Connection c;
    c.Open(cs);
    // Seed and scale are the ones used for the SQLite file, so both engines hold the same
    // generated rows and their figures can be compared.
    const benchgen::Office office(config.seed, config.scale);
    for (const benchgen::TableRows& rows : {office.clients(), office.cases()}) {
        std::fprintf(stderr, "writing %s to PostgreSQL...\n", qPrintable(rows.table));
        // The table is looked up by the generator's name for it and the result is dereferenced at
        // once, so that name has to exist in the main schema.
        c.CreateTable(schema::tableAt(*schema::findTable(schema::Database::Main, rows.table), schema::Current));
        benchgen::writeRows(c, rows, 0, rows.count);
    }
    // The tables were just filled; without statistics the planner would have to guess their sizes.
    c.Execute(QStringLiteral("ANALYZE"));
    c.Close();
    return cs;
}

// Runs both selections on one engine. The raw reader comes in as a function, which keeps this code
// the same for SQLite and PostgreSQL.
void measure(const QString& engine, const QString& cs, const std::function<qint64(const RawQuery&)>& raw, const Config& config,
             std::vector<Figure>& out)
{
    const Case cases[] = {
        {"every case with its client", QString()},
        {"a year of cases (date range)", QStringLiteral("{Cases.Date Referred} >= Date(2020,1,1) AND {Cases.Date Referred} <= Date(2020,12,31)")},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        Figure f;
        f.engine = engine;
        f.name = QString::fromLatin1(c.name);
        std::fprintf(stderr, "%s: %s...\n", qPrintable(engine), c.name);
        // Also runs the report once before any timing, so the first timed pass is not the first
        // read of the data.
        const RawQuery q = rawQuery(cs, c.selection);
        std::vector<double> first, pdf, rawTimes;
        // The three timings take turns within a pass, so a slow spell of the machine is spread
        // over them instead of hitting one series.
        for (int i = 0; i < config.runs; ++i) {
            first.push_back(timed([&] { f.pages = firstPage(cs, c.selection); }));
            pdf.push_back(timed([&] { wholePdf(cs, c.selection, dir.filePath(QStringLiteral("out.pdf"))); }));
            rawTimes.push_back(timed([&] { f.rows = raw(q); }));
        }
        // Named by engine and position in the array, such as SQLite-0.pdf and SQLite-1.pdf.
        // QFile::copy does not replace a file that already exists.
        if (!config.pdfFolder.isEmpty())
            QFile::copy(dir.filePath(QStringLiteral("out.pdf")),
                        QStringLiteral("%1/%2-%3.pdf").arg(config.pdfFolder, engine).arg(int(&c - cases)));
        f.firstPage = median(first);
        f.pdf = median(pdf);
        f.raw = median(rawTimes);
        out.push_back(f);
    }
}

// Returns the exit code, so main can report a bad command line and leave in one statement.
int usage()
{
    std::fprintf(stderr, "usage: bench_report [--scale F] [--runs N] [--seed N] [--quick] [--pdf FOLDER]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // Without a display or a chosen platform Qt could not start, so the offscreen plugin is
    // selected. This must happen before QApplication is constructed; a platform set by the user is
    // respected.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::prepareProcess();
    QApplication app(argc, argv);
    Config config;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        bool ok = true;
        // An option that needs a value but stands last matches no branch below and ends in the
        // usage message.
        const bool hasValue = i + 1 < args.size();
        // Options apply from left to right: "--quick --runs 7" gives scale 0.02 with 7 runs, while
        // "--runs 7 --quick" ends with 3.
        if (args[i] == QLatin1String("--quick")) {
            config.scale = 0.02;
            config.runs = 3;
        } else if (args[i] == QLatin1String("--scale") && hasValue)
            config.scale = args[++i].toDouble(&ok);
        else if (args[i] == QLatin1String("--runs") && hasValue)
            config.runs = args[++i].toInt(&ok);
        else if (args[i] == QLatin1String("--pdf") && hasValue)
            config.pdfFolder = args[++i];
        else if (args[i] == QLatin1String("--seed") && hasValue)
            config.seed = args[++i].toULongLong(&ok);
        else
            return usage();
        // Catches text that is not a number as well as zero and negative values; at least one run
        // is needed for the medians.
        if (!ok || config.scale <= 0 || config.runs <= 0)
            return usage();
    }
    config.pgConnInfo = qEnvironmentVariable("CORVANE_BENCH_PG");
    // a whole read of the large office may outlast the command timeout on a busy machine
    db::layerSettings().commandTimeoutSeconds = 0;

    std::vector<Figure> figures;
    try {
        benchgen::GenerateOptions options;
        options.seed = config.seed;
        options.scale = config.scale;
        std::fprintf(stderr, "preparing the office database (cached under %s)...\n", qPrintable(benchgen::defaultCacheFolder()));
        const QString file = benchgen::CachedOfficeFile(options);
        measure(QStringLiteral("SQLite"), benchgen::sqliteConnectionString(file),
                [&file](const RawQuery& q) { return rawSqlite(file, q); }, config, figures);
        if (!config.pgConnInfo.isEmpty()) {
            QByteArray libpqInfo;
            const QString cs = preparePostgres(config, libpqInfo);
            measure(QStringLiteral("PostgreSQL"), cs, [&libpqInfo](const RawQuery& q) { return rawLibpq(libpqInfo, q); }, config,
                    figures);
        } else
            std::fprintf(stderr, "note: CORVANE_BENCH_PG is not set; the PostgreSQL cases are skipped "
                                 "(bench/run-report-bench.sh starts a throwaway server)\n");
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "database error: %s\n", qPrintable(e.description()));
        return 1;
    } catch (const report::ReportError& e) {
        std::fprintf(stderr, "report error: %s\n", qPrintable(e.message()));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }

    std::printf("\nReport engine, office scale %g, medians of %d runs (ms)\n", config.scale, config.runs);
    std::printf("%-11s %-30s %8s %6s %12s %10s %9s %11s %9s\n", "engine", "report", "rows", "pages", "first page", "whole PDF",
                "raw read", "first/raw", "PDF/raw");
    // Both ratios fall back to 0 when the raw time is 0, which avoids a division by zero.
    for (const Figure& f : figures)
        std::printf("%-11s %-30s %8lld %6d %12.1f %10.1f %9.1f %11.1f %9.1f\n", qPrintable(f.engine), qPrintable(f.name),
                    f.rows, f.pages, f.firstPage, f.pdf, f.raw, f.raw > 0 ? f.firstPage / f.raw : 0.0, f.raw > 0 ? f.pdf / f.raw : 0.0);
    return 0;
}
