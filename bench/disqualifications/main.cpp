// bench_disqualifications: the disqualification rebuilds in an office of the
// large size (100,000 clients, 250,000 cases, 1,000 agencies at scale 1) on
// SQLite and, with CORVANE_BENCH_PG set to a server's conninfo, PostgreSQL:
// the full rebuild with and without the purge, one agency's rebuild with all
// four exclusions, and the client rule as a case save runs it; each against
// the raw engine doing the same row work.
//   bench_disqualifications [--scale F] [--runs N] [--clients N] [--seed N] [--only CASE[,CASE...]]
// The cases: "purge" and "nopurge" (the full rebuilds), "agency", "client".
#include "RawRebuild.h"

#include "core/DatabaseStructure.h"
#include "core/Session.h"
#include "disqualifications/AgencyRule.h"
#include "disqualifications/ClientRule.h"
#include "disqualifications/FullRebuild.h"
#include "platform/base/AppContext.h"
#include "platform/db/Connection.h"
#include "platform/db/Pool.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/MsgBoxScript.h"
#include "schema/Schema.h"
#include "support/BenchMain.h"
#include "support/ServerConnection.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// One row of the printed table. The first three fields are filled when a case starts and the rest
// stay 0 until its runs are done, so the agency and client cases show 0 for both compaction times.
struct Figure {
    QString engine;
    QString what;
    QString start; // the rows the runs started from
    double medianMs = 0;
    double rawMedianMs = 0;
    // For the full rebuild the longest transaction it reports over its runs; for the agency and
    // client cases the longest whole call, as timed from outside.
    double longestTransactionMs = 0;
    qint64 rows = 0; // automatic rows after it
    double compactMs = 0; // SQLite: the full rebuild's three compactions (median)
    double rawCompactMs = 0; // the raw side's
};

// Takes a copy, so the caller's list keeps its order. An even count averages the middle two: 4, 1,
// 3, 2 sort to 1, 2, 3, 4 and give 2.5. An empty list gives 0, which the client case needs when it
// finds no clients.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Wall-clock time of one call in milliseconds, with fractions: 1,500,000 ns give 1.5. An exception
// from the call passes through and no time is returned.
template <class F>
double timed(F&& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

// Counts over a connection of its own, so it sees only what the rebuilds have committed.
qint64 automaticRows(const QString& cs)
{
    db::Connection c;
    c.Open(cs);
    return c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM Blacklist WHERE Manually_Entered = ?"), {db::Value(false)})
        .toLong();
}

// Runs the full rebuild with the questions answered: Yes, and the purge
// answer. Its compactions on SQLite are timed into compactMs.
disqualifications::FullRebuildResult fullRebuild(bool purge, double* compactMs = nullptr)
{
    // The rebuild asks its questions while it runs, so both answers have to be queued before it is
    // called. A box outside the script is only printed here; the outcome check below is what stops
    // the benchmark.
    auto& script = platform::AppContext::instance().get<ui::MsgBoxScript>();
    script.activate([](const QString& failure) { std::fprintf(stderr, "unexpected box: %s\n", qPrintable(failure)); });
    script.expectAnswer(ui::vbYes, QStringLiteral("This option will take a while"));
    script.expectAnswer(purge ? ui::vbYes : ui::vbNo, QStringLiteral("Do you want to delete"));
    disqualifications::FullRebuildOptions o;
    o.transactionTargetMs = disqualifications::kTransactionTargetMs; // as the menu runs it
    // Called by the rebuild itself, possibly several times, hence the sum: calls of 200, 300 and
    // 100 ms add 600. Without a compactMs the file is compacted all the same and the time dropped.
    // The file comes from the session, which must already point to this database.
    o.compact = [compactMs] {
        const double ms = timed([] { core::CompactJetDatabase(core::session().MainDatabaseFile, QStringLiteral("CV"), false); });
        if (compactMs)
            *compactMs += ms;
    };
    const auto r = disqualifications::RunFullRebuild(o, {});
    // Done before the outcome is checked, so that the throw below does not leave the script in
    // force.
    script.deactivate();
    // The time of a rebuild that stopped early would measure only part of the work, so it ends the
    // benchmark instead of entering a median.
    if (r.outcome != disqualifications::FullRebuildOutcome::Finished)
        throw db::DbError(db::err::Command, QStringLiteral("the full rebuild did not finish"));
    return r;
}

// The rows of a starting state, put back before every timed run so that both
// sides, and every order of the cases, find the same rows laid out the same
// way (what a rebuild finds depends on what wrote it last). SQLite keeps a copy
// of the file; the server a copy of the table, written back in ID order (the
// order it was written in) and vacuumed.
void saveState(const benchsupport::EngineDatabase& d, const QByteArray& conninfo, const QString& to)
{
    db::detail::pool().flush(db::detail::databaseKey(db::ConnectionInfo::parse(d.connectionString)));
    if (!d.isFile()) {
        const QByteArray table = to.toUtf8();
        // The name goes into the SQL unquoted, so it must be a plain lower-case identifier.
        // Dropping first replaces a copy left by an earlier run. CREATE TABLE AS takes no indexes
        // or constraints along, which is enough for a table that is only read back whole.
        benchdisq::RawTarget(QString(), conninfo)
            .run({"DROP TABLE IF EXISTS " + table, "CREATE TABLE " + table + " AS SELECT * FROM \"Blacklist\""});
        return;
    }
    // QFile::copy does not overwrite, so an earlier copy has to go first.
    QFile::remove(to);
    if (!QFile::copy(d.file, to))
        throw db::DbError(db::err::Command, QStringLiteral("cannot copy %1 to %2").arg(d.file, to));
}

// The reverse of saveState, with the same name it was given. The database itself is overwritten,
// so no connection of the caller's may be open on a SQLite file here: it could go on using the
// removed file.
void restoreState(const benchsupport::EngineDatabase& d, const QByteArray& conninfo, const QString& from)
{
    db::detail::pool().flush(db::detail::databaseKey(db::ConnectionInfo::parse(d.connectionString)));
    if (!d.isFile()) {
        // Both statements share a transaction, so a failed insert leaves the old rows in place.
        // SELECT * fits because the copy was made with the table's own column order.
        benchdisq::RawTarget(QString(), conninfo)
            .run({"TRUNCATE \"Blacklist\"",
                  "INSERT INTO \"Blacklist\" SELECT * FROM " + from.toUtf8() + " ORDER BY \"ID\""});
        // After the transaction has ended, as PostgreSQL refuses to vacuum inside one.
        benchsupport::settleServer(d);
        return;
    }
    // SQLite would take a journal left beside the file for one of the restored copy and roll its
    // old pages back into it.
    QFile::remove(d.file + QStringLiteral("-journal"));
    QFile::remove(d.file);
    if (!QFile::copy(from, d.file))
        throw db::DbError(db::err::Command, QStringLiteral("cannot copy %1 to %2").arg(from, d.file));
}

// A file or table that is already gone is no error on either engine.
void dropState(const benchsupport::EngineDatabase& d, const QByteArray& conninfo, const QString& saved)
{
    if (d.isFile())
        QFile::remove(saved);
    else
        benchdisq::RawTarget(QString(), conninfo).run({"DROP TABLE IF EXISTS " + saved.toUtf8()});
}

} // namespace

// Each engine in turn gets its office, a first rebuild and its starting states, then the chosen
// cases add their figures to one shared list. The table is printed only after the last engine, and
// not at all when forEachEngine reports a failure.
int main(int argc, char** argv)
{
    // Has to precede QApplication, which picks its platform plugin while it is constructed.
    benchsupport::defaultToOffscreen();
    QApplication app(argc, argv);
    double scale = 1.0;
    int runs = 3;
    int sampleClients = 200;
    quint64 seed = 1;
    QStringList only{QStringLiteral("purge"), QStringLiteral("nopurge"), QStringLiteral("agency"), QStringLiteral("client")};
    const QStringList args = app.arguments().mid(1);
    // Options come in pairs of name and value, so the loop steps by two. A pair with an unknown
    // name is passed over without a message.
    for (int i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == u"--scale")
            scale = args[i + 1].toDouble();
        else if (args[i] == u"--runs")
            runs = args[i + 1].toInt();
        else if (args[i] == u"--clients")
            sampleClients = args[i + 1].toInt();
        else if (args[i] == u"--seed")
            seed = args[i + 1].toULongLong();
        else if (args[i] == u"--only")
            only = args[i + 1].split(u',', Qt::SkipEmptyParts);
    }
    // Qt's conversions give 0 for text that is no number, so "--scale abc" ends here as well as
    // "--scale 0". An odd number of arguments means an option without its value.
    if (scale <= 0 || runs <= 0 || args.size() % 2) {
        std::fprintf(stderr, "usage: bench_disqualifications [--scale F] [--runs N] [--clients N] [--seed N] "
                             "[--only purge,nopurge,agency,client]\n");
        return 2;
    }
    QTemporaryDir dataFolder;
    QList<Figure> figures;
    qint64 blacklistRows = 0;
    const int failed = benchsupport::forEachEngine("bench_disqualifications", QStringLiteral("disq"), [&](const auto& d) {
        benchsupport::prepareOffice(d, seed, scale);
        // The rebuilds are handed no connection, so the session must point to this engine's
        // database before the first of them runs.
        core::Session& s = core::session();
        s.MainConnectionString = d.connectionString;
        s.MainDatabaseFile = d.file;
        s.setDialect(d.isFile());
        s.CurrentUserID = 7;
        s.DataFolder = dataFolder.path() + u'/';
        // Empty for SQLite, where the raw side opens the file instead.
        const QByteArray conninfo = d.isFile() ? QByteArray() : benchsupport::rawServerConninfo(d.connectionString);
        // agency 1 excludes all four kinds of offender
        {
            db::Connection c;
            c.Open(d.connectionString);
            // the indexes of the program's own that the cached office file may
            // predate, as the structure check makes them
            schema::CreateMissingOwnIndexes(c, schema::Database::Main);
            // The generator gives an agency each exclusion in only 1 to 1.5 percent of cases and
            // makes some agencies inactive. The agency case rebuilds ID 1, so its flags are set
            // here rather than left to the draw.
            c.Execute(QStringLiteral("UPDATE Agencies SET No_Drug_Offenders = ?, No_Sex_Offenders = ?, No_Theft_Offenders "
                                     "= ?, No_Violent_Offenders = ?, Inactive = ? WHERE ID = 1"),
                      {db::Value(true), db::Value(true), db::Value(true), db::Value(true), db::Value(false)});
            if (!d.isFile())
                c.Execute(QStringLiteral("ANALYZE"));
        }
        std::fprintf(stderr, "%s: first full rebuild...\n", qPrintable(d.engine));
        // Not timed. It fills the table that the starting states are saved from and that the
        // client case picks its clients from.
        fullRebuild(true);
        // Overwritten by each engine, so the printed heading carries the count of the last one.
        blacklistRows = automaticRows(d.connectionString);
        // Analysed a second time because the rebuild has just filled the table, and PostgreSQL
        // plans by the statistics gathered last.
        if (!d.isFile()) {
            db::Connection c;
            c.Open(d.connectionString);
            c.Execute(QStringLiteral("ANALYZE"));
        }
        // the starting states: the rows as the program's own full rebuild
        // writes them (client by client) and as one set-based insert writes them
        struct Start {
            QString name;
            QString saved; // the file or table
        };
        QList<Start> starts;
        // Only the full rebuilds are measured from two states, so the copies and the extra raw
        // rebuild are spared when neither is chosen.
        if (only.contains(QStringLiteral("purge")) || only.contains(QStringLiteral("nopurge"))) {
            starts << Start{QStringLiteral("program's rows"),
                            d.isFile() ? d.file + QStringLiteral(".own") : QStringLiteral("bench_rows_own")};
            // Must come before the raw rebuild below, which purges these rows and writes its own
            // in their place.
            saveState(d, conninfo, starts.back().saved);
            std::fprintf(stderr, "%s: the raw engine's full rebuild for the second starting state...\n", qPrintable(d.engine));
            benchdisq::rawFullRebuild(d.file, conninfo, true, nullptr);
            starts << Start{QStringLiteral("set insert's rows"),
                            d.isFile() ? d.file + QStringLiteral(".set") : QStringLiteral("bench_rows_set")};
            saveState(d, conninfo, starts.back().saved);
        } else {
            // The empty name marks a state without a copy: restore then does nothing, and there is
            // nothing to drop at the end.
            starts << Start{QStringLiteral("as the set-up left them"), QString()};
        }
        const auto restore = [&](const Start& start) {
            if (!start.saved.isEmpty())
                restoreState(d, conninfo, start.saved);
        };
        // With both cases, two states and the default three runs, each side is timed 2 x 2 x 3 =
        // 12 times per engine.
        for (bool purge : {true, false}) {
            if (!only.contains(purge ? QStringLiteral("purge") : QStringLiteral("nopurge")))
                continue;
            for (const Start& start : starts) {
                Figure f{d.engine, purge ? QStringLiteral("full rebuild with purge") : QStringLiteral("full rebuild, no purge"),
                         start.name};
                std::vector<double> ours, theirs, compactions, rawCompactions;
                for (int i = 0; i < runs; ++i) {
                    std::fprintf(stderr, "%s: %s, %s, run %d\n", qPrintable(d.engine), qPrintable(f.what),
                                 qPrintable(start.name), i + 1);
                    disqualifications::FullRebuildResult r;
                    // Starts at 0 for every run, as the rebuild only adds to it.
                    double compactMs = 0;
                    // Outside the timing, and repeated before the raw side; without that the raw
                    // side would start from rows the program has just written.
                    restore(start);
                    // The compactions are inside this time; compactMs tells which part of it they
                    // took.
                    ours.push_back(timed([&] { r = fullRebuild(purge, &compactMs); }));
                    compactions.push_back(compactMs);
                    f.longestTransactionMs = std::max(f.longestTransactionMs, double(r.longestTransactionMs));
                    double rawCompactMs = 0;
                    restore(start);
                    theirs.push_back(timed([&] { benchdisq::rawFullRebuild(d.file, conninfo, purge, &rawCompactMs); }));
                    rawCompactions.push_back(rawCompactMs);
                }
                // Each median is taken on its own, so the compaction time shown may come from
                // another run than the total beside it.
                f.medianMs = median(ours);
                f.rawMedianMs = median(theirs);
                f.compactMs = median(compactions);
                f.rawCompactMs = median(rawCompactions);
                // Counted once after the last run, where the raw side was the last to write.
                f.rows = automaticRows(d.connectionString);
                figures << f;
            }
        }
        // The later cases should start from the program's own rows and not from what the last raw
        // rebuild left, so the first state is put back before the copies are dropped.
        if (!starts.front().saved.isEmpty()) {
            restore(starts.front());
            for (const Start& start : starts)
                dropState(d, conninfo, start.saved);
        }
        // Opened only after the last restore, since restoring replaces the SQLite file under any
        // open connection. The agency and client cases share it, so connecting is not part of
        // their times.
        benchdisq::RawTarget raw(d.file, conninfo);
        if (only.contains(QStringLiteral("agency"))) {
            Figure f{d.engine, QStringLiteral("one agency, all four exclusions"), starts.front().name};
            std::vector<double> ours, theirs;
            const disqualifications::OffenceFlags all{true, true, true, true};
            // Three times the runs, so nine by default. Nothing is restored in between: the two
            // sides alternate, each finding the rows the other has just written.
            for (int i = 0; i < runs * 3; ++i) {
                disqualifications::RuleResult r;
                ours.push_back(timed([&] { r = disqualifications::RebuildAgencyDisqualifications(1, all, all, true); }));
                // Checked outside the timing; a failed rebuild ends the benchmark with the rule's
                // own error number and text.
                if (!r)
                    throw db::DbError(r.errorNumber, r.description);
                theirs.push_back(timed([&] { benchdisq::rawAgencyRebuild(raw, 1); }));
                f.rows = r.added;
            }
            f.medianMs = median(ours);
            f.rawMedianMs = median(theirs);
            // Reading the maximum needs at least one time, which the check for runs above 0
            // guarantees.
            f.longestTransactionMs = *std::max_element(ours.begin(), ours.end());
            figures << f;
        }
        if (only.contains(QStringLiteral("client"))) {
            Figure f{d.engine, QStringLiteral("client rule after a case save (per client)"), starts.front().name};
            std::vector<int> ids;
            {
                db::Connection c;
                c.Open(d.connectionString);
                // The clients with the lowest IDs that have a row in the table, so the sample is
                // the same for the same data; with too few of them it is smaller. Neither engine
                // knows TOP, so the statement depends on the connection to translate it.
                for (const auto& r : c.Query(QStringLiteral("SELECT TOP %1 Client_ID FROM Blacklist GROUP BY Client_ID "
                                                            "ORDER BY Client_ID")
                                                 .arg(sampleClients))
                                         .rows)
                    ids.push_back(r[0].toInt());
            }
            std::vector<double> ours, theirs;
            disqualifications::ClientRebuildOptions o;
            o.showProgress = true;
            // Each client is rebuilt once per side, so the median runs over clients and --runs has
            // no effect here. The IDs were read in full beforehand, as these rebuilds change the
            // table they come from.
            for (int id : ids) {
                disqualifications::RuleResult r;
                ours.push_back(timed([&] { r = disqualifications::RebuildClientDisqualifications(id, o); }));
                if (!r)
                    throw db::DbError(r.errorNumber, r.description);
                theirs.push_back(timed([&] { benchdisq::rawClientRebuild(raw, id); }));
                // A sum over all the sampled clients, where the agency case keeps the last run's
                // number.
                f.rows += r.added;
            }
            f.medianMs = median(ours);
            f.rawMedianMs = median(theirs);
            // Unlike the agency case this list can be empty, and then there is no maximum to read.
            f.longestTransactionMs = ours.empty() ? 0 : *std::max_element(ours.begin(), ours.end());
            figures << f;
        }
    });
    if (failed)
        return failed;
    std::printf("\nbench_disqualifications, %s, %s, scale %g, %d runs, %lld automatic rows\n\n",
                qPrintable(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))),
                qPrintable(QSysInfo::prettyProductName()), scale, runs, static_cast<long long>(blacklistRows));
    std::printf("| engine | rebuild | starting from | median | of which compactions | raw engine | of which compactions | "
                "ratio | longest transaction | rows |\n"
                "|---|---|---|---:|---:|---:|---:|---:|---:|---:|\n");
    // The ratio is the program's median over the raw one: 300 ms against 200 ms prints 1.50, so
    // above 1 the program is slower. A raw median of 0 prints 0.00 instead of dividing by it.
    for (const Figure& f : figures)
        std::printf("| %s | %s | %s | %.1f ms | %.1f ms | %.1f ms | %.1f ms | %.2f | %.1f ms | %lld |\n", qPrintable(f.engine),
                    qPrintable(f.what), qPrintable(f.start.isEmpty() ? QStringLiteral("-") : f.start), f.medianMs, f.compactMs, f.rawMedianMs, f.rawCompactMs,
                    f.rawMedianMs > 0 ? f.medianMs / f.rawMedianMs : 0.0, f.longestTransactionMs, static_cast<long long>(f.rows));
    return 0;
}
