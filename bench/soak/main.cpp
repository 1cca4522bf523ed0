// The soak: many processes editing the same ten rows at once for minutes,
// through the data layer and through detail windows' edit sessions, on each
// engine. Prints edits per second, the share of refusals and every fault it
// finds (a cancelled value kept, a successful edit lost or stored twice, a
// lock row or claim left, "Unable to re-read" for a row that exists, a
// damaged file).
//   bench_soak [--workers N] [--edits N] [--modes layer,window]
//   bench_soak --worker CS MODE N EDITS SEED OUTFILE LOCKFOLDER   (one process)
#include "SoakWork.h"
#include "generator/Generator.h"
#include "support/BenchMain.h"

#include "core/Session.h"
#include "platform/base/AppContext.h"
#include "platform/db/Connection.h"
#include "platform/db/Create.h"
#include "platform/db/LayerSettings.h"
#include "platform/ui/MsgBoxScript.h"
#include "schema/Schema.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// prepare inserts this many rows, the workers edit ids 1 to kRows and soakOnce tries a claim on
// each, so all three rely on a new table numbering its rows from 1.
constexpr int kRows = 10;

// Runs one child process. The seven arguments are read by position, in the order soakOnce passes
// them after --worker, and all must be present.
int worker(const QStringList& a)
{
    core::Session& s = core::session();
    s.MainConnectionString = a[0];
    s.setDialect(a[0].contains(QLatin1String("Jet.OLEDB")));
    // Each process gets names of its own (worker 3 is SOAK3, WS3 and HOST-3), so that processes on
    // one machine look like separate users at separate workstations.
    s.CurrentUserName = QStringLiteral("SOAK%1").arg(a[2]);
    s.CurrentWorkstationName = QStringLiteral("WS%1").arg(a[2]);
    db::layerSettings().computerName = QStringLiteral("HOST-%1").arg(a[2]);
    platform::AppContext::instance().get<ui::MsgBoxScript>().activate();
    soak::StressRun run;
    run.window = a[1] == QLatin1String("window");
    run.worker = a[2].toInt();
    run.edits = a[3].toInt();
    run.seed = a[4].toUInt();
    run.outcomes = a[5];
    run.lockFolder = a[6];
    run.firstId = 1;
    run.lastId = kRows;
    return soak::runStress(run) ? 0 : 1;
}

// Each outcome line adds one to edits and one to exactly one of ok, cancelled, refused, rereads or
// otherProblems. The second row of counts comes from comparing tokens with the stored Notes, and
// staleLocks, claimsLeft and integrity from the database after the run.
struct Figures {
    int edits = 0, ok = 0, cancelled = 0, refused = 0;
    int lost = 0, twice = 0, cancelledKept = 0, unknown = 0;
    int rereads = 0, otherProblems = 0, staleLocks = 0, claimsLeft = 0;
    QString integrity = QStringLiteral("ok");
    double seconds = 0;
};

// Expects neither table to exist yet: a file engine gets a new file here, while main drops a
// server's tables beforehand.
void prepare(const benchsupport::EngineDatabase& d)
{
    if (d.isFile())
        db::CreateDatabaseFile(d.file);
    db::Connection c;
    c.Open(d.connectionString);
    for (const char* t : {"Client Types", "CV_Lock_Queue"})
        c.CreateTable(schema::tableAt(*schema::findTable(schema::Database::Main, QString::fromUtf8(t)), schema::Current));
    std::vector<db::Params> rows;
    // Codes run from B (i = 1) to K (i = 10). Notes start without a token, so whatever is found
    // there later was written by the run.
    for (int i = 1; i <= kRows; ++i)
        rows.push_back({QString(QChar(u'A' + i)), QStringLiteral("Type %1").arg(i), QString()});
    c.ExecuteBatch(QStringLiteral("INSERT INTO [Client Types] (Code, Description, Notes) VALUES (?, ?, ?)"), rows);
}

// Starts the workers together, waits for them all, then compares the outcome each token was logged
// with against how often it stands in Notes. The checks need every worker gone: only then is a
// lock row or claim that remains a leftover.
Figures soakOnce(const benchsupport::EngineDatabase& d, const QString& mode, int workers, int edits)
{
    QTemporaryDir dir;
    const QString lockFolder = dir.filePath(QStringLiteral("held"));
    QDir().mkpath(lockFolder);
    std::vector<std::unique_ptr<QProcess>> procs;
    QStringList files;
    QElapsedTimer clock;
    clock.start();
    for (int w = 0; w < workers; ++w) {
        files << dir.filePath(QStringLiteral("outcomes-%1.txt").arg(w));
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The program starts itself again as a worker. Seeds 7000, 7001 and so on give each worker
        // its own sequence of rows and cancels, and the same one at the next run.
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--worker"), d.connectionString, mode, QString::number(w), QString::number(edits),
                  QString::number(7000 + w), files.back(), lockFolder});
        procs.push_back(std::move(p));
    }
    for (auto& p : procs)
        p->waitForFinished(-1);
    Figures f;
    f.seconds = double(clock.elapsed()) / 1000.0;

    QHash<QString, QString> outcome;
    for (const QString& name : files) {
        QFile file(name);
        file.open(QIODevice::ReadOnly);
        for (const QByteArray& raw : file.readAll().split('\n')) {
            const QString line = QString::fromUtf8(raw).trimmed();
            if (line.isEmpty())
                continue;
            // The token is the last word and the outcome is all before it: "refused locked w3e17;"
            // gives "refused locked" and "w3e17;".
            const QString what = line.section(u' ', 0, -2);
            outcome.insert(line.section(u' ', -1), what);
            ++f.edits;
            if (what == QLatin1String("ok"))
                ++f.ok;
            else if (what == QLatin1String("cancel"))
                ++f.cancelled;
            else if (what.startsWith(QLatin1String("problem-reread")))
                ++f.rereads;
            else if (what.startsWith(QLatin1String("problem")))
                ++f.otherProblems;
            else
                ++f.refused;
        }
    }
    db::Connection c;
    c.Open(d.connectionString);
    QHash<QString, int> stored;
    // Splitting takes the semicolon off, so it is put back to match the logged keys: "w0e1;w2e5;"
    // counts "w0e1;" and "w2e5;" once each.
    for (const auto& row : c.Query(QStringLiteral("SELECT Notes FROM [Client Types]")).rows)
        for (const QString& tok : row[0].toString().split(u';', Qt::SkipEmptyParts))
            ++stored[tok + u';'];
    // An ok token must be stored exactly once: 0 copies is lost, 2 is twice. A token with another
    // outcome must not be stored at all, so refused and problem edits count in cancelledKept as
    // well as cancels.
    for (auto it = outcome.cbegin(); it != outcome.cend(); ++it) {
        const int n = stored.value(it.key());
        if (it.value() == QLatin1String("ok")) {
            f.lost += n == 0 ? 1 : 0;
            f.twice += n > 1 ? 1 : 0;
        } else if (n > 0) {
            ++f.cancelledKept;
        }
    }
    // Counts distinct tokens that no log names, not their copies.
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        f.unknown += outcome.contains(it.key()) ? 0 : 1;
    f.staleLocks = c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM CV_Lock_Queue")).toInt();
    for (int id = 1; id <= kRows; ++id)
        f.claimsLeft += c.TryClaim(QStringLiteral("Client Types"), id) ? 0 : 1;
    // SQLite's own check of the file, which answers "ok" when it finds no damage; a server engine
    // keeps the default "ok".
    if (d.isFile())
        f.integrity = c.QueryValue(QStringLiteral("PRAGMA integrity_check")).toString();
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    benchsupport::defaultToOffscreen();
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // Comes before the options and the engines, so that a child does only its own edits and never
    // starts a soak itself.
    if (args.value(0) == QLatin1String("--worker"))
        return worker(args.mid(1));
    int workers = 8, edits = 1000;
    QStringList modes{QStringLiteral("layer"), QStringLiteral("window")};
    // Options are read in pairs; an unknown name is skipped with its value, and a last name
    // without one is ignored.
    for (int i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--workers"))
            workers = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--edits"))
            edits = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--modes"))
            modes = args[i + 1].split(u',');
    }
    QStringList table;
    int faults = 0;
    const int result = benchsupport::forEachEngine("bench_soak", QStringLiteral("soak"), [&](const benchsupport::EngineDatabase& d) {
        for (const QString& mode : modes) {
            // a fresh database for each mode
            benchsupport::EngineDatabase m = d;
            // File engines get a file per mode beside the given one, such as layer.MDB and
            // window.MDB. A server keeps its one database, so the tables of the mode before are
            // dropped instead.
            if (d.isFile()) {
                m.file = QFileInfo(d.file).dir().filePath(mode + QStringLiteral(".MDB"));
                m.connectionString = benchgen::sqliteConnectionString(m.file);
            } else {
                db::Connection c;
                c.Open(d.connectionString);
                for (const char* t : {"Client Types", "CV_Lock_Queue"})
                    if (c.TableExists(QString::fromUtf8(t)))
                        c.DropTable(QString::fromUtf8(t));
            }
            prepare(m);
            std::fprintf(stderr, "%s, %s: %d processes x %d edits...\n", qPrintable(d.engine), qPrintable(mode), workers, edits);
            const Figures f = soakOnce(m, mode, workers, edits);
            // Refusals and cancels are expected under contention and are left out; a failed
            // integrity check adds one, whatever its text.
            faults += f.lost + f.twice + f.cancelledKept + f.unknown + f.rereads + f.otherProblems + f.staleLocks + f.claimsLeft
                      + (f.integrity == QLatin1String("ok") ? 0 : 1);
            // Each arg fills the lowest-numbered place still open, so the calls must keep the
            // order of the header's columns. With 8000 edits and 80 refused, the refused column
            // reads 1.0 %; max keeps a run without edits from dividing by zero.
            table << QStringLiteral("| %1 | %2 | %3 x %4 | %5 s | %6 | %7 | %8 % | %9 | %10 | %11 | %12 | %13 | %14 |")
                         .arg(d.engine, mode)
                         .arg(workers)
                         .arg(edits)
                         .arg(f.seconds, 0, 'f', 0)
                         .arg(double(f.edits) / f.seconds, 0, 'f', 1)
                         .arg(double(f.ok) / f.seconds, 0, 'f', 1)
                         .arg(100.0 * f.refused / std::max(f.edits, 1), 0, 'f', 1)
                         .arg(QStringLiteral("%1 / %2").arg(f.cancelledKept).arg(f.cancelled))
                         .arg(QStringLiteral("%1 / %2 / %3").arg(f.lost).arg(f.twice).arg(f.unknown))
                         .arg(QStringLiteral("%1 / %2").arg(f.staleLocks).arg(f.claimsLeft))
                         .arg(f.rereads)
                         .arg(f.otherProblems)
                         .arg(f.integrity);
        }
    });
    std::printf("\n| engine | path | processes x edits | wall time | edits/s | committed/s | refused | cancelled kept / cancels | "
                "lost / twice / unknown | stale locks / claims | \"Unable to re-read\" | other problems | integrity |\n"
                "|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    // Rows are held until every engine is done, so the table comes out whole on standard output
    // while progress goes to standard error.
    for (const QString& row : table)
        std::printf("%s\n", qPrintable(row));
    return result != 0 || faults != 0 ? 1 : 0;
}
