/*
 * Measures one report at three depths: up to the first painted page, out to a complete PDF, and
 * just its query on the raw engine. The report is run once untimed to learn the SQL and values it
 * plans, and these are translated for the raw read, so both sides ask the same question. Each
 * timed run opens the report afresh. The page count comes from the preview and the row count from
 * the raw read.
 */
#include "launchers/ListingBench.h"

#include "launchers/RawParams.h"
#include "layer/RawEngines.h"
#include "support/Timing.h"

#include "platform/db/Connection.h"
#include "platform/report/Output.h"
#include "platform/report/Render.h"
#include "platform/report/Report.h"
#include "reports/RequestedReport.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace benchlaunchers {

namespace {

std::unique_ptr<report::Report> open(const reports::ReportRequest& r)
{
    reports::TitleLines lines{r.ReportTitle, QStringLiteral("Bench Office"), r.Title3, r.Title4};
    return reports::OpenRequestedReport(r, lines, false);
}

// Read, laid out and page 1 painted as the preview does; the page count.
int firstPage(const reports::ReportRequest& r)
{
    const auto doc = open(r)->Run();
    // 850 by 1100 pixels at 100 dots per inch is a page of 8.5 by 11 inches. Qt wants dots per
    // metre, hence 100 / 0.0254, rounded to 3937.
    QImage page(850, 1100, QImage::Format_RGB32);
    page.setDotsPerMeterX(qRound(100 / 0.0254));
    page.setDotsPerMeterY(qRound(100 / 0.0254));
    // A new QImage holds undefined pixels, so the paper has to be filled before anything is drawn.
    page.fill(Qt::white);
    QPainter p(&page);
    report::renderPage(p, *doc, 0, 100);
    return doc->pageCount();
}

qint64 rawSqliteRead(const QString& file, const QByteArray& sql, const db::Params& params)
{
    benchlayer::RawSqlite raw(file);
    sqlite3_stmt* st = raw.prepare(sql);
    bindSqlite(st, params);
    qint64 rows = 0;
    std::string cell;
    const int columns = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int k = 0; k < columns; ++k)
            if (const unsigned char* t = sqlite3_column_text(st, k))
                cell.assign(reinterpret_cast<const char*>(t), size_t(sqlite3_column_bytes(st, k)));
        ++rows;
    }
    return rows;
}

qint64 rawPgRead(const QByteArray& conninfo, const QByteArray& sql, const db::Params& params)
{
    benchlayer::RawPostgres raw(conninfo);
    const PgParams values(params);
    PGresult* r = PQexecParams(raw.handle(), sql.constData(), values.count(), nullptr, values.data(), nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        // The message belongs to the result, so it is copied out before the result is cleared.
        const std::string message = PQresultErrorMessage(r);
        PQclear(r);
        throw std::runtime_error("libpq read: " + message);
    }
    std::string cell;
    const int n = PQntuples(r), columns = PQnfields(r);
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < columns; ++k)
            cell.assign(PQgetvalue(r, i, k), size_t(PQgetlength(r, i, k)));
    PQclear(r);
    return n;
}

} // namespace

ListingFigure measureListing(const QString& engine, const QString& name, const reports::ReportRequest& request,
                             const QString& sqliteFile, const QByteArray& pgConninfo, int runs)
{
    ListingFigure f;
    f.engine = engine;
    f.name = name;
    // the query of a run, in the engine's SQL
    auto planned = open(request);
    // The plan is taken from a finished run, so this has to come before lastPlan is read.
    planned->Run();
    db::Connection c;
    c.Open(request.ConnectionString);
    const QByteArray sql = engineSql(c, planned->lastPlan().sql);
    const db::Params params = planned->lastPlan().params;
    c.Close();

    // The directory and the PDF in it vanish when this goes out of scope. Each run writes to the
    // same path.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    std::vector<double> first, whole, raw;
    for (int i = 0; i < runs; ++i) {
        first.push_back(benchsupport::timed([&] { f.pages = firstPage(request); }));
        whole.push_back(benchsupport::timed([&] { report::WritePdfFile(*open(request)->Run(), pdf); }));
        raw.push_back(benchsupport::timed([&] {
            f.rows = sqliteFile.isEmpty() ? rawPgRead(pgConninfo, sql, params) : rawSqliteRead(sqliteFile, sql, params);
        }));
    }
    f.firstPageMs = benchsupport::median(first);
    f.pdfMs = benchsupport::median(whole);
    f.rawMs = benchsupport::median(raw);
    return f;
}

} // namespace benchlaunchers
