// bench_queueprocessor: the queue processor's run over 20 queued agencies in
// an office of the large size (100,000 clients at scale 1) on SQLite and,
// with CORVANE_BENCH_PG set to a server's conninfo, PostgreSQL; the activity
// log's one-second pause is left out. Per agency (its rebuild, the queue
// row's delete, the log row) against the raw engine deleting and inserting
// the same Blacklist rows.
//   bench_queueprocessor [--scale F] [--runs N] [--agencies N] [--seed N]
#include "RawRebuild.h"

#include "core/Session.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Create.h"
#include "queueprocessor/QueuedRebuilds.h"
#include "schema/Schema.h"
#include "support/BenchMain.h"
#include "support/ServerConnection.h"
#include "support/Timing.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSysInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The same user ID goes into the users database, the session and the rebuild request, so the three
// have to agree.
constexpr int kRequester = 7;

// One row of the table for one engine. The per-agency times are medians over all agencies of all
// timed runs, and runMs is the median of whole runs.
struct Figure {
    QString engine;
    double perAgencyMs = 0;
    double rawPerAgencyMs = 0;
    double runMs = 0;
    // The number really queued, which is below --agencies when the office has too few.
    int agencies = 0;
    qint64 rows = 0; // automatic rows of the queued agencies
};

// A users database with the requester and this workstation.
QString makeUsersDatabase(const QString& folder)
{
    const QString file = folder + QStringLiteral("/CV_USERS.MDB");
    // The engines share one data folder, so the file from the engine before must go before a new
    // one is created.
    QFile::remove(file);
    db::CreateDatabaseFile(file);
    const QString cs = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;").arg(file);
    db::Connection c;
    c.Open(cs);
    // The tables are built from the program's own schema definitions at the current version, so
    // they follow it when it changes.
    for (const char* t : {"Application User List", "Application Workstation List", "Activity Log"})
        c.CreateTable(schema::tableAt(*schema::findTable(schema::Database::Users, QString::fromLatin1(t)), schema::Current));
    c.Execute(QStringLiteral("INSERT INTO [Application User List] (ID, [User Name], Administrator) VALUES (?, 'ADMIN', 1)"),
              {db::Value(kRequester)});
    c.Execute(QStringLiteral("INSERT INTO [Application Workstation List] ([Workstation Name], Active) VALUES ('WS1', 1)"));
    return cs;
}

// The first `count` agencies with an exclusion, active; agencies are given a
// drug exclusion when too few have one.
std::vector<int> queuedAgencies(db::Connection& c, int count)
{
    const QString any = QStringLiteral("(No_Drug_Offenders = TRUE OR No_Sex_Offenders = TRUE OR No_Theft_Offenders = TRUE "
                                       "OR No_Violent_Offenders = TRUE)");
    // Run again after the top-up below, so the result is always read from the table in ID order.
    const auto pick = [&] {
        std::vector<int> ids;
        for (const auto& r : c.Query(QStringLiteral("SELECT TOP %1 ID FROM Agencies WHERE Inactive = FALSE AND %2 ORDER BY ID")
                                         .arg(count)
                                         .arg(any))
                                 .rows)
            ids.push_back(r[0].toInt());
        return ids;
    };
    std::vector<int> ids = pick();
    if (int(ids.size()) < count) {
        // Tops up only what is missing: with 20 wanted and 14 found, six agencies without an
        // exclusion get one and are made active. Agencies that already have an exclusion but are
        // inactive stay as they are.
        c.Execute(QStringLiteral("UPDATE Agencies SET No_Drug_Offenders = TRUE, Inactive = FALSE WHERE ID IN (SELECT TOP %1 "
                                 "ID FROM Agencies WHERE NOT %2 ORDER BY ID)")
                      .arg(count - int(ids.size()))
                      .arg(any));
        ids = pick();
    }
    return ids;
}

// Queues the agencies oldest first and schedules the rebuild.
void queueAndSchedule(db::Connection& c, const std::vector<int>& agencies)
{
    // A fixed start and one-minute steps give each row its own creation time in list order: the
    // first at 9:00, the twentieth at 9:19.
    QDateTime created(QDate(2026, 3, 1), QTime(9, 0));
    for (int id : agencies) {
        c.Execute(QStringLiteral("INSERT INTO Disqualifications_Queue (Table_Name, Table_ID, Created_By, Creation_Date) "
                                 "VALUES ('Agencies', ?, 'ADMIN', ?)"),
                  {db::Value(id), db::Value(created)});
        created = created.addSecs(60);
    }
    // The rebuild is set for the present moment, so it is already due by the clock that run()
    // passes on.
    c.Execute(QStringLiteral("UPDATE [Parameters] SET Next_Rebuild_Requested_By = ?, Next_Disqualifications_Rebuild = ? "
                             "WHERE ID = 1"),
              {db::Value(kRequester), db::Value(QDateTime::currentDateTime())});
}

// One run of the queue; the time of each row (from the queue's size to its count).
std::vector<double> run()
{
    std::vector<double> perRow;
    QElapsedTimer t;
    queueprocessor::QueueDisplay display;
    // The timer starts when the queue's size is reported and again after each count. The first
    // time therefore covers the first row alone, without the work before the size is known, and
    // each later one runs from the count before it.
    display.queueSize = [&](const QString&) { t.start(); };
    display.processCount = [&](const QString&) {
        perRow.push_back(double(t.nsecsElapsed()) / 1e6);
        t.start();
    };
    // Real time for the current moment, but a wait that returns at once, so pauses don't enter the
    // measurement.
    const queueprocessor::QueueClock clock{[] { return QDateTime::currentDateTime(); }, [](int) {}};
    const auto r = queueprocessor::RunQueuedRebuilds(display, clock);
    // A failed or partial run throws, so its times never reach the medians.
    if (r.failed || r.processed != r.queued)
        throw db::DbError(db::err::Command, QStringLiteral("the run left rows in the queue"));
    return perRow;
}

} // namespace

int main(int argc, char** argv)
{
    benchsupport::defaultToOffscreen();
    QApplication app(argc, argv);
    double scale = 1.0;
    int runs = 3;
    int agencyCount = 20;
    quint64 seed = 1;
    const QStringList args = app.arguments().mid(1);
    // Reads name and value pairs and passes over unknown names. An odd number of arguments is
    // caught by the check below, as is a scale, run count or agency count that isn't a number,
    // since it converts to 0.
    for (int i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == u"--scale")
            scale = args[i + 1].toDouble();
        else if (args[i] == u"--runs")
            runs = args[i + 1].toInt();
        else if (args[i] == u"--agencies")
            agencyCount = args[i + 1].toInt();
        else if (args[i] == u"--seed")
            seed = args[i + 1].toULongLong();
    }
    if (scale <= 0 || runs <= 0 || agencyCount <= 0 || args.size() % 2) {
        std::fprintf(stderr, "usage: bench_queueprocessor [--scale F] [--runs N] [--agencies N] [--seed N]\n");
        return 2;
    }
    QTemporaryDir dataFolder;
    QList<Figure> figures;
    const int failed = benchsupport::forEachEngine("bench_queueprocessor", QStringLiteral("queue"), [&](const auto& d) {
        benchsupport::prepareOffice(d, seed, scale);
        platform::clock().setSpeedFactor(0); // the activity log's second (the context is new for each engine)
        // run() hands over only the display and the clock, so the session must hold the databases,
        // user and workstation before the first call.
        core::Session& s = core::session();
        s.MainConnectionString = d.connectionString;
        s.MainDatabaseFile = d.file;
        s.setDialect(d.isFile());
        s.DataFolder = dataFolder.path() + u'/';
        s.UsersConnectionString = makeUsersDatabase(dataFolder.path());
        s.CurrentUserID = kRequester;
        s.CurrentWorkstationID = 1;
        // Left empty for a file database, which the raw target gets by its file name instead.
        const QByteArray conninfo = d.isFile() ? QByteArray() : benchsupport::rawServerConninfo(d.connectionString);
        db::Connection c;
        c.Open(d.connectionString);
        const std::vector<int> agencies = queuedAgencies(c, agencyCount);
        // Refreshes the server's planner statistics after the data was loaded and the agencies
        // perhaps changed, before anything is timed.
        if (!d.isFile())
            c.Execute(QStringLiteral("ANALYZE"));
        std::fprintf(stderr, "%s: %zu agencies queued; a first run fills their rows...\n", qPrintable(d.engine),
                     agencies.size());
        // This untimed run leaves the agencies' automatic rows in place, so the first timed run
        // also has old rows to delete, like those after it.
        queueAndSchedule(c, agencies);
        run();
        benchdisq::RawTarget raw(d.file, conninfo);
        Figure f{d.engine};
        f.agencies = int(agencies.size());
        std::vector<double> ours, theirs, whole;
        for (int i = 0; i < runs; ++i) {
            std::fprintf(stderr, "%s: run %d\n", qPrintable(d.engine), i + 1);
            // Each run works the queue off, so it is filled again here, outside the timed part.
            queueAndSchedule(c, agencies);
            std::vector<double> perRow;
            whole.push_back(benchsupport::timed([&] { perRow = run(); }));
            // The rows of all runs are pooled: three runs of 20 agencies give a median over 60
            // times.
            ours.insert(ours.end(), perRow.begin(), perRow.end());
            // The raw side follows on the same agencies, so it deletes and inserts rows for the
            // list the layer has just rebuilt.
            for (int id : agencies)
                theirs.push_back(benchsupport::timed([&] { benchdisq::rawAgencyRebuild(raw, id); }));
        }
        f.perAgencyMs = benchsupport::median(ours);
        f.rawPerAgencyMs = benchsupport::median(theirs);
        f.runMs = benchsupport::median(whole);
        QStringList ids;
        for (int id : agencies)
            ids << QString::number(id);
        // Counts only the automatic rows of the queued agencies, leaving out those entered by
        // hand, to show how much data a rebuild handles.
        f.rows = c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM Blacklist WHERE Manually_Entered = FALSE AND Agency_ID "
                                             "IN (%1)")
                                  .arg(ids.join(u',')))
                     .toLong();
        figures << f;
    });
    // A failure in any engine ends the program with its code before a table is printed.
    if (failed)
        return failed;
    std::printf("\nbench_queueprocessor, %s, %s, scale %g, %d runs\n\n",
                qPrintable(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))),
                qPrintable(QSysInfo::prettyProductName()), scale, runs);
    std::printf("| engine | agencies | per agency (median) | raw engine | ratio | whole run (median) | automatic rows |\n"
                "|---|---:|---:|---:|---:|---:|---:|\n");
    // The ratio compares the two per-agency medians, and prints 0.00 when the raw median is 0.
    for (const Figure& f : figures)
        std::printf("| %s | %d | %.1f ms | %.1f ms | %.2f | %.1f ms | %lld |\n", qPrintable(f.engine), f.agencies,
                    f.perAgencyMs,
                    f.rawPerAgencyMs, f.rawPerAgencyMs > 0 ? f.perAgencyMs / f.rawPerAgencyMs : 0.0, f.runMs,
                    static_cast<long long>(f.rows));
    return 0;
}
