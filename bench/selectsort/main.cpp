// bench_selectsort: the criteria-dialog and saved-query reports at the
// large-office size, on SQLite and, with CORVANE_BENCH_PG set to a server's
// conninfo, PostgreSQL: the Hours Worked Detail over a year (by finished
// work schedule and by completed case) and Active Workers with a saved query
// whose selection asks a runtime value. For each, the time to the first
// preview page (the request built, the saved query read and applied, the
// report run and page 1 painted) and to a whole PDF, against the raw engine
// running the report's own query with every cell read. Medians of several
// runs, with the machine's load average beside each figure.
//   bench_selectsort [--scale F] [--runs N] [--seed N]
#include "core/Session.h"
#include "platform/base/AppContext.h"
#include "platform/base/Process.h"
#include "platform/db/Connection.h"
#include "platform/db/Create.h"
#include "platform/db/LayerSettings.h"
#include "platform/report/Output.h"
#include "platform/report/Render.h"
#include "platform/report/Report.h"
#include "platform/ui/MsgBoxScript.h"
#include "reports/CriteriaRequests.h"
#include "reports/RequestedReport.h"
#include "schema/Schema.h"
#include "selectsort/SelectionFormula.h"
#include "support/BenchSession.h"
#include "support/Timing.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <stdexcept>

namespace {

struct Figure {
    QString engine, name;
    long rows = 0;
    int pages = 0;
    double firstPage = 0, pdf = 0, raw = 0;
    QString load;
};

QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(f.readAll()).section(u' ', 0, 0);
}

ui::MsgBoxScript& boxes() { return platform::AppContext::instance().get<ui::MsgBoxScript>(); }

// A saved query on Work Schedules: schedules ending from a date asked at run
// time to the end of that year, latest first, then by client name.
std::int32_t saveQuery(const QString& sands)
{
    db::Connection c;
    c.Open(sands);
    for (const char* t : {"Select and Sort Queries", "Selection Criteria", "Sort Criteria"})
        c.CreateTable(schema::tableAt(*schema::findTable(schema::Database::Query, QString::fromLatin1(t)), schema::Current));
    c.Execute(QStringLiteral("INSERT INTO [Select and Sort Queries] ([Primary Table], Description) VALUES (?, ?)"),
              {QStringLiteral("Work Schedules"), QStringLiteral("Schedules of a year")});
    const std::int32_t id = std::int32_t(c.LastInsertId());
    const QString line = QStringLiteral(
        "INSERT INTO [Selection Criteria] ([Query ID], [Line Number], [Table Name], [Field Name], [Comparison Operator], "
        "[Value], [Get Value at Runtime], [Runtime Value Prompt], [Connector]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    c.Execute(line, {id, 10, QStringLiteral("Work Schedules"), QStringLiteral("Date Ending"), QStringLiteral(">="), QString(),
                     true, QStringLiteral("From Which Date?"), QStringLiteral("AND")});
    c.Execute(line, {id, 20, QStringLiteral("Work Schedules"), QStringLiteral("Date Ending"), QStringLiteral("<="),
                     QStringLiteral("Date(2020,12,31)"), false, QString(), QString()});
    const QString sort = QStringLiteral("INSERT INTO [Sort Criteria] ([Query ID], [Line Number], [Table Name], [Field Name], "
                                        "[Ascending or Descending]) VALUES (?, ?, ?, ?, ?)");
    c.Execute(sort, {id, 10, QStringLiteral("Work Schedules"), QStringLiteral("Date Ending"), QStringLiteral("D")});
    c.Execute(sort, {id, 20, QStringLiteral("Clients"), QStringLiteral("Last Name"), QStringLiteral("A")});
    return id;
}

struct Case {
    const char* name;
    std::function<reports::ReportRequest()> request; // built as the window builds it
};

std::unique_ptr<report::Report> open(const reports::ReportRequest& r)
{
    return reports::OpenRequestedReport(r, reports::FillTitleLinesFromProperties(r, core::session().OrganizationName), false);
}

Figure measure(const benchsupport::EngineDatabase& database, const Case& c, int runs, const QString& pdfPath)
{
    Figure f;
    f.engine = database.engine;
    f.name = QString::fromLatin1(c.name);
    f.load = loadAverage();
    std::fprintf(stderr, "%s: %s...\n", qPrintable(f.engine), c.name);
    std::vector<double> first, pdf, raw;
    for (int i = 0; i < runs; ++i) {
        first.push_back(benchsupport::timed([&] {
            auto doc = open(c.request())->Run();
            QImage page(1100, 850, QImage::Format_RGB32);
            page.setDotsPerMeterX(qRound(100 / 0.0254));
            page.setDotsPerMeterY(qRound(100 / 0.0254));
            page.fill(Qt::white);
            QPainter p(&page);
            report::renderPage(p, *doc, 0, 100);
            f.pages = doc->pageCount();
        }));
        pdf.push_back(benchsupport::timed([&] { report::WritePdfFile(*open(c.request())->Run(), pdfPath); }));
    }
    // the raw engine running the report's own query
    auto r = open(c.request());
    r->Run();
    db::Connection conn;
    conn.Open(database.connectionString);
    const benchsupport::RawStatement s = benchsupport::rawStatement(conn, r->lastPlan().sql, r->lastPlan().params);
    const auto engine = benchsupport::rawEngineOf(database);
    for (int i = 0; i < runs; ++i)
        raw.push_back(benchsupport::timed([&] { f.rows = engine->run(s); }));
    f.firstPage = benchsupport::median(first);
    f.pdf = benchsupport::median(pdf);
    f.raw = benchsupport::median(raw);
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    benchsupport::defaultToOffscreen();
    platform::prepareProcess();
    QApplication app(argc, argv);
    benchsupport::RunOptions options;
    options.runs = 5;
    if (!benchsupport::parseRunOptions(app.arguments().mid(1), options,
                                       "usage: bench_selectsort [--scale F] [--runs N] [--seed N]\n"))
        return 2;
    // a whole read of the large office may outlast the command timeout on a busy machine
    db::layerSettings().commandTimeoutSeconds = 0;

    QTemporaryDir dir;
    const QString pdfPath = dir.filePath(QStringLiteral("out.pdf"));
    const QString sandsFile = dir.filePath(QStringLiteral("CV_SANDS.MDB"));
    db::CreateDatabaseFile(sandsFile);
    const QString sands = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + sandsFile;
    const std::int32_t query = saveQuery(sands);

    const auto file = [](const char* name) -> QString {
        return QStringLiteral(CORVANE_BENCH_REPORTS_DIR "/") + QLatin1String(name);
    };
    const reports::DateEntry from = reports::DateEntry::of(QStringLiteral("1/1/2020"));
    const reports::DateEntry to = reports::DateEntry::of(QStringLiteral("12/31/2020"));
    const auto hours = [&](bool byCase) {
        reports::ReportRequest r = reports::HoursWorkedDetailRequest(from, to, byCase, QString(), QString());
        r.ReportSource = file("cvr023.rpt");
        return r;
    };
    const Case cases[] = {
        {"hours worked, a year by finished schedule", [&] { return hours(false); }},
        {"hours worked, a year by completed case", [&] { return hours(true); }},
        {"active workers, saved query with a runtime value",
         [&] {
             reports::ReportRequest r;
             r.ReportTitle = QStringLiteral("Active Workers by Listing");
             r.ReportSource = file("cvr013.rpt");
             r.Tables = QStringLiteral("[Work Schedules],[Agencies],[Cases],[Clients],[Jurisdictions]");
             r.ConnectionString = core::session().MainConnectionString;
             boxes().expectInput(QStringLiteral("1/1/2020"), QStringLiteral("From Which Date?"));
             const auto applied = selectsort::ApplyQuery(query, QStringLiteral("Work Schedules"), r.ReportTitle);
             if (!applied)
                 throw std::runtime_error("the saved query could not be read");
             r.SelectInfo = applied->selectInfo;
             r.SortInfo = applied->sortInfo;
             r.QueryID = query;
             return r;
         }},
    };

    std::vector<Figure> figures;
    const int rc = benchsupport::runOnEachEngine(
        "bench_selectsort", QStringLiteral("selectsort"), options, QString(), [&](const benchsupport::EngineDatabase& d) {
            // no box may wait for a person: the runtime
            // value is answered here, any other box ends
            // the engine's run
            boxes().activate([](const QString& failure) { throw std::runtime_error(failure.toStdString()); });
            core::Session& s = core::session();
            s.QueryConnectionString = sands;
            s.OrganizationName = QStringLiteral("Bench Office");
            for (const Case& c : cases)
                figures.push_back(measure(d, c, options.runs, pdfPath));
        });

    std::printf("\nCriteria and saved-query reports, office scale %g, medians of %d runs (ms)\n", options.scale, options.runs);
    std::printf("%-11s %-50s %8s %6s %11s %10s %9s %10s %8s %5s\n", "engine", "report", "rows", "pages", "first page",
                "whole PDF", "raw read", "first/raw", "PDF/raw", "load");
    for (const Figure& f : figures)
        std::printf("%-11s %-50s %8ld %6d %11.1f %10.1f %9.1f %10.1f %8.1f %5s\n", qPrintable(f.engine), qPrintable(f.name),
                    f.rows, f.pages, f.firstPage, f.pdf, f.raw, f.raw > 0 ? f.firstPage / f.raw : 0.0,
                    f.raw > 0 ? f.pdf / f.raw : 0.0, qPrintable(f.load));
    return rc;
}
