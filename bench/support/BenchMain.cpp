#include "support/BenchMain.h"

#include "support/RawQueries.h"
#include "support/ServerConnection.h"

#include "generator/Generator.h"
#include "platform/base/AppContext.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/Create.h"
#include "platform/db/Error.h"
#include "platform/db/Pool.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <QThread>

#include <cstdio>
#include <stdexcept>

namespace benchsupport {

namespace {

void printProgress(const QString& table, qint64 done, qint64 total)
{
    std::fprintf(stderr, "\r  %s %lld/%lld      ", qPrintable(table), done, total);
    if (done == total)
        std::fprintf(stderr, "\n");
}

// The server's autovacuum takes up the fresh rows of a set-up; a set-up
// statement that meets it waits for it (no lock or statement time-out)
// instead of failing when the layer's lock time-out runs out.
class ServerSetUp {
public:
    explicit ServerSetUp(const QString& connectionString) : raw_(rawServerConninfo(connectionString))
    {
        run("SET lock_timeout = 0");
        run("SET statement_timeout = 0");
    }

    // Waits until no autovacuum worker is at this database.
    void waitForAutovacuum()
    {
        const QByteArray busy = "SELECT 1 FROM pg_stat_activity WHERE datname = current_database() AND backend_type = "
                                "'autovacuum worker'";
        while (run(busy) > 0)
            QThread::msleep(200);
    }

    // Keeps autovacuum off the tables until settle(): a worker starting
    // after the wait would hold a table that building its indexes needs.
    void holdAutovacuum()
    {
        waitForAutovacuum();
        autovacuumOnTables("SET (autovacuum_enabled = false)");
        waitForAutovacuum();
    }

    // Vacuums and analyzes every table, so that autovacuum finds nothing
    // to do while the benchmark runs, and writes out what the set-up left
    // in the server's buffers, so that no measured step pays for it.
    void settle()
    {
        waitForAutovacuum();
        autovacuumOnTables("RESET (autovacuum_enabled)");
        run("VACUUM ANALYZE");
        run("CHECKPOINT");
    }

private:
    void autovacuumOnTables(const QByteArray& change)
    {
        run("DO $$ DECLARE t record; BEGIN FOR t IN SELECT format('%I.%I', schemaname, tablename) AS n FROM pg_tables "
            "WHERE schemaname NOT IN ('pg_catalog', 'information_schema') LOOP EXECUTE 'ALTER TABLE ' || t.n || ' "
            + change + "'; END LOOP; END $$");
    }

    long run(const QByteArray& sql)
    {
        try {
            return raw_.run({sql, {}});
        } catch (const std::runtime_error& e) {
            throw db::DbError(db::err::Command, QString::fromUtf8(e.what()).trimmed());
        }
    }

    RawLibpq raw_;
};

// The server's own database of an office, generated once and settled: each
// run's database is made as a copy of it.
QString serverOffice(const benchgen::GenerateOptions& options)
{
    const QString pg = qEnvironmentVariable("CORVANE_BENCH_PG");
    const QString name = QStringLiteral("corvane_office_") + benchgen::OfficeKey(options).replace(u'.', u'_').replace(u'-', u'_');
    const QString office = serverConnectionString(pg, name);
    if (db::ServerDatabaseExists(office))
        return name;
    // made under a name of its own, renamed once whole: a database of the
    // office's name is always a complete one
    const QString making = name + QStringLiteral("_making_") + QString::number(QCoreApplication::applicationPid());
    const QString makingCs = serverConnectionString(pg, making);
    if (db::ServerDatabaseExists(makingCs))
        db::DropServerDatabase(makingCs);
    db::CreateServerDatabase(makingCs);
    benchgen::GenerateOptions gen = options;
    gen.beforeIndexes = [&] { ServerSetUp(makingCs).holdAutovacuum(); };
    benchgen::GenerateOffice(makingCs, gen);
    ServerSetUp(makingCs).settle();
    db::detail::pool().flush(db::detail::databaseKey(db::ConnectionInfo::parse(makingCs)));
    RawLibpq admin(pg.toUtf8() + " dbname=postgres");
    try {
        admin.run({"ALTER DATABASE \"" + making.toUtf8() + "\" RENAME TO \"" + name.toUtf8() + '"', {}});
    } catch (const std::runtime_error&) {
        // another run made it meanwhile
        db::DropServerDatabase(makingCs);
    }
    return name;
}

// The run's database made anew as a copy of the office's (its rows, indexes
// and statistics as the generation settled them), written out before the
// benchmark starts.
void copyServerOffice(const QString& connectionString, const benchgen::GenerateOptions& options)
{
    const QString office = serverOffice(options);
    const QString name = QRegularExpression(QStringLiteral("Initial Catalog=([^;]+)")).match(connectionString).captured(1);
    db::DropServerDatabase(connectionString);
    RawLibpq admin(qgetenv("CORVANE_BENCH_PG") + " dbname=postgres");
    admin.run({"CREATE DATABASE \"" + name.toUtf8() + "\" TEMPLATE \"" + office.toUtf8() + "\" STRATEGY FILE_COPY", {}});
    admin.run({"CHECKPOINT", {}});
}

} // namespace

bool parseRunOptions(const QStringList& args, RunOptions& options, const char* usage)
{
    for (int i = 0; i < args.size(); ++i) {
        bool ok = i + 1 < args.size();
        if (ok && args[i] == u"--scale")
            options.scale = args[++i].toDouble(&ok);
        else if (ok && args[i] == u"--runs")
            options.runs = args[++i].toInt(&ok);
        else if (ok && args[i] == u"--seed")
            options.seed = args[++i].toULongLong(&ok);
        else
            ok = false;
        if (!ok || options.scale <= 0 || options.runs <= 0) {
            std::fprintf(stderr, "usage: %s\n", usage);
            return false;
        }
    }
    return true;
}

void defaultToOffscreen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

int forEachEngine(const char* program, const QString& tag, const std::function<void(const EngineDatabase&)>& each)
{
    int result = 0;
    QString serverCs;
    try {
        const QString only = qEnvironmentVariable("CORVANE_BENCH_ENGINE");
        const auto runs = [&](QStringView engine) { return only.isEmpty() || only.compare(engine, Qt::CaseInsensitive) == 0; };
        if (runs(u"SQLite")) {
            QTemporaryDir dir;
            const QString file = dir.filePath(QStringLiteral("CV.MDB"));
            each({QStringLiteral("SQLite"), benchgen::sqliteConnectionString(file), file});
            platform::AppContext::instance().reset();
        }

        const QString pg = qEnvironmentVariable("CORVANE_BENCH_PG");
        if (!runs(u"PostgreSQL")) {
            // the other engine alone
        } else if (pg.isEmpty()) {
            std::fprintf(stderr, "note: CORVANE_BENCH_PG is not set; PostgreSQL is skipped\n");
        } else {
            serverCs = serverConnectionString(
                pg, QStringLiteral("corvane_bench_%1_%2").arg(tag).arg(QCoreApplication::applicationPid()));
            if (db::ServerDatabaseExists(serverCs))
                db::DropServerDatabase(serverCs);
            db::CreateServerDatabase(serverCs);
            each({QStringLiteral("PostgreSQL"), serverCs, QString()});
        }
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s: %s (error %08X)\n", program, e.what(), unsigned(e.number()));
        result = 1;
    }
    platform::AppContext::instance().reset();
    if (!serverCs.isEmpty()) {
        try {
            db::DropServerDatabase(serverCs);
        } catch (...) {
        }
    }
    return result;
}

void prepareOffice(const EngineDatabase& database, quint64 seed, double scale)
{
    benchgen::GenerateOptions gen;
    gen.seed = seed;
    gen.scale = scale;
    gen.progress = printProgress;
    std::fprintf(stderr, "%s office (scale %g)...\n", qPrintable(database.engine), gen.scale);
    if (database.isFile()) {
        QFile::copy(benchgen::CachedOfficeFile(gen), database.file);
        QFile(database.file).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    } else {
        copyServerOffice(database.connectionString, gen);
    }
}

void settleServer(const EngineDatabase& database)
{
    if (!database.isFile())
        ServerSetUp(database.connectionString).settle();
}

} // namespace benchsupport
