// bench_statistics: the jurisdiction success analysis at the large-office
// size (every case of the period with its code and its work schedules), on
// SQLite and, with CORVANE_BENCH_PG set to a server's conninfo, PostgreSQL:
// a one-year creation-date period and all cases, the reading alone and with
// the workbook laid out and written, each against the raw engine running
// the same statements. Medians of several runs, with the machine's load
// average beside each figure (the machine may be shared).
//   bench_statistics [--scale F] [--runs N] [--seed N]
#include "platform/base/Process.h"
#include "platform/db/Connection.h"
#include "platform/office/Workbook.h"
#include "statistics/SuccessAnalysis.h"
#include "statistics/SuccessWorkbook.h"
#include "support/BenchMain.h"
#include "support/RawQueries.h"
#include "support/Timing.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

namespace {

using namespace statistics;

struct Figure {
    QString engine, period;
    qint64 cases = 0;
    qint64 caseRows = 0; // cases with schedules
    double layerMs = 0, rawMs = 0, workbookMs = 0;
    QString load;
};

// The one-minute load average, as /proc/loadavg gives it.
QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(f.readAll()).section(u' ', 0, 0);
}

Figure measure(const benchsupport::EngineDatabase& database, const QString& name, const PeriodCondition& period, int runs)
{
    Figure f;
    f.engine = database.engine;
    f.period = name;
    db::Connection c;
    c.Open(database.connectionString);
    c.SetBatchMode(true); // as the run reads
    const QString loadBefore = loadAverage();
    std::vector<double> layer, raw, workbook;
    SuccessAnalysis last;
    for (int i = 0; i < runs; ++i)
        layer.push_back(benchsupport::timed([&] { last = AnalyseJurisdictions(c, period, {}); }));
    f.cases = last.totalCases;

    // the raw engine running the same statements, every cell read
    const auto engine =
        benchsupport::rawEngine(database.file, database.connectionString, QString::fromUtf8(qgetenv("CORVANE_BENCH_PG")));
    const benchsupport::RawStatement list = benchsupport::rawStatement(c, JurisdictionsSql(), {});
    const benchsupport::RawStatement counts = benchsupport::rawStatement(c, CaseCountsSql(period), period.params);
    const benchsupport::RawStatement hours = benchsupport::rawStatement(c, ScheduleHoursSql(period), period.params);
    for (int i = 0; i < runs; ++i)
        raw.push_back(benchsupport::timed([&] {
            engine->run(list);
            engine->run(counts);
            f.caseRows = engine->run(hours);
        }));

    // the reading, the sheet laid out and the .xlsx written
    QTemporaryDir dir;
    for (int i = 0; i < runs; ++i)
        workbook.push_back(benchsupport::timed([&] {
            const SuccessAnalysis a = AnalyseJurisdictions(c, period, {});
            office::Workbook wb;
            SuccessTitle title;
            title.start = QDate(2000, 1, 1);
            title.end = QDate(2000, 1, 1);
            title.wage = 7.5;
            title.totalCases = a.totalCases;
            const int header = WriteSuccessTitleBlock(wb.ActiveSheet(), title);
            int row = header;
            for (const JurisdictionFigures& j : a.jurisdictions)
                if (Qualifies(j, a.totalCases, ThresholdKind::None, QString()))
                    WriteJurisdictionSuccessRow(wb.ActiveSheet(), j, row, a.totalCases, 7.5);
            FinishSuccessSheet(wb.ActiveSheet(), header, row, a.totalCases);
            wb.SaveAs(dir.filePath(QStringLiteral("bench.xlsx")));
        }));
    f.layerMs = benchsupport::median(layer);
    f.rawMs = benchsupport::median(raw);
    f.workbookMs = benchsupport::median(workbook);
    f.load = loadBefore + QStringLiteral(" / ") + loadAverage();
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
    if (!benchsupport::parseRunOptions(app.arguments().mid(1), options, "bench_statistics [--scale F] [--runs N] [--seed N]"))
        return 2;

    std::vector<Figure> figures;
    const int failed = benchsupport::forEachEngine("bench_statistics", QStringLiteral("stats"), [&](const auto& database) {
        benchsupport::prepareOffice(database, options.seed, options.scale);
        db::Connection c;
        c.Open(database.connectionString);
        const QDate last = c.QueryValue(QStringLiteral("SELECT MAX([Date Created]) FROM Cases")).toDate();
        c.Close();
        std::fprintf(stderr, "%s: one year...\n", qPrintable(database.engine));
        figures.push_back(measure(database, QStringLiteral("created in one year"),
                                  CaseDateCondition(CaseDateBasis::Creation, last.addYears(-1).addDays(1), last), options.runs));
        std::fprintf(stderr, "%s: all cases...\n", qPrintable(database.engine));
        figures.push_back(measure(database, QStringLiteral("all cases"),
                                  CaseDateCondition(CaseDateBasis::Creation, QDate(1900, 1, 1), QDate(2999, 12, 31)),
                                  options.runs));
    });
    if (failed)
        return failed;

    std::printf("\nbench_statistics, %s, %s, %d cores, office scale %g, medians of %d runs\n\n",
                qPrintable(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))),
                qPrintable(QSysInfo::prettyProductName()), QThread::idealThreadCount(), options.scale, options.runs);
    std::printf("| engine | period | cases | with schedules | analysis | raw reads | analysis/raw | with workbook | load (1 min, "
                "before / after) |\n|---|---|---:|---:|---:|---:|---:|---:|---|\n");
    for (const Figure& f : figures)
        std::printf("| %s | %s | %lld | %lld | %.0f ms | %.0f ms | %.2f | %.0f ms | %s |\n", qPrintable(f.engine),
                    qPrintable(f.period), f.cases, f.caseRows, f.layerMs, f.rawMs, f.rawMs > 0 ? f.layerMs / f.rawMs : 0.0,
                    f.workbookMs, qPrintable(f.load));
    return 0;
}
