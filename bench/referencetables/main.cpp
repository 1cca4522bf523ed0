// bench_referencetables: the other reference tables in an office of the
// large size (250,000 cases at scale 1) on SQLite and, with CORVANE_BENCH_PG
// set to a server's conninfo, PostgreSQL, each case set against the raw
// engine doing the same row work:
//   combine           a jurisdiction, and a probation officer, named by
//                     20,000 cases folded into another (raw: the same three
//                     statements in one transaction)
//   cases grid        the court charge window opened on a charge that 50,000
//                     open cases carry, its grid drawn (raw: the grid's
//                     query read whole)
//   flag refresh      the drug flag set on a charge carried by the cases of
//                     5,000 clients, the client rule run for each (raw: each
//                     client's automatic rows deleted and the agencies
//                     excluding drug offenders added, one transaction each)
//   bench_referencetables [--scale F] [--runs N] [--seed N]
#include "core/Session.h"
#include "platform/base/AppContext.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/MsgBoxScript.h"
#include "reference/ChargeRefresh.h"
#include "reference/CombineRecords.h"
#include "reference/ReferenceTables.h"
#include "reference/frmChargeMaint.h"
#include "support/BenchMain.h"
#include "support/Comparison.h"
#include "support/RawQueries.h"
#include "support/Timing.h"
#include "support/WindowOpening.h"

#include <QApplication>
#include <QCheckBox>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// Sets three operations on reference tables against raw statements for the same rows and prints
// the medians as a table. For each engine, main prepares an office, fills in the session that the
// application code works from, and runs the grid, combine and flag measurements one after another
// on the same database, which they change as they go. A timing loop makes one pass more than asked
// and drops the first as a warm-up. Checks inside the loops throw when the application did not do
// the full work; main catches that, notes the failure and returns a nonzero code without printing
// the table.
constexpr int kCombinedCases = 20000;
// Taken from the case IDs just above the first kCombinedCases, 20,001 to 70,000. The office must
// therefore hold at least 70,000 cases, a scale of about 0.28 when scale 1 holds 250,000; with
// fewer, the record count check in measureCasesGrid throws.
constexpr int kGridCases = 50000;
// An upper bound on the client IDs used. Clients without a case drop out, so measureFlagRefresh
// counts the real number itself.
constexpr int kRefreshClients = 5000;

using benchsupport::median;
using benchsupport::Raw;
using benchsupport::rawStatement;
using benchsupport::timed;
using db::Value;

// One line of the final table: the medians, in milliseconds, of the application's time and of the
// raw engine's time for the same case.
struct Figure {
    QString engine;
    QString what;
    double layerMs = 0;
    double rawMs = 0;
};

// Reduces two series of times to their medians. The progress line goes to stderr, which keeps
// stdout for the table alone.
Figure report(const QString& engine, const QString& what, const std::vector<double>& l, const std::vector<double>& r)
{
    Figure f{engine, what, median(l), median(r)};
    std::fprintf(stderr, "  %s %s: %.1f ms (raw %.1f)\n", qPrintable(engine), qPrintable(what), f.layerMs, f.rawMs);
    return f;
}

// Called after bulk changes and outside the timed parts, so that PostgreSQL plans with current
// statistics. On SQLite it does nothing.
void analyze(db::Connection& c)
{
    if (c.engine() == db::Engine::Postgres)
        c.Execute(QStringLiteral("ANALYZE"));
}

// Holds what differs between the two combined tables, so that measureCombine can run one loop for
// both. The flag shows why this is data: an active jurisdiction has Active true, while an active
// officer has Inactive false.
struct CombineTable {
    reference::CombineKind kind;
    const char* what;
    const char* table;
    const char* insert; // with one "?": the record's Yes/No column
    bool flag; // its value: an active record
    // Spliced into the SQL between square brackets, not bound as a value, so it has to be a plain
    // column name written in this source.
    const char* caseColumn;
};

// A charge without flags.
int addCharge(db::Connection& c, const char* description)
{
    // All six flags start as false, so setting Drug_Related later is the one flag that tells the
    // bench charge from a charge without flags.
    const Value no(false);
    c.Execute(QStringLiteral("INSERT INTO [Court Charges] (Description, Drug_Related, Sex_Crime, Theft_Related, Violent_Crime, "
                             "Alcohol_Related, [Forces Rejection From Service]) VALUES (?, ?, ?, ?, ?, ?, ?)"),
              {Value(description), no, no, no, no, no, no});
    return int(c.LastInsertId());
}

// A new record of the table named by kCombinedCases cases from `firstCase` on.
int namedRecord(db::Connection& c, const CombineTable& t, int firstCase)
{
    c.Execute(QString::fromLatin1(t.insert), {Value(t.flag)});
    const int id = int(c.LastInsertId());
    // The range is half open: from case 1 it covers IDs 1 to 20,000. The cases are taken over from
    // whichever record they named before, a fact measureCombine relies on.
    c.Execute(QStringLiteral("UPDATE Cases SET [%1] = ? WHERE ID >= ? AND ID < ?").arg(QString::fromLatin1(t.caseColumn)),
              {Value(id), Value(firstCase), Value(firstCase + kCombinedCases)});
    return id;
}

// Builds new records for each pass, because a combine deletes its source and cannot be repeated on
// the same pair. The layer and the raw side move the same 20,000 cases into the same destination,
// one after the other.
void measureCombine(const QString& engine, Raw& raw, db::Connection& c, int runs, std::vector<Figure>& out)
{
    auto& boxes = platform::AppContext::instance().get<ui::MsgBoxScript>();
    boxes.activate([](const QString& failure) { throw std::runtime_error(failure.toStdString()); });
    const CombineTable tables[] = {
        {reference::CombineKind::Jurisdictions, "combine a jurisdiction, 20,000 cases", "Jurisdictions",
         "INSERT INTO Jurisdictions ([Office Name], Active) VALUES ('Bench Court', ?)", true, "Referred By"},
        {reference::CombineKind::ProbationOfficers, "combine an officer, 20,000 cases", "Probation_Officers",
         "INSERT INTO Probation_Officers (Last_Name, First_Name, Organization, Inactive) VALUES ('Bench', 'Ann', '', ?)",
         false, "Probation_Officer_ID"},
    };
    for (const CombineTable& t : tables) {
        std::vector<double> l, r;
        // Runs from 0 to runs inclusive: with 5 runs there are six passes, and pass 0 is not
        // recorded.
        for (int run = 0; run <= runs; ++run) {
            // a fresh pair for each side (not timed)
            const int destination = namedRecord(c, t, 1);
            // Takes over the very cases just given to the destination. When the combine starts,
            // the source has all 20,000 and the destination none.
            const int source = namedRecord(c, t, 1);
            analyze(c);
            // Queued before the call, because the message box opens inside CombineRecords and
            // needs its answer ready.
            boxes.expectAnswer(ui::vbOK, QStringLiteral("Combine complete."));
            const double lt = timed([&] {
                if (reference::CombineRecords(t.kind, QString::number(source), QString::number(destination))
                    != reference::CombineOutcome::Complete)
                    throw std::runtime_error("the combine did not complete");
            });
            // The layer's combine has left the cases with the destination; this pulls them away
            // again, so the raw side also has 20,000 rows to move.
            const int rawSource = namedRecord(c, t, 1);
            const QString table = QString::fromLatin1(t.table);
            // With explicit BEGIN and COMMIT the three changes share one transaction; otherwise
            // each would be committed, and paid for, separately.
            const auto begin = rawStatement(c, QStringLiteral("BEGIN"), {});
            const auto move =
                rawStatement(c, QStringLiteral("UPDATE Cases SET [%1] = ? WHERE [%1] = ?").arg(QString::fromLatin1(t.caseColumn)),
                             {Value(destination), Value(rawSource)});
            // Run after the move, when no case refers to the source record through this column any
            // more.
            const auto drop = rawStatement(c, QStringLiteral("DELETE FROM [%1] WHERE ID = ?").arg(table), {Value(rawSource)});
            const auto note = rawStatement(c, QStringLiteral("UPDATE [%1] SET Notes = ? WHERE ID = ?").arg(table),
                                           {Value(QStringLiteral("Transferred")), Value(destination)});
            const auto commit = rawStatement(c, QStringLiteral("COMMIT"), {});
            const double rt = timed([&] {
                raw.run(begin);
                raw.run(move);
                raw.run(drop);
                raw.run(note);
                raw.run(commit);
            });
            // Pass 0 still does all the work and all the checks; just its times are left out,
            // since they include first-use costs.
            if (run > 0) {
                l.push_back(lt);
                r.push_back(rt);
            }
        }
        out.push_back(report(engine, QString::fromLatin1(t.what), l, r));
    }
    boxes.deactivate();
}

// Times the charge window from its creation through painting to Cancel, against reading the whole
// grid query once.
void measureCasesGrid(const QString& engine, Raw& raw, db::Connection& c, int runs, std::vector<Figure>& out)
{
    const int charge = addCharge(c, "Bench Charge");
    // Case IDs 20,001 to 70,000. Completion Code is set along with the charge so that all of them
    // count as open, as the grid check below demands.
    c.Execute(QStringLiteral("UPDATE Cases SET [Court Charge] = ?, [Completion Code] = 0 WHERE ID > ? AND ID <= ?"),
              {Value(charge), Value(kCombinedCases), Value(kCombinedCases + kGridCases)});
    analyze(c);
    // The SQL comes from the application's own function, so the raw side follows when the grid's
    // query changes.
    const auto whole = rawStatement(c, reference::ChargeCasesSql(true), {Value(charge)});
    std::vector<double> l, r;
    for (int run = 0; run <= runs; ++run) {
        const double lt = timed([&] {
            auto& w = ui::form<reference::frmChargeMaint>();
            w.setOpenRequest(core::OpenRequest::record(charge));
            w.show();
            w.Form_Activate();
            benchsupport::paintShown(w); // the expose paints the whole window
            // Makes sure the time stands for a full grid; a window that loaded some of the rows
            // would look faster than it is.
            if (w.adoCases.RecordCount() != kGridCases)
                throw std::runtime_error("the grid does not hold the charge's cases");
            // Inside the timed part, so the figure includes closing the window, and the next pass
            // opens it afresh.
            w.CancelButton_Click();
        });
        benchsupport::settle();
        const double rt = timed([&] { raw.run(whole); });
        if (run > 0) {
            l.push_back(lt);
            r.push_back(rt);
        }
    }
    out.push_back(report(engine, QStringLiteral("cases grid, 50,000 cases"), l, r));
}

void measureFlagRefresh(const QString& engine, Raw& raw, db::Connection& c, int runs, std::vector<Figure>& out)
{
    const int charge = addCharge(c, "Bench Drugs");
    // Selects by client, not by case ID, so it can take cases away from the grid's charge. That is
    // why main measures the grid first.
    c.Execute(QStringLiteral("UPDATE Cases SET [Court Charge] = ? WHERE [People ID] >= 1 AND [People ID] <= ?"),
              {Value(charge), Value(kRefreshClients)});
    analyze(c);
    // DISTINCT counts a client with three such cases once. The result is the number of rebuilds
    // the refresh has to report.
    const long clients = long(c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT [People ID] FROM Cases WHERE "
                                                          "[Court Charge] = ?) AS C"),
                                           {Value(charge)})
                                  .toLong());
    std::fprintf(stderr, "  %s flag refresh over %ld clients\n", qPrintable(engine), clients);
    const auto begin = rawStatement(c, QStringLiteral("BEGIN"), {});
    const auto commit = rawStatement(c, QStringLiteral("COMMIT"), {});
    const auto flag =
        rawStatement(c, QStringLiteral("UPDATE [Court Charges] SET Drug_Related = ? WHERE ID = ?"), {Value(true), Value(charge)});
    // each client's statements, made before anything is timed
    std::vector<std::pair<benchsupport::RawStatement, benchsupport::RawStatement>> perClient;
    // Builds one delete and one insert for each client ahead of time and keeps them in memory,
    // which leaves just their execution to the timed part.
    for (const auto& row :
         c.Query(QStringLiteral("SELECT DISTINCT [People ID] FROM Cases WHERE [Court Charge] = ?"), {Value(charge)}).rows)
        perClient.emplace_back(
            rawStatement(c, QStringLiteral("DELETE FROM Blacklist WHERE Client_ID = ? AND Manually_Entered = ?"),
                         {row[0], Value(false)}),
            rawStatement(
                c,
                QStringLiteral("INSERT INTO Blacklist (Client_ID, Agency_ID, Manually_Entered, Notes) SELECT ?, ID, ?, '' "
                               "FROM Agencies WHERE No_Drug_Offenders = ? AND Inactive = ? AND ID NOT IN "
                               "(SELECT Agency_ID FROM Blacklist WHERE Client_ID = ?)"),
                {row[0], Value(false), Value(true), Value(false), row[0]}));
    std::vector<double> l, r;
    for (int run = 0; run <= runs; ++run) {
        c.Execute(QStringLiteral("UPDATE [Court Charges] SET Drug_Related = ? WHERE ID = ?"), {Value(true), Value(charge)});
        const double lt = timed([&] {
            // The third argument has its first flag set and the others off, in line with the
            // Drug_Related update made just before the timing.
            const auto result = reference::RefreshChargeDisqualifications(charge, {}, {true, false, false, false});
            // A client that failed or was skipped would shorten the time, so any shortfall ends
            // the measurement.
            if (!result.failed.empty() || result.rebuilds != clients)
                throw std::runtime_error("the refresh did not rebuild every client");
        });
        const double rt = timed([&] {
            raw.run(flag);
            for (const auto& [removal, addition] : perClient) {
                // One transaction per client, so 5,000 clients cost 5,000 commits on the raw side.
                raw.run(begin);
                // Has to precede the insert, which skips agencies the client already has:
                // automatic rows left in place would keep their agencies from being added again.
                // Rows entered by hand survive the delete, and the same test then prevents a
                // second row for their agency.
                raw.run(removal);
                raw.run(addition);
                raw.run(commit);
            }
        });
        if (run > 0) {
            l.push_back(lt);
            r.push_back(rt);
        }
    }
    out.push_back(report(engine, QStringLiteral("flag refresh, 5,000 clients"), l, r));
}

} // namespace

int main(int argc, char** argv)
{
    benchsupport::defaultToOffscreen();
    QApplication app(argc, argv);
    benchsupport::RunOptions options;
    // The default; parsing comes afterwards, so --runs replaces it.
    options.runs = 5;
    if (!benchsupport::parseRunOptions(app.arguments().mid(1), options,
                                       "bench_referencetables [--scale F] [--runs N] [--seed N]"))
        return 2;
    std::vector<Figure> figures;
    // Set from inside the callback, because a measurement error is caught there and does not show
    // in the code that forEachEngine returns.
    bool failed = false;
    const QString pgInfo = qEnvironmentVariable("CORVANE_BENCH_PG");
    const int rc = benchsupport::forEachEngine(
        "bench_referencetables", QStringLiteral("referencetables"), [&](const benchsupport::EngineDatabase& d) {
            benchsupport::prepareOffice(d, options.seed, options.scale);
            // CombineRecords, the refresh and the window are given no connection, so the session
            // has to point at this engine's office before any of them runs.
            core::Session& s = core::session();
            s.MainConnectionString = d.connectionString;
            s.setDialect(d.isFile());
            s.CurrentUserName = QStringLiteral("BENCH");
            s.CurrentUserID = 1;
            s.CurrentWorkstationName = QStringLiteral("WS1");
            try {
                db::Connection c;
                c.Open(d.connectionString);
                const std::unique_ptr<Raw> raw = benchsupport::rawEngine(d.file, d.connectionString, pgInfo, true);
                measureCasesGrid(d.engine, *raw, c, options.runs, figures);
                measureCombine(d.engine, *raw, c, options.runs, figures);
                // Half the runs, by integer division and at least one: 5 gives 2, and 1 gives 1
                // instead of 0, which would leave no times for a median.
                measureFlagRefresh(d.engine, *raw, c, std::max(1, options.runs / 2), figures);
            } catch (const std::runtime_error& e) {
                std::fprintf(stderr, "bench_referencetables: %s\n", e.what());
                failed = true;
            }
        });
    // A code from forEachEngine takes precedence; a failed measurement alone gives 1.
    if (rc != 0 || failed)
        return rc != 0 ? rc : 1;

    std::printf("\nReference tables, office scale %g, medians of %d runs (ms)\n\n", options.scale, options.runs);
    std::printf("| engine | what | Corvane | raw engine | ratio |\n|---|---|---:|---:|---:|\n");
    for (const Figure& f : figures)
        std::printf("| %s | %s | %.1f | %.1f | %.2f |\n", qPrintable(f.engine), qPrintable(f.what), f.layerMs, f.rawMs,
                    f.rawMs > 0 ? f.layerMs / f.rawMs : 0.0);
    return 0;
}
