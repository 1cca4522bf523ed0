// bench_posting: transaction posting on the large office, through the data
// layer and on the raw engine doing the same row work (same chunks and
// transactions), on SQLite and, with CORVANE_BENCH_PG set, PostgreSQL.
//   bench_posting [--scale F] [--runs N] [--seed N] [--only CASE[,CASE...]] [--sessions fresh|kept]
// Cases: payments (every fee payment unposted first), schedules (every
// completed schedule unposted first), restitution, run (clean-up, clearing
// and posting of all three kinds), day (the clean-up and the posting of a
// day's 338 items), cleanup (the clean-up alone).
// The runs take sessions made after the office's schema work (fresh), as an
// office's day does; "kept" leaves them the generator's sessions, which
// prepared texts before it built the indexes (the old pairing).
#include "RawPosting.h"

#include "support/BenchMain.h"
#include "support/RoundTrips.h"
#include "support/Timing.h"

#include "posting/CleanUp.h"
#include "posting/Clearing.h"
#include "posting/PaymentPosting.h"
#include "posting/PostingErrors.h"
#include "posting/RestitutionPosting.h"
#include "posting/SchedulePosting.h"
#include "core/Session.h"
#include "platform/base/AppContext.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/LayerSettings.h"
#include "platform/db/ParallelPlans.h"
#include "platform/db/Pool.h"
#include "platform/ui/MsgBoxScript.h"

#include <QApplication>
#include <QDateTime>
#include <QSysInfo>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int StartYear = 2015, EndYear = 2024;

struct Options {
    double scale = 1.0;
    int runs = 3;
    quint64 seed = 1;
    QStringList only; // case name prefixes; empty: every case
    bool keptSessions = false;
};

struct Figure {
    QString engine;
    QString measure;
    qint64 items = 0;
    double layerMs = 0;
    double rawMs = 0;
    quint64 roundTrips = 0; // the layer's, median of the runs (a server only)
};

// The engine's own statements for the untimed set-up between runs.
void prepare(benchposting::RawDb& raw, std::initializer_list<const char*> statements)
{
    raw.exec("BEGIN");
    for (const char* s : statements)
        raw.run(s);
    raw.exec("COMMIT");
    raw.exec(raw.isSqlite() ? "ANALYZE" : "VACUUM ANALYZE");
}

const char* const kUnstampPayments = "UPDATE \"Payments Received\" SET \"When Posted\" = NULL, \"Posted By\" = NULL";
const char* const kUnstampRestitution = "UPDATE \"Restitution Received\" SET \"When Posted\" = NULL, \"Posted By\" = NULL";
const char* const kUnstampSchedules = "UPDATE \"Work Schedules\" SET \"When Posted\" = NULL, \"Posted By\" = NULL";

// A day's work: everything posted but the newest 150 fee payments, 38
// restitution payments and 150 completed schedules (the schedules not yet
// completed stay unposted, as in an office).
const char* const kStampPayments = "UPDATE \"Payments Received\" SET \"When Posted\" = '2024-12-30 17:00:00', \"Posted By\" = "
                                   "'BENCH' WHERE \"When Posted\" IS NULL";
const char* const kStampRestitution =
    "UPDATE \"Restitution Received\" SET \"When Posted\" = '2024-12-30 17:00:00', \"Posted By\" "
    "= 'BENCH' WHERE \"When Posted\" IS NULL";
const char* const kStampSchedules = "UPDATE \"Work Schedules\" SET \"When Posted\" = '2024-12-30 17:00:00', \"Posted By\" = "
                                    "'BENCH' WHERE \"When Posted\" IS NULL "
                                    "AND \"Completed\" = 1";
const char* const kDayOfPayments =
    "UPDATE \"Payments Received\" SET \"When Posted\" = NULL, \"Posted By\" = NULL WHERE \"ID\" IN "
    "(SELECT \"ID\" FROM \"Payments Received\" ORDER BY \"ID\" DESC LIMIT 150)";
const char* const kDayOfRestitution = "UPDATE \"Restitution Received\" SET \"When Posted\" = NULL, \"Posted By\" = NULL WHERE "
                                      "\"ID\" IN (SELECT \"ID\" FROM \"Restitution Received\" ORDER BY \"ID\" DESC LIMIT 38)";
const char* const kDayOfSchedules =
    "UPDATE \"Work Schedules\" SET \"When Posted\" = NULL, \"Posted By\" = NULL WHERE \"ID\" IN "
    "(SELECT \"ID\" FROM \"Work Schedules\" WHERE \"Completed\" = 1 ORDER BY \"ID\" DESC LIMIT 150)";

// The balances of the day's cases as the payment windows keep them (the
// generated office's are random): the day's posting finds them right.
const char* const kDayFeeBalances =
    "UPDATE \"Cases\" SET \"Fee Balance Due\" = \"Total Fee\" - COALESCE((SELECT SUM(\"Payments Received\".\"Payment Amount\") "
    "FROM \"Payments Received\" WHERE \"Payments Received\".\"Case ID\" = \"Cases\".\"ID\"), 0) WHERE \"ID\" IN "
    "(SELECT \"Case ID\" FROM \"Payments Received\" WHERE \"When Posted\" IS NULL)";
const char* const kDayRestitutionBalances =
    "UPDATE \"Cases\" SET \"Restitution Balance Due\" = \"Total Restitution\" - COALESCE((SELECT "
    "SUM(\"Restitution Received\".\"Amount Received\") FROM \"Restitution Received\" WHERE \"Restitution Received\".\"Case ID\" "
    "= \"Cases\".\"ID\"), 0) WHERE \"ID\" IN (SELECT \"Case ID\" FROM \"Restitution Received\" WHERE \"When Posted\" IS NULL)";

class Bench {
public:
    Bench(const benchsupport::EngineDatabase& database, const Options& options) : database_(database), options_(options)
    {
        core::session().MainConnectionString = database.connectionString;
        core::session().setDialect(database.isFile());
        core::session().CurrentUserName = QStringLiteral("BENCH");
        // the program has read the database's catalog at its logon, before
        // any posting: not timed (3 round trips on PostgreSQL)
        db::Connection c;
        c.Open(database.connectionString, database.isFile());
        const double ms = benchsupport::timed([&] { c.catalog(); });
        std::fprintf(stderr, "  %s catalog read at logon (not timed): %.0f ms\n", qPrintable(database.engine), ms);
    }

    std::unique_ptr<benchposting::RawDb> raw() const
    {
        if (database_.isFile())
            return benchposting::openRawSqlite(database_.file);
        const QString conninfo = qEnvironmentVariable("CORVANE_BENCH_PG") + QStringLiteral(" dbname=")
                                 + db::ConnectionInfo::parse(database_.connectionString).database;
        return benchposting::openRawPostgres(conninfo.toUtf8());
    }

    // Times `layer` and `rawWork` alternately, each after `setUp`.
    void measure(const QString& name, const std::function<void(benchposting::RawDb&)>& setUp,
                 const std::function<qint64(posting::PostingContext&)>& layer,
                 const std::function<qint64(benchposting::RawDb&)>& rawWork, QList<Figure>& out)
    {
        if (!options_.only.isEmpty()
            && std::none_of(options_.only.begin(), options_.only.end(), [&](const QString& p) { return name.startsWith(p); }))
            return;
        std::vector<double> layerMs, rawMs;
        benchsupport::TripCount trips{database_.engine, name, {}, {}, 0};
        qint64 items = 0;
        for (int run = 0; run < options_.runs; ++run) {
            {
                auto r = raw();
                setUp(*r);
            }
            {
                db::Connection c;
                c.Open(database_.connectionString, database_.isFile());
                c.SetBatchMode(true);
                db::SetParallelPlans(c, false); // as the program's posting connection
                long errors = 0;
                posting::PostingErrors sink(posting::LogDestination::Screen, errors, nullptr);
                posting::PostingContext context{c, QStringLiteral("BENCH"), {StartYear, EndYear}, sink, {}};
                // every run is a step of bench/callgrind-steps.sh: the first one's extra shows
                layerMs.push_back(benchsupport::timedStep(database_.engine, name, "corvane", run + 1,
                                                          [&] { trips.count([&] { items = layer(context); }); }));
            }
            {
                auto r = raw();
                setUp(*r);
                qint64 rawItems = 0;
                rawMs.push_back(
                    benchsupport::timedStep(database_.engine, name, "raw", run + 1, [&] { rawItems = rawWork(*r); }));
                if (rawItems != items)
                    std::fprintf(stderr, "  %s: the raw side did %lld items, the layer %lld\n", qPrintable(name), rawItems, items);
            }
            std::fprintf(stderr, "  %s %s run %d: layer %.0f ms (%llu round trips), raw %.0f ms\n", qPrintable(database_.engine),
                         qPrintable(name), run + 1, layerMs.back(), static_cast<unsigned long long>(trips.roundTrips.back()),
                         rawMs.back());
        }
        out << Figure{database_.engine, name, items, benchsupport::median(layerMs), benchsupport::median(rawMs),
                      database_.isFile() ? 0 : benchsupport::medianCount(trips.roundTrips)};
    }

private:
    const benchsupport::EngineDatabase& database_;
    const Options& options_;
};

QByteArray user() { return QByteArrayLiteral("BENCH"); }

void runAll(const benchsupport::EngineDatabase& database, const Options& options, QList<Figure>& figures)
{
    using benchposting::RawDb;
    using posting::PostingContext;
    Bench b(database, options);
    b.measure(
        QStringLiteral("payments: every fee payment"),
        [](RawDb& r) { prepare(r, {kUnstampPayments, "DELETE FROM \"Daily Receipts\""}); },
        [](PostingContext& c) { return qint64(posting::ProcessPayments(c).posted); },
        [](RawDb& r) { return benchposting::rawProcessPayments(r, StartYear, EndYear, user()).posted; }, figures);
    b.measure(
        QStringLiteral("schedules: every completed schedule"),
        [](RawDb& r) { prepare(r, {kUnstampSchedules, "DELETE FROM \"Agency Hours Summary\""}); },
        [](PostingContext& c) { return qint64(posting::ProcessWorkSchedules(c).posted); },
        [](RawDb& r) { return benchposting::rawProcessWorkSchedules(r, StartYear, EndYear, user()).posted; }, figures);
    b.measure(
        QStringLiteral("restitution: every restitution payment"), [](RawDb& r) { prepare(r, {kUnstampRestitution}); },
        [](PostingContext& c) { return qint64(posting::ProcessRestitution(c).posted); },
        [](RawDb& r) { return benchposting::rawProcessRestitution(r, StartYear, EndYear, user()).posted; }, figures);
    b.measure(
        QStringLiteral("run: clean-up, clear and post all three kinds"), [](RawDb& r) { prepare(r, {}); },
        [](PostingContext& c) {
            posting::CleanUpBeforePosting(c.connection, {});
            posting::ClearPaymentPosting(c);
            posting::ClearRestitutionPosting(c);
            posting::ClearWorkSchedulePosting(c);
            return qint64(posting::ProcessPayments(c).posted + posting::ProcessRestitution(c).posted
                          + posting::ProcessWorkSchedules(c).posted);
        },
        [](RawDb& r) {
            benchposting::rawCleanUp(r);
            benchposting::rawClearPayments(r);
            benchposting::rawClearRestitution(r);
            benchposting::rawClearWorkSchedules(r);
            return benchposting::rawProcessPayments(r, StartYear, EndYear, user()).posted
                   + benchposting::rawProcessRestitution(r, StartYear, EndYear, user()).posted
                   + benchposting::rawProcessWorkSchedules(r, StartYear, EndYear, user()).posted;
        },
        figures);
    b.measure(
        QStringLiteral("day: clean-up and a day's 338 items"),
        [](RawDb& r) {
            prepare(r, {kStampPayments, kStampRestitution, kStampSchedules, kDayOfPayments, kDayOfRestitution, kDayOfSchedules,
                        kDayFeeBalances, kDayRestitutionBalances});
        },
        [](PostingContext& c) {
            posting::CleanUpBeforePosting(c.connection, {});
            return qint64(posting::ProcessPayments(c).posted + posting::ProcessRestitution(c).posted
                          + posting::ProcessWorkSchedules(c).posted);
        },
        [](RawDb& r) {
            benchposting::rawCleanUp(r);
            return benchposting::rawProcessPayments(r, StartYear, EndYear, user()).posted
                   + benchposting::rawProcessRestitution(r, StartYear, EndYear, user()).posted
                   + benchposting::rawProcessWorkSchedules(r, StartYear, EndYear, user()).posted;
        },
        figures);
    b.measure(
        QStringLiteral("cleanup: the clean-up over every case"), [](RawDb& r) { prepare(r, {}); },
        [](PostingContext& c) {
            posting::CleanUpBeforePosting(c.connection, {});
            return qint64(0);
        },
        [](RawDb& r) {
            benchposting::rawCleanUp(r);
            return qint64(0);
        },
        figures);
}

} // namespace

int main(int argc, char** argv)
{
    benchsupport::defaultToOffscreen();
    QApplication app(argc, argv);
    Options options;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == u"--scale")
            options.scale = args[i + 1].toDouble();
        else if (args[i] == u"--runs")
            options.runs = args[i + 1].toInt();
        else if (args[i] == u"--seed")
            options.seed = args[i + 1].toULongLong();
        else if (args[i] == u"--only")
            options.only = args[i + 1].split(u',', Qt::SkipEmptyParts);
        else if (args[i] == u"--sessions" && (args[i + 1] == u"fresh" || args[i + 1] == u"kept"))
            options.keptSessions = args[i + 1] == u"kept";
        else
            options.runs = 0;
    }
    if (args.size() % 2 || options.scale <= 0 || options.runs <= 0) {
        std::fprintf(stderr, "usage: bench_posting [--scale F] [--runs N] [--seed N] [--only CASE[,CASE...]] "
                             "[--sessions fresh|kept]\n");
        return 2;
    }

    QList<Figure> figures;
    const int failed = benchsupport::forEachEngine("bench_posting", QStringLiteral("post"), [&](const auto& database) {
        benchsupport::prepareOffice(database, options.seed, options.scale);
        // an office's posting meets no session that prepared texts before its
        // schema changed: the generator's ones go
        if (!options.keptSessions)
            db::detail::pool().flush(db::detail::databaseKey(db::ConnectionInfo::parse(database.connectionString)));
        // set for each engine (the application context starts afresh for each), after the office is made
        if (qEnvironmentVariableIsSet("CORVANE_BENCH_LIST_STATEMENTS"))
            db::layerCounters().statementRun = [](const db::ConnectionInfo&, const QString& sql, const db::Params&) {
                // the round trips so far: each statement's exchanges show between two lines
                std::fprintf(stderr, "statement (%llu): %s\n", static_cast<unsigned long long>(db::layerCounters().roundTrips),
                             qPrintable(sql));
            };
        // the error entries of a run (there are none in the office) are answered at once
        platform::AppContext::instance().get<ui::MsgBoxScript>().activate();
        runAll(database, options, figures);
    });
    if (failed)
        return failed;

    std::printf("\nbench_posting, %s, %s, scale %g, median of %d runs, %s sessions\n\n",
                qPrintable(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))),
                qPrintable(QSysInfo::prettyProductName()), options.scale, options.runs, options.keptSessions ? "kept" : "fresh");
    std::printf("| engine | case | items posted | layer | raw | layer / raw | layer per item | round trips |\n"
                "|---|---|---:|---:|---:|---:|---:|---:|\n");
    for (const Figure& f : figures)
        std::printf("| %s | %s | %lld | %.2f s | %.2f s | %.2f | %s | %s |\n", qPrintable(f.engine), qPrintable(f.measure),
                    f.items, f.layerMs / 1000, f.rawMs / 1000, f.rawMs > 0 ? f.layerMs / f.rawMs : 0.0,
                    f.items ? qPrintable(QStringLiteral("%1 µs").arg(f.layerMs * 1000 / double(f.items), 0, 'f', 1)) : "",
                    f.roundTrips ? qPrintable(QString::number(f.roundTrips)) : "-");
    return 0;
}
