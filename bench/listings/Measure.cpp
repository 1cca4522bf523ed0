#include "listings/Measure.h"

#include "launchers/RawParams.h"
#include "layer/RawEngines.h"
#include "support/Timing.h"

#include "platform/db/Connection.h"
#include "platform/report/Output.h"
#include "platform/report/Render.h"
#include "platform/report/Report.h"
#include "reports/RequestedReport.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <libpq-fe.h>
#include <malloc.h>
#include <sqlite3.h>

#include <algorithm>
#include <stdexcept>
#include <time.h>

namespace benchlistings {

namespace {

std::unique_ptr<report::Report> open(const reports::ReportRequest& r)
{
    reports::TitleLines lines{r.ReportTitle, QStringLiteral("Bench Office"), r.Title3, r.Title4};
    return reports::OpenRequestedReport(r, lines, false);
}

qint64 heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return qint64(m.uordblks + m.hblkhd);
}

// The PDF file, the heap in use sampled at each write.
class SamplingFile : public QFile {
public:
    using QFile::QFile;
    std::vector<std::pair<qint64, qint64>> samples; // bytes written, heap in use
protected:
    qint64 writeData(const char* data, qint64 len) override
    {
        const qint64 n = QFile::writeData(data, len);
        written_ += std::max<qint64>(n, 0);
        samples.emplace_back(written_, heapInUse());
        return n;
    }

private:
    qint64 written_ = 0;
};

// The CPU time of the process (every thread), in milliseconds: what load
// moves far less than the wall time.
double processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// f timed: wall time answered, CPU time added to `cpu`.
double timedWithCpu(std::vector<double>& cpu, const std::function<void()>& f)
{
    const double before = processCpuMs();
    const double wall = benchsupport::timed(f);
    cpu.push_back(processCpuMs() - before);
    return wall;
}

} // namespace

// Kept out of line, so that callgrind can count each alone (--toggle-collect).
__attribute__((noinline)) int firstPagePhase(const reports::ReportRequest& r)
{
    const auto doc = open(r)->Run();
    QImage page(1100, 850, QImage::Format_RGB32);
    page.setDotsPerMeterX(qRound(100 / 0.0254));
    page.setDotsPerMeterY(qRound(100 / 0.0254));
    page.fill(Qt::white);
    QPainter p(&page);
    report::renderPage(p, *doc, 0, 100);
    return doc->pageCount();
}

int writePdf(const reports::ReportRequest& r, QFile& file)
{
    const auto doc = open(r)->Run(false);
    report::WritePdf(*doc, file);
    return doc->pageCount();
}

__attribute__((noinline)) int pdfPhase(const reports::ReportRequest& r, QFile& file) { return writePdf(r, file); }

__attribute__((noinline)) qint64 rawSqliteRead(const QString& file, const QByteArray& sql, const db::Params& params)
{
    benchlayer::RawSqlite raw(file);
    sqlite3_stmt* st = raw.prepare(sql);
    benchlaunchers::bindSqlite(st, params);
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

__attribute__((noinline)) qint64 rawPgRead(const QByteArray& conninfo, const QByteArray& sql, const db::Params& params)
{
    benchlayer::RawPostgres raw(conninfo);
    const benchlaunchers::PgParams values(params);
    PGresult* r = PQexecParams(raw.handle(), sql.constData(), values.count(), nullptr, values.data(), nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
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

Figure measure(const QString& engine, const Listing& listing, const QString& sqliteFile, const QByteArray& pgConninfo, int runs,
               Phase phase, const QString& keepPdfAs)
{
    Figure f;
    f.engine = engine;
    f.name = listing.name;
    f.file = listing.file;
    // the query of a run, in the engine's SQL
    auto planned = open(listing.request);
    planned->Run();
    db::Connection c;
    c.Open(listing.request.ConnectionString);
    const QByteArray sql = benchlaunchers::engineSql(c, planned->lastPlan().sql);
    const db::Params params = planned->lastPlan().params;
    c.Close();
    planned.reset();

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    std::vector<double> first, whole, raw, firstCpu, wholeCpu, rawCpu;
    for (int i = 0; i < runs; ++i) {
        if (phase == Phase::All || phase == Phase::Raw || f.rows == 0)
            raw.push_back(timedWithCpu(rawCpu, [&] {
                f.rows = sqliteFile.isEmpty() ? rawPgRead(pgConninfo, sql, params) : rawSqliteRead(sqliteFile, sql, params);
            }));
        if (phase == Phase::All || phase == Phase::FirstPage)
            first.push_back(timedWithCpu(firstCpu, [&] { f.pages = firstPagePhase(listing.request); }));
        if (phase == Phase::All || phase == Phase::Pdf) {
            QFile file(pdf);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                throw std::runtime_error("the PDF file could not be made");
            whole.push_back(timedWithCpu(wholeCpu, [&] { f.pages = pdfPhase(listing.request, file); }));
        }
    }
    if (phase == Phase::All) {
        // the heap in use during one more PDF, untimed (not with one phase alone,
        // which is for profilers): sampled at each write of the file
        SamplingFile file(pdf);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw std::runtime_error("the PDF file could not be made");
        // the heap in use, not what the allocator holds: no trim before the PDF, which would
        // make it alone fault the freed pages in again
        const qint64 before = heapInUse();
        writePdf(listing.request, file); // not pdfPhase: outside what callgrind counts of it
        file.close();
        qint64 peak = before;
        for (const auto& s : file.samples)
            peak = std::max(peak, s.second);
        f.heapPeakMb = double(peak - before) / (1 << 20);
        // growth from a quarter of the file to its end, against the rows
        if (file.samples.size() >= 8 && f.rows > 0) {
            const qint64 total = file.samples.back().first;
            auto quarter = file.samples.begin();
            while (quarter->first < total / 4)
                ++quarter;
            qint64 end = 0;
            for (auto it = file.samples.end() - 3; it != file.samples.end(); ++it)
                end = std::max(end, it->second);
            const double rows = 0.75 * double(f.rows);
            f.heapPerRow = double(end - quarter->second) / rows;
        }
    }
    if (!keepPdfAs.isEmpty() && QFile::exists(pdf)) {
        QFile::remove(keepPdfAs);
        QFile::copy(pdf, keepPdfAs);
    }
    f.firstPageMs = benchsupport::median(first);
    f.pdfMs = benchsupport::median(whole);
    f.rawMs = benchsupport::median(raw);
    f.pdfMinMs = whole.empty() ? 0 : *std::min_element(whole.begin(), whole.end());
    f.rawMinMs = raw.empty() ? 0 : *std::min_element(raw.begin(), raw.end());
    f.firstPageCpuMs = benchsupport::median(firstCpu);
    f.pdfCpuMs = benchsupport::median(wholeCpu);
    f.rawCpuMs = benchsupport::median(rawCpu);
    return f;
}

} // namespace benchlistings
