// bench_waitinglist: the cost of the main window's five-second refresh of the
// reception waiting list (50 entries in a database of the large-office size),
// on SQLite and, with CORVANE_BENCH_PG set to a server's conninfo, PostgreSQL.
//   bench_waitinglist [--scale F] [--refreshes N] [--seed N]
#include "WaitingListBench.h"

#include "generator/Generator.h"
#include "platform/base/AppContext.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/Create.h"
#include "platform/db/Error.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

QString conninfoField(const QString& conninfo, const QString& key)
{
    const auto m = QRegularExpression(QStringLiteral("(?:^|\\s)") + key + QStringLiteral("=(\\S+)")).match(conninfo);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString serverDatabase(const QString& conninfo)
{
    const QString host = conninfoField(conninfo, QStringLiteral("host"));
    const QString port = conninfoField(conninfo, QStringLiteral("port"));
    const QString user = conninfoField(conninfo, QStringLiteral("user"));
    QString cs = QStringLiteral("Provider=SQLOLEDB.1;Data Source=%1%2;Initial Catalog=corvane_bench_wl_%3;")
                     .arg(host, port.isEmpty() ? QString() : u':' + port)
                     .arg(QCoreApplication::applicationPid());
    cs += user.isEmpty() ? QStringLiteral("Integrated Security=SSPI;") : QStringLiteral("UID=%1;").arg(user);
    return cs;
}

void progress(const QString& table, qint64 done, qint64 total)
{
    std::fprintf(stderr, "\r  %s %lld/%lld      ", qPrintable(table), done, total);
    if (done == total)
        std::fprintf(stderr, "\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchwl::Options options;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == u"--scale")
            options.scale = args[i + 1].toDouble();
        else if (args[i] == u"--refreshes")
            options.refreshes = args[i + 1].toInt();
        else if (args[i] == u"--seed")
            options.seed = args[i + 1].toULongLong();
    }
    if (args.size() % 2 || options.scale <= 0 || options.refreshes <= 0) {
        std::fprintf(stderr, "usage: bench_waitinglist [--scale F] [--refreshes N] [--seed N]\n");
        return 2;
    }

    QList<benchwl::Figure> figures;
    benchgen::GenerateOptions gen;
    gen.seed = options.seed;
    gen.scale = options.scale;
    gen.progress = progress;
    QString serverCs;
    try {
        // SQLite: a copy of the cached office file
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("CV.MDB"));
        std::fprintf(stderr, "SQLite office (scale %g)...\n", options.scale);
        QFile::copy(benchgen::CachedOfficeFile(gen), file);
        QFile(file).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        figures << benchwl::runWaitingListBench(QStringLiteral("SQLite"), benchgen::sqliteConnectionString(file), true,
                                                options);

        const QString pg = qEnvironmentVariable("CORVANE_BENCH_PG");
        if (pg.isEmpty()) {
            std::fprintf(stderr, "note: CORVANE_BENCH_PG is not set; PostgreSQL is skipped\n");
        } else {
            serverCs = serverDatabase(pg);
            if (db::ServerDatabaseExists(serverCs))
                db::DropServerDatabase(serverCs);
            db::CreateServerDatabase(serverCs);
            std::fprintf(stderr, "PostgreSQL office (scale %g)...\n", options.scale);
            benchgen::GenerateOffice(serverCs, gen);
            figures << benchwl::runWaitingListBench(QStringLiteral("PostgreSQL"), serverCs, false, options);
        }
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "bench_waitinglist: %s (error %08X)\n", e.what(), unsigned(e.number()));
        return 1;
    }
    platform::AppContext::instance().reset();
    if (!serverCs.isEmpty()) {
        try {
            db::DropServerDatabase(serverCs);
        } catch (...) {
        }
    }

    std::printf("\nbench_waitinglist, %s, %s, scale %g, %d entries, %d refreshes per case\n\n",
                qPrintable(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))),
                qPrintable(QSysInfo::prettyProductName()), options.scale, options.entries, options.refreshes);
    std::printf("| engine | case | median | p90 |\n|---|---|---|---|\n");
    for (const auto& f : figures)
        std::printf("| %s | %s | %.0f us | %.0f us |\n", qPrintable(f.engine), qPrintable(f.measure), f.medianUs,
                    f.p90Us);
    return 0;
}
