// bench_clienttools: the client-case link check on the large office with a
// few hundred seeded faults, each pass and the whole run, on SQLite and, with
// CORVANE_BENCH_PG set, PostgreSQL; against the raw engine reading the same
// rows with the same joins in the same order and making the same lines.
//   bench_clienttools [--scale F] [--runs N] [--seed N]
#include "RawDb.h"

#include "support/BenchMain.h"
#include "support/ServerConnection.h"
#include "support/Timing.h"

#include "clienttools/LinkCheck.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

// One engine's row of the result table. The pass arrays are indexed 0 to 3 for clients, cases,
// payments and work schedules, the order in which both sides run them.
struct Figure {
    QString engine;
    // Taken from the raw engine's count, which has to equal the check's own count in each run.
    int findings = 0;
    std::array<double, 4> passMs{};
    std::array<double, 4> rawPassMs{};
    // Median and fastest of the kept runs; the passes above have medians only.
    double wholeMs = 0, wholeMinMs = 0;
    double rawMs = 0, rawMinMs = 0;
    QString load; // 1 minute, before / after
};

// Takes the text before the first space, so "0.42 0.30 0.25 1/300 999" gives "0.42". Where the
// file cannot be opened the table shows a question mark instead.
QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(f.readAll()).section(u' ', 0, 0);
}

// A few hundred faults: cases gone (their payments and schedules point
// nowhere, some clients have none left), clients gone (their cases have no
// client), payments and schedules of another client, schedules of no case.
void seedFaults(db::Connection& c)
{
    // One transaction for all five statements, so the faults go in together with a single commit.
    c.BeginTransaction();
    // Picking by remainder spreads the faults over the table and gives the same ones for the same
    // data: here cases 7, 2510, 5013 and so on.
    c.Execute(QStringLiteral("DELETE FROM Cases WHERE ID IN (SELECT ID FROM Cases WHERE ID % 2503 = 7)"));
    c.Execute(QStringLiteral("DELETE FROM Clients WHERE ID IN (SELECT ID FROM Clients WHERE ID % 1999 = 11)"));
    // Moving the payment to the next client id leaves its case alone, so payment and case now name
    // different clients.
    c.Execute(QStringLiteral("UPDATE [Payments Received] SET [Client ID] = [Client ID] + 1 WHERE ID % 4001 = 3"));
    c.Execute(QStringLiteral("UPDATE [Work Schedules] SET [Client ID] = [Client ID] + 1 WHERE ID % 9001 = 5"));
    // The remainder differs from the line above on the same divisor, so no schedule gets both
    // faults.
    c.Execute(QStringLiteral("UPDATE [Work Schedules] SET [Case ID] = NULL WHERE ID % 9001 = 6"));
    c.CommitTransaction();
}

// One query per pass, indexed by the pass number; rawCheck reads the columns by position, so their
// order matters. The first two end in a 0 or 1 flag for whether a partner row exists. The last two
// use a left join, so a row whose case is gone still arrives, with a null case ID. Sorting on IS
// NOT NULL first puts nulls in front on both engines, which otherwise differ: SQLite sorts them
// first, PostgreSQL last.
const char* const kRaw[4] = {
    "SELECT c.\"ID\", c.\"First Name\", c.\"Last Name\", CASE WHEN EXISTS (SELECT 1 FROM \"Cases\" k WHERE "
    "k.\"People ID\" = c.\"ID\") THEN 1 ELSE 0 END FROM \"Clients\" c ORDER BY c.\"ID\"",
    "SELECT k.\"ID\", k.\"People ID\", k.\"Docket Number\", k.\"File Number\", CASE WHEN EXISTS (SELECT 1 FROM "
    "\"Clients\" c WHERE c.\"ID\" = k.\"People ID\") THEN 1 ELSE 0 END FROM \"Cases\" k ORDER BY k.\"ID\"",
    "SELECT p.\"Case ID\", p.\"Client ID\", k.\"ID\", k.\"People ID\", k.\"File Number\" FROM \"Payments Received\" p "
    "LEFT JOIN \"Cases\" k ON k.\"ID\" = p.\"Case ID\" ORDER BY (p.\"Payment Date\" IS NOT NULL), p.\"Payment Date\", p.\"ID\"",
    "SELECT w.\"Case ID\", w.\"Client ID\", k.\"ID\", k.\"People ID\", k.\"File Number\" FROM \"Work Schedules\" w "
    "LEFT JOIN \"Cases\" k ON k.\"ID\" = w.\"Case ID\" ORDER BY (w.\"Case ID\" IS NOT NULL), w.\"Case ID\", w.\"ID\"",
};

// A null cell becomes the word null, so a schedule without a case reads "Missing Case ID #null".
QByteArray text(const benchposting::RawCell& c) { return c ? *c : QByteArray("null"); }

// The raw engine's passes: the same rows, the same lines (kept in memory).
int rawCheck(benchposting::RawDb& raw, std::array<double, 4>& passMs)
{
    int found = 0;
    QByteArrayList lines;
    for (int pass = 0; pass < 4; ++pass) {
        // The time covers the count, the reading of the rows and the building of the lines.
        passMs[size_t(pass)] = benchsupport::timed([&] {
            // The result is dropped; the query is run only for its cost.
            raw.query("SELECT COUNT(*) FROM "
                      + QByteArray(pass == 0   ? "\"Clients\""
                                   : pass == 1 ? "\"Cases\""
                                   : pass == 2 ? "\"Payments Received\""
                                               : "\"Work Schedules\""));
            for (const auto& r : raw.query(kRaw[pass])) {
                // The tests for passes 2 and 3 depend on their order: a missing case is reported
                // first, because client ids can be compared only when the case was found. The
                // comparison is numeric and skipped if either id is null. A payment of client 12
                // on a case of client 11 gives a discrepancy line; a row without a fault reaches
                // the continue and is not counted.
                if (pass == 0 && r[3] && *r[3] == "0")
                    lines << "In Clients: No Cases for #" + text(r[0]) + " Name: " + r[1].value_or("") + ' ' + r[2].value_or("");
                else if (pass == 1 && r[4] && *r[4] == "0")
                    lines << "In Cases: Client " + text(r[1]) + " not found for Case #" + text(r[0]);
                else if (pass >= 2 && !r[2])
                    lines << "Missing Case ID #" + text(r[0]) + " for Client ID #" + text(r[1]);
                else if (pass >= 2 && r[1] && r[3] && r[1]->toLongLong() != r[3]->toLongLong())
                    lines << "Found a client discrepancy. Client #" + text(r[1]) + " and Case #" + text(r[3]) + " File #"
                                 + r[4].value_or("");
                else
                    continue;
                ++found;
            }
        });
    }
    return found;
}

} // namespace

// For each engine, seeds the faults once, then alternates the program's check and the raw check on
// the same unchanging data, and prints one table row per engine.
int main(int argc, char** argv)
{
    benchsupport::defaultToOffscreen();
    QApplication app(argc, argv);
    benchsupport::RunOptions options;
    // Set before parsing, so that it is only the default and --runs can replace it.
    options.runs = 5;
    if (!benchsupport::parseRunOptions(app.arguments().mid(1), options,
                                       "usage: bench_clienttools [--scale F] [--runs N] [--seed N]\n"))
        return 2;
    QTemporaryDir dataFolder;
    QList<Figure> figures;
    const int failed = benchsupport::forEachEngine("bench_clienttools", QStringLiteral("clienttools"), [&](const auto& d) {
        benchsupport::prepareOffice(d, options.seed, options.scale);
        core::Session& s = core::session();
        s.MainConnectionString = d.connectionString;
        s.setDialect(d.isFile());
        // The path from QTemporaryDir has no trailing slash, so one is added. The folder is
        // deleted when main ends.
        s.DataFolder = dataFolder.path() + u'/';
        {
            // The block closes the seeding connection before the raw engine opens the same
            // database.
            db::Connection c;
            c.Open(d.connectionString);
            seedFaults(c);
        }
        std::unique_ptr<benchposting::RawDb> raw =
            d.isFile() ? benchposting::openRawSqlite(d.file)
                       : benchposting::openRawPostgres(benchsupport::rawServerConninfo(d.connectionString));
        // Done after the seeding, so the statistics describe the changed tables. On PostgreSQL the
        // vacuum also clears the dead rows that the deletes and updates left behind.
        raw->exec(raw->isSqlite() ? "ANALYZE" : "VACUUM ANALYZE");
        Figure f{d.engine};
        std::array<std::vector<double>, 4> passes, rawPasses;
        std::vector<double> whole, rawWhole;
        const QString before = loadAverage();
        // Counts from 0 to options.runs inclusive, so 5 runs make 6 pairs, of which run 0 is
        // thrown away below.
        for (int run = 0; run <= options.runs; ++run) { // the first pair warms up
            std::array<double, 4> at{};
            QElapsedTimer clock;
            int current = 0;
            clienttools::LinkCheckHooks hooks;
            // Passes are numbered from 1 here and stored from 0. Only the start of each pass is
            // noted; its end is worked out from the next start.
            hooks.started = [&](int pass, qint64) {
                current = pass;
                at[size_t(pass - 1)] = double(clock.nsecsElapsed()) / 1e6;
            };
            clienttools::LinkCheckResult result;
            db::Connection c;
            c.Open(d.connectionString);
            // Started after the connection is open, so connecting is not timed; the raw engine's
            // connection is open already as well.
            clock.start();
            result = clienttools::VerifyClientCaseLinks(c, clienttools::DiscrepancyLogPath(), hooks);
            const double total = double(clock.nsecsElapsed()) / 1e6;
            // The faults were seeded beforehand, so an empty result means the timing would be of
            // no use.
            if (!result.logCreated || result.discrepancies == 0)
                throw db::DbError(db::err::Command, QStringLiteral("the check found nothing"));
            std::array<double, 4> rawPass{};
            const double rawTotal = benchsupport::timed([&] { f.findings = rawCheck(*raw, rawPass); });
            // Differing counts would mean the two sides did different work and their times could
            // not be compared. Only the number of lines is checked, not their text.
            if (f.findings != result.discrepancies)
                throw db::DbError(
                    db::err::Command,
                    QStringLiteral("the raw engine found %1 lines, the check %2").arg(f.findings).arg(result.discrepancies));
            // Progress goes to stderr, so stdout carries just the table and can be redirected.
            std::fprintf(stderr, "%s: run %d: %.0f ms, raw %.0f ms, %d lines\n", qPrintable(d.engine), run, total, rawTotal,
                         result.discrepancies);
            if (run == 0)
                continue;
            for (int p = 0; p < 4; ++p) {
                // A pass ends where the next starts, and the last one ends with the whole run.
                // Starts at 2, 40, 95 and 180 ms with a total of 260 give 38, 55, 85 and 80 ms;
                // the 2 ms before the first pass count only in the whole run.
                const double end = p < 3 ? at[size_t(p + 1)] : total;
                passes[size_t(p)].push_back(end - at[size_t(p)]);
                rawPasses[size_t(p)].push_back(rawPass[size_t(p)]);
            }
            whole.push_back(total);
            rawWhole.push_back(rawTotal);
            (void)current;
        }
        for (int p = 0; p < 4; ++p) {
            f.passMs[size_t(p)] = benchsupport::median(passes[size_t(p)]);
            f.rawPassMs[size_t(p)] = benchsupport::median(rawPasses[size_t(p)]);
        }
        f.wholeMs = benchsupport::median(whole);
        f.rawMs = benchsupport::median(rawWhole);
        // Dereferencing the minimum needs at least one kept run, so options.runs must be 1 or
        // more.
        f.wholeMinMs = *std::min_element(whole.begin(), whole.end());
        f.rawMinMs = *std::min_element(rawWhole.begin(), rawWhole.end());
        // The first value was read before the warm-up pair, the second after the last run, to show
        // whether the machine was busy with other work.
        f.load = before + QStringLiteral(" / ") + loadAverage();
        figures << f;
    });
    if (failed)
        return failed;
    std::printf("\nbench_clienttools, %s, %s, scale %g, %d runs\n\n",
                qPrintable(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))),
                qPrintable(QSysInfo::prettyProductName()), options.scale, options.runs);
    std::printf(
        "| engine | findings | clients | cases | payments | work schedules | whole run (min / median) | raw engine (min / "
        "median) | ratio of medians | load (1 min, before / after) |\n"
        "|---|---:|---:|---:|---:|---:|---:|---:|---:|---|\n");
    for (const Figure& f : figures) {
        std::printf("| %s | %d |", qPrintable(f.engine), f.findings);
        // The last number is the check's median over the raw one: 120 ms against 80 prints 1.50. A
        // raw median of zero prints 0.00 rather than dividing by it.
        for (int p = 0; p < 4; ++p)
            std::printf(" %.0f ms (raw %.0f, %.2f) |", f.passMs[size_t(p)], f.rawPassMs[size_t(p)],
                        f.rawPassMs[size_t(p)] > 0 ? f.passMs[size_t(p)] / f.rawPassMs[size_t(p)] : 0.0);
        std::printf(" %.0f / %.0f ms | %.0f / %.0f ms | %.2f | %s |\n", f.wholeMinMs, f.wholeMs, f.rawMinMs, f.rawMs,
                    f.rawMs > 0 ? f.wholeMs / f.rawMs : 0.0, qPrintable(f.load));
    }
    return 0;
}
