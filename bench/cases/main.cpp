// bench_cases: the case list's searches and the opening of a case in an
// office of the large size (250,000 cases at scale 1), on SQLite and, with
// CORVANE_BENCH_PG set to a server's conninfo, PostgreSQL. Each search is
// read as the list reads it (the keys in order, which give the count, then
// the first screen of rows) and against the raw engine running the same two
// queries; opening a case reads its row, its balances' sums, its hours and
// the facts of its control rules, against the raw engine running the same;
// the Work Schedules and Fee Payments tabs read a case's rows with their
// one query, against the raw engine running it; the case window opened on a
// case against the raw engine running the statements of its opening, with
// the connections each opening started. --windows measures the window only.
//   bench_cases [--scale F] [--runs N] [--seed N] [--windows]
#include "CaseWindowBench.h"

#include "cases/CaseBalances.h"
#include "cases/CaseFacts.h"
#include "cases/CaseHours.h"
#include "cases/CaseSearch.h"
#include "cases/CaseTabGrids.h"
#include "cases/frmCaseMaint.h"
#include "core/DataControls.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/ui/Application.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/KeysetQuery.h"
#include "support/BenchMain.h"
#include "support/RawQueries.h"

#include "support/Timing.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// Both sides read at most this many rows after the keys: the list by asking for values, the raw
// engine through one page query.
constexpr int kScreenRows = 25;

// layerMs is the time through the program's own data layer, rawMs that of the raw engine. rows is
// the number found for a search, 1 for opening a case and the average per case for a tab.
struct Figure {
    QString engine;
    QString what;
    long rows = 0;
    double layerMs = 0;
    double rawMs = 0;
};

using benchsupport::median;
using benchsupport::timed;
using benchsupport::Raw;
using benchsupport::rawStatement;
using benchsupport::RawStatement;

// A type that is not null turns the type filter on. Its text is not used as a code:
// measureSearches puts the lowest code of the office in its place.
struct Search {
    const char* label;
    cases::CaseSearchMode mode;
    const char* text;
    const char* type;
};

constexpr Search kSearches[] = {
    {"\"Smith\"", cases::CaseSearchMode::Name, "Smith", nullptr},
    {"\"Smith, Jo\"", cases::CaseSearchMode::Name, "Smith, Jo", nullptr},
    {"docket prefix \"2\"", cases::CaseSearchMode::DocketNumber, "2", nullptr},
    {"file numbers from 200000", cases::CaseSearchMode::FileNumber, "200000", nullptr},
    {"type filter, \"Smith\"", cases::CaseSearchMode::Name, "Smith", "first"},
    {"empty Name search", cases::CaseSearchMode::Name, "", nullptr},
};

void measureSearches(const QString& engine, const QString& cs, Raw& raw, const benchsupport::RunOptions& options,
                     std::vector<Figure>& out)
{
    db::Connection c;
    c.Open(cs);
    // Looked up instead of fixed, so the filter names a code that exists in the database being
    // measured.
    const QString firstType = c.QueryValue(QStringLiteral("SELECT MIN(Code) FROM [Case Types]")).toString();
    for (const Search& s : kSearches) {
        cases::CaseSearchInput in;
        in.mode = s.mode;
        in.text = QString::fromUtf8(s.text);
        in.specificType = s.type != nullptr;
        in.typeCode = s.type ? db::Value(firstType) : db::Value();
        const cases::CaseSearch search = cases::BuildCaseSearch(in);

        // the list's two reads: the keys in order, then the first screen
        const auto plan = ui::planKeysetQuery(search.sql);
        // The raw side takes both its keys query and its page query from the plan, so a search
        // without one cannot be compared.
        if (!plan)
            throw std::runtime_error("the case search cannot be read in pages");
        // The keys statement is the same for every run and is built once, outside the clock. The
        // page statement depends on the keys found and is built in the loop.
        const RawStatement keys = rawStatement(c, plan->keysSql, search.params);

        Figure f;
        f.engine = engine;
        f.what = QString::fromUtf8(s.label);
        std::vector<double> layer, rawTimes;
        // Makes one pass more than asked for, 21 for --runs 20. Pass 0 warms the caches and is
        // left out of the medians below.
        for (int run = 0; run <= options.runs; ++run) {
            // A new source each pass, so no rows kept by the last one can shorten the reading.
            ui::DataSource list;
            core::SetupDataControl(list, cs, search.sql, 3, 50);
            const double t = timed([&] {
                // Setting up is not timed; the refresh, the count and the reading of each column
                // on the first screen are. Asking for the values makes sure the rows a user would
                // see have really been read.
                core::RefreshDataControl(list, search.sql, search.params);
                f.rows = list.RecordCount();
                for (long r = 0; r < std::min<long>(kScreenRows, f.rows); ++r)
                    for (int k = 0; k < list.FieldCount(); ++k)
                        (void)list.value(r, k);
            });
            // the same two queries on the raw engine
            const double rt = timed([&] {
                raw.run(keys);
                // With nothing found there are no keys, and the page query is left out.
                if (f.rows > 0) {
                    db::Params page = search.params;
                    // The page query takes the search's own parameters first and the keys after
                    // them. With 7 found it gets 7 keys and pageSql(7); with 300 it stops at 25.
                    for (long r = 0; r < std::min<long>(kScreenRows, f.rows); ++r)
                        page.emplace_back(list.key(r));
                    raw.run(rawStatement(c, plan->pageSql(int(std::min<long>(kScreenRows, f.rows))), page));
                }
            });
            if (run > 0) {
                layer.push_back(t);
                rawTimes.push_back(rt);
            }
        }
        f.layerMs = median(layer);
        f.rawMs = median(rawTimes);
        std::fprintf(stderr, "  %s %s: %.2f ms (raw %.2f), %ld found\n", qPrintable(engine), s.label, f.layerMs, f.rawMs, f.rows);
        out.push_back(f);
    }
}

// Opening a case: the row, both paid totals, the hours and the facts.
void measureOpen(const QString& engine, const QString& cs, Raw& raw, const benchsupport::RunOptions& options,
                 std::vector<Figure>& out)
{
    db::Connection c;
    c.Open(cs);
    const qint64 maxId = c.QueryValue(QStringLiteral("SELECT MAX(ID) FROM Cases")).toLong();
    const QString rowSql = QStringLiteral("SELECT * FROM Cases WHERE [ID] = ?");
    // Stands for the work of the record's refresh and the four case reads timed below. When one of
    // those reads changes its queries, this list must change too, or the ratio compares different
    // work.
    const QString statements[] = {
        rowSql,
        QStringLiteral("SELECT SUM([Payment Amount]) FROM [Payments Received] WHERE [Case ID] = ?"),
        QStringLiteral("SELECT SUM([Amount Received]) FROM [Restitution Received] WHERE [Case ID] = ?"),
        QStringLiteral("SELECT SUM([Total Hours]) as TotalHours, SUM([Total_Minutes]) as TotalMinutes FROM [Work Schedules] "
                       "WHERE [Case ID] = ? AND [ID] <> 0 AND Completed = ") + core::session().SQLTrue,
        QStringLiteral("SELECT SUM([Total Hours]) as TotalHours, SUM([Total_Minutes]) as TotalMinutes FROM [Work Schedules] "
                       "WHERE [Case ID] = ? AND [ID] <> 0 AND Completed = ") + core::session().SQLFalse,
        QStringLiteral("SELECT TOP 1 ID FROM [Work Schedules] WHERE [Case ID] = ? AND [When Posted] IS NOT NULL"),
        QStringLiteral("SELECT TOP 1 ID FROM [Work Schedules] WHERE [Case ID] = ? AND Completed = ") + core::session().SQLFalse,
        QStringLiteral("SELECT COUNT(*) FROM [Payments Received] WHERE [Case ID] = ?"),
        QStringLiteral("SELECT COUNT(*) FROM [Restitution Orders] WHERE [Case ID] = ?"),
    };
    Figure f;
    f.engine = engine;
    f.what = QStringLiteral("opening a case");
    f.rows = 1;
    std::vector<double> layer, rawTimes;
    for (int run = 0; run <= options.runs; ++run) {
        // Strides through the IDs so that runs open cases far apart: with a highest ID of 250,000
        // run 0 takes ID 1, run 1 takes 7920 and run 32 wraps round to 3409. The product is 64-bit
        // so it does not overflow, and the lower bound of 1 avoids dividing by zero when Cases is
        // empty.
        const int id = int(1 + (qint64(run) * 7919) % std::max<qint64>(maxId, 1));
        const double t = timed([&] {
            ui::DataSource record;
            core::SetupDataControl(record, cs, rowSql, 2, 1);
            core::RefreshDataControl(record, rowSql, {db::Value(id)});
            (void)cases::ReadCasePaidTotal(cases::BalanceKind::Fee, id);
            (void)cases::ReadCasePaidTotal(cases::BalanceKind::Restitution, id);
            (void)cases::CaseHoursSummary(id, 40);
            (void)cases::ReadCaseFacts(id);
        });
        // Same ID as the layer's pass, which has just run, so both sides meet the same case.
        const double rt = timed([&] {
            for (const QString& sql : statements)
                raw.run(rawStatement(c, sql, {db::Value(id)}));
        });
        if (run > 0) {
            layer.push_back(t);
            rawTimes.push_back(rt);
        }
    }
    f.layerMs = median(layer);
    f.rawMs = median(rawTimes);
    std::fprintf(stderr, "  %s opening a case: %.2f ms (raw %.2f)\n", qPrintable(engine), f.layerMs, f.rawMs);
    out.push_back(f);
}

// A tab of the case window: its grid's query for one case, every row and
// column read as the grid shows them.
void measureTab(const QString& engine, const QString& cs, Raw& raw, const benchsupport::RunOptions& options, int tab,
                const char* label, std::vector<Figure>& out)
{
    db::Connection c;
    c.Open(cs);
    const qint64 maxId = c.QueryValue(QStringLiteral("SELECT MAX(ID) FROM Cases")).toLong();
    const QString sql = cases::CaseTabQuery(tab);
    Figure f;
    f.engine = engine;
    f.what = QString::fromLatin1(label);
    long rows = 0;
    std::vector<double> layer, rawTimes;
    for (int run = 0; run <= options.runs; ++run) {
        // The same striding with a longer step: with a highest ID of 250,000 runs 1, 2 and 3 take
        // 104730, 209459 and 64188.
        const int id = int(1 + (qint64(run) * 104729) % std::max<qint64>(maxId, 1));
        ui::DataSource grid;
        core::SetupDataControl(grid, cs, sql, 3, 25);
        long found = 0;
        const double t = timed([&] {
            core::RefreshDataControl(grid, sql, {db::Value(id)});
            found = grid.RecordCount();
            // Unlike the searches, which stop at one screen, this reads the rows to the end.
            for (long r = 0; r < found; ++r)
                for (int k = 0; k < grid.FieldCount(); ++k)
                    (void)grid.value(r, k);
        });
        const double rt = timed([&] { raw.run(rawStatement(c, sql, {db::Value(id)})); });
        if (run > 0) {
            layer.push_back(t);
            rawTimes.push_back(rt);
            rows += found;
        }
    }
    // Average over the counted runs, rounded down: 50 rows in 20 runs give 2. The test keeps a run
    // count of 0 from dividing by zero.
    f.rows = options.runs > 0 ? rows / options.runs : 0;
    f.layerMs = median(layer);
    f.rawMs = median(rawTimes);
    std::fprintf(stderr, "  %s %s: %.2f ms (raw %.2f), %ld rows a case\n", qPrintable(engine), label, f.layerMs, f.rawMs, f.rows);
    out.push_back(f);
}

} // namespace

int main(int argc, char** argv)
{
    benchsupport::defaultToOffscreen();
    ui::Application app(argc, argv); // as the programs make it
    benchsupport::RunOptions options;
    options.runs = 20;
    QStringList args = app.arguments().mid(1);
    // Taken out of args here so that parseRunOptions sees only the shared options; removeAll
    // answers how many were removed, which shows whether the option was given.
    const bool windowsOnly = args.removeAll(QStringLiteral("--windows")) > 0;
    if (!benchsupport::parseRunOptions(args, options, "bench_cases [--scale F] [--runs N] [--seed N] [--windows]"))
        return 2;

    std::vector<Figure> figures;
    std::vector<benchsupport::OpeningFigure> openings;
    bool failed = false;
    const QString pgInfo = qEnvironmentVariable("CORVANE_BENCH_PG");
    const int rc = benchsupport::forEachEngine("bench_cases", QStringLiteral("cases"), [&](const benchsupport::EngineDatabase& d) {
        benchsupport::prepareOffice(d, options.seed, options.scale);
        // ReadCasePaidTotal, CaseHoursSummary and ReadCaseFacts are given no connection, so they
        // depend on this shared session. It has to point at the engine's database before anything
        // is measured.
        core::Session& s = core::session();
        s.MainConnectionString = d.connectionString;
        s.setDialect(d.isFile());
        s.CurrentUserName = QStringLiteral("BENCH");
        s.CurrentWorkstationName = QStringLiteral("WS1");
        try {
            // One raw engine serves all the measures of this database and goes when the pass for
            // the engine ends.
            const std::unique_ptr<Raw> raw = benchsupport::rawEngine(d.file, d.connectionString, pgInfo, true);
            casebench::measureCaseWindow(d, *raw, options.runs, openings);
            // Leaves the pass for this engine only; the window figures are already in openings and
            // are printed after the last engine.
            if (windowsOnly)
                return;
            measureSearches(d.engine, d.connectionString, *raw, options, figures);
            measureOpen(d.engine, d.connectionString, *raw, options, figures);
            measureTab(d.engine, d.connectionString, *raw, options, cases::CaseTabControls::WorkSchedules, "Work Schedules tab",
                       figures);
            measureTab(d.engine, d.connectionString, *raw, options, cases::CaseTabControls::FeePayments, "Fee Payments tab",
                       figures);
        } catch (const std::runtime_error& e) {
            std::fprintf(stderr, "bench_cases: %s\n", e.what());
            failed = true;
        }
    });
    if (rc != 0 || failed)
        return rc;

    benchsupport::printOpeningFigures(
        QStringLiteral("Opening the case window, office scale %1, medians of %2 runs (ms)").arg(options.scale).arg(options.runs),
        openings);
    if (windowsOnly)
        return 0;
    std::printf("\nCase list and case window, office scale %g, medians of %d runs (ms)\n\n", options.scale, options.runs);
    std::printf("| engine | what | rows | Corvane | raw engine | ratio |\n|---|---|---:|---:|---:|---:|\n");
    // A raw median of 0 prints a ratio of 0.0 in place of a division by zero.
    for (const Figure& f : figures)
        std::printf("| %s | %s | %ld | %.2f | %.2f | %.1f |\n", qPrintable(f.engine), qPrintable(f.what), f.rows, f.layerMs, f.rawMs,
                    f.rawMs > 0 ? f.layerMs / f.rawMs : 0.0);
    return 0;
}
