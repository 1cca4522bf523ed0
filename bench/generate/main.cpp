// corvane_generate <connection string> [--seed N] [--scale F]
// Fills the database with a large office (100,000 clients, 250,000 cases,
// 1,000 agencies, 1,000,000 work schedules, 500,000 fee payments at scale 1).
// A missing SQLite file or server database is created first.
#include "platform/base/Process.h"
#include "generator/Generator.h"
#include "generator/Office.h"

#include "platform/db/ConnectionString.h"
#include "platform/db/Create.h"
#include "platform/db/Error.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>

namespace {

// Returns the exit code, so that main can leave with it directly; 2 tells a wrong call from a
// failed run, which gives 1.
int usage()
{
    std::fprintf(stderr, "usage: corvane_generate <connection string> [--seed N] [--scale F]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    platform::prepareProcess();
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QString connectionString;
    benchgen::GenerateOptions options;
    // Options and the connection string may come in any order. An option that comes last without
    // its value fails the first two tests and, as it starts with dashes, the third, so it ends in
    // the usage text; so does a second connection string.
    for (int i = 0; i < args.size(); ++i) {
        bool ok = true;
        if (args[i] == QLatin1String("--seed") && i + 1 < args.size())
            options.seed = args[++i].toULongLong(&ok);
        else if (args[i] == QLatin1String("--scale") && i + 1 < args.size())
            options.scale = args[++i].toDouble(&ok);
        else if (connectionString.isEmpty() && !args[i].startsWith(QLatin1String("--")))
            connectionString = args[i];
        else
            return usage();
        // Catches a value that is no number, through ok, and a scale of 0 or less.
        if (!ok || options.scale <= 0)
            return usage();
    }
    if (connectionString.isEmpty())
        return usage();

    QString lastTable;
    // The carriage return rewrites the same console line for each report; the line is ended only
    // when a table is complete, so each table keeps one line.
    options.progress = [&](const QString& table, qint64 done, qint64 total) {
        std::fprintf(stderr, "\r%-20s %9lld / %lld", qPrintable(table), static_cast<long long>(done), static_cast<long long>(total));
        if (done == total)
            std::fprintf(stderr, "\n");
    };
    try {
        const db::ConnectionInfo info = db::ConnectionInfo::parse(connectionString);
        // Only a missing database is created; an existing one is filled as it stands.
        if (info.engine == db::Engine::Sqlite && !QFileInfo::exists(info.file))
            db::CreateDatabaseFile(info.file);
        else if (info.engine == db::Engine::Postgres && !db::ServerDatabaseExists(connectionString))
            db::CreateServerDatabase(connectionString);
        // Started after the creation, so the printed time covers the filling alone.
        QElapsedTimer timer;
        timer.start();
        benchgen::GenerateOffice(connectionString, options);
        // The printed total is worked out from the scale and not counted in the database.
        const benchgen::OfficeSize size = benchgen::OfficeSize::scaled(options.scale);
        std::printf("%lld rows in %.1f s\n", static_cast<long long>(size.total()), double(timer.elapsed()) / 1000.0);
    } catch (const db::DbError& e) {
        // The leading line break steps off a progress line that may be unfinished.
        std::fprintf(stderr, "\ncorvane_generate: %s (error %08X)\n", e.what(), unsigned(e.number()));
        return 1;
    }
    return 0;
}
