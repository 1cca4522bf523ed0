// bench_clientsearch: searches of the client list in an office of the
// large size (100,000 clients at scale 1), on SQLite and, with
// CORVANE_BENCH_PG set to a server's conninfo, PostgreSQL.
//   bench_clientsearch [--scale F] [--runs N] [--seed N] [--plans]
#include "ClientSearchBench.h"

#include "generator/Generator.h"
#include "platform/base/AppContext.h"
#include "platform/db/Connection.h"
#include "platform/db/Create.h"
#include "platform/db/Error.h"

#include <QApplication>
#include <QDateTime>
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
    QString cs = QStringLiteral("Provider=SQLOLEDB.1;Data Source=%1%2;Initial Catalog=corvane_bench_cs_%3;")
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
    benchcs::Options options;
    const QStringList args = app.arguments().mid(1);
    bool usage = false;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == u"--plans")
            options.plans = true;
        else if (i + 1 < args.size() && args[i] == u"--scale")
            options.scale = args[++i].toDouble();
        else if (i + 1 < args.size() && args[i] == u"--runs")
            options.runs = args[++i].toInt();
        else if (i + 1 < args.size() && args[i] == u"--seed")
            options.seed = args[++i].toULongLong();
        else
            usage = true;
    }
    if (usage || options.scale <= 0 || options.runs <= 0) {
        std::fprintf(stderr, "usage: bench_clientsearch [--scale F] [--runs N] [--seed N] [--plans]\n");
        return 2;
    }

    QList<benchcs::Figure> figures;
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
        figures << benchcs::runClientSearchBench(QStringLiteral("SQLite"), benchgen::sqliteConnectionString(file), true, options);
        platform::AppContext::instance().reset();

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
            {
                db::Connection c;
                c.Open(serverCs);
                c.Execute(QStringLiteral("ANALYZE"));
            }
            figures << benchcs::runClientSearchBench(QStringLiteral("PostgreSQL"), serverCs, false, options);
        }
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "bench_clientsearch: %s (error %08X)\n", e.what(), unsigned(e.number()));
        return 1;
    }
    platform::AppContext::instance().reset();
    if (!serverCs.isEmpty()) {
        try {
            db::DropServerDatabase(serverCs);
        } catch (...) {
        }
    }

    std::printf("\nbench_clientsearch, %s, %s, scale %g, %d searches per case\n\n",
                qPrintable(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))),
                qPrintable(QSysInfo::prettyProductName()), options.scale, options.runs);
    std::printf("| engine | search | median | p90 | clients found | rows read |\n|---|---|---:|---:|---:|---:|\n");
    for (const auto& f : figures)
        std::printf("| %s | %s | %.1f ms | %.1f ms | %ld | %ld |\n", qPrintable(f.engine), qPrintable(f.search), f.medianMs,
                    f.p90Ms, f.found, f.rowsRead);
    return 0;
}
