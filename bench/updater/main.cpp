// bench_updater: the updater's file work on a large-office CV.MDB (the
// generator's cached file at the scale given): the run's backup ("Copy of
// CV.mdb" under its progress window), the compaction and the rebuild of the
// file into a fresh one, each against raw sqlite3 doing the same copy (the
// online backup API in one step; VACUUM INTO for the other two). Medians
// of the runs, in milliseconds.
//   bench_updater [--scale F] [--runs N] [--seed N]
#include "core/Session.h"
#include "generator/Generator.h"
#include "platform/base/AppContext.h"
#include "platform/base/Clock.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/MsgBoxScript.h"
#include "support/BenchMain.h"
#include "support/Timing.h"
#include "updater/Backup.h"
#include "updater/Compaction.h"
#include "updater/FormatConversion.h"
#include "updater/RunContext.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>

#include <sqlite3.h>

#include <cstdio>

namespace {

void check(int rc, sqlite3* db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE) {
        std::fprintf(stderr, "sqlite3: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

void rawBackup(const QString& source, const QString& target)
{
    QFile::remove(target);
    sqlite3 *src = nullptr, *dst = nullptr;
    check(sqlite3_open_v2(QFile::encodeName(source).constData(), &src, SQLITE_OPEN_READONLY, nullptr), src);
    check(sqlite3_open(QFile::encodeName(target).constData(), &dst), dst);
    sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
    check(sqlite3_backup_step(b, -1), dst);
    sqlite3_backup_finish(b);
    sqlite3_close(dst);
    sqlite3_close(src);
}

void rawVacuumInto(const QString& source, const QString& target)
{
    QFile::remove(target);
    sqlite3* src = nullptr;
    check(sqlite3_open_v2(QFile::encodeName(source).constData(), &src, SQLITE_OPEN_READONLY, nullptr), src);
    // sorting in memory, as the layer's connections do
    check(sqlite3_exec(src, "PRAGMA temp_store = MEMORY", nullptr, nullptr, nullptr), src);
    const QByteArray sql = "VACUUM INTO '" + QFile::encodeName(target) + "'";
    check(sqlite3_exec(src, sql.constData(), nullptr, nullptr, nullptr), src);
    sqlite3_close(src);
}

void copyFile(const QString& from, const QString& to)
{
    QFile::remove(to);
    QFile::copy(from, to);
}

} // namespace

int main(int argc, char** argv)
{
    benchsupport::defaultToOffscreen();
    QApplication app(argc, argv);
    benchsupport::RunOptions options;
    options.runs = 5;
    if (!benchsupport::parseRunOptions(QCoreApplication::arguments().mid(1), options,
                                       "bench_updater [--scale F] [--runs N] [--seed N]"))
        return 2;
    ui::setProgramTitle(QStringLiteral("CVUpdate"));
    platform::clock().setSpeedFactor(0);
    auto& boxes = platform::AppContext::instance().get<ui::MsgBoxScript>();
    boxes.activate([](const QString&) {}); // "Compacting complete." answered as it comes, checked below

    benchgen::GenerateOptions gen;
    gen.seed = options.seed;
    gen.scale = options.scale;
    gen.progress = [](const QString& table, qint64 done, qint64 total) {
        std::fprintf(stderr, "\r%s %lld/%lld   ", qPrintable(table), done, total);
    };
    const QString office = benchgen::CachedOfficeFile(gen);
    std::fprintf(stderr, "\n");
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    const QString main = folder + QStringLiteral("CV.MDB");
    core::Session& s = core::session();
    s.DataFolder = folder;
    s.MainDatabaseFile = main;
    s.MainConnectionString = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;").arg(main);
    s.setDialect(true);

    std::vector<double> backup, rawCopy, compact, rawCompact, convert, rawConvert;
    for (int run = 0; run < options.runs; ++run) {
        copyFile(office, main);
        QFile::remove(folder + QStringLiteral("Copy of CV.mdb")); // a copy there asks before it is replaced
        {
            updater::RunContext ctx;
            backup.push_back(benchsupport::timed([&] { updater::BackupMainDatabase(ctx); }));
            rawCopy.push_back(benchsupport::timed([&] { rawBackup(main, folder + QStringLiteral("raw-copy.mdb")); }));
            compact.push_back(benchsupport::timed([&] { updater::CompactDAODatabase(ctx, main, QStringLiteral("CV")); }));
            rawCompact.push_back(benchsupport::timed([&] { rawVacuumInto(main, folder + QStringLiteral("raw-vacuum.mdb")); }));
            QFile::remove(folder + QStringLiteral("Old_CV.mdb"));
            convert.push_back(benchsupport::timed([&] { updater::ConvertDatabaseFormat(ctx, QStringLiteral("CV"), folder); }));
            rawConvert.push_back(benchsupport::timed([&] { rawVacuumInto(main, folder + QStringLiteral("raw-rebuild.mdb")); }));
        }
        std::fprintf(stderr, "run %d of %d\n", run + 1, options.runs);
    }
    // a figure of an operation that gave up (in use, no space) would mean nothing
    for (const ui::ShownBox& box : boxes.shown())
        if (box.prompt != QLatin1String("Compacting complete.")) {
            std::fprintf(stderr, "bench_updater: unexpected box: %s\n", qPrintable(box.prompt));
            return 1;
        }
    const double mb = double(QFileInfo(office).size()) / (1024.0 * 1024.0);
    std::printf("bench_updater: office at scale %.2f, CV.MDB %.1f MB, %d runs, %s, %d CPUs\n", options.scale, mb, options.runs,
                qPrintable(QSysInfo::prettyProductName()), QThread::idealThreadCount());
    std::printf("%-12s %12s %12s %8s\n", "operation", "median ms", "raw ms", "ratio");
    const auto line = [](const char* what, const std::vector<double>& ours, const std::vector<double>& raw) {
        const double a = benchsupport::median(ours), b = benchsupport::median(raw);
        std::printf("%-12s %12.1f %12.1f %8.2f\n", what, a, b, b > 0 ? a / b : 0.0);
    };
    line("backup", backup, rawCopy);
    line("compaction", compact, rawCompact);
    line("conversion", convert, rawConvert);
    platform::AppContext::instance().reset();
    return 0;
}
