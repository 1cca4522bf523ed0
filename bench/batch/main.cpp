// bench_batch: batch work beside other workstations, at the large office
// (250,000 cases at scale 1), on SQLite and, with CORVANE_BENCH_PG set to a
// server's conninfo, PostgreSQL. While each batch runs, a second copy of the
// program works as another workstation (a fresh server session, a claim, an
// update, every 20 ms) and reports what failed and its slowest round:
//   removal   a case with 40,000 notice dates removed as the case list does
//             (the question answered Yes; the removal's checks, what goes
//             with it and the case, in one transaction)
//   combine   a jurisdiction named by 20,000 cases combined into another
//   posting   the clean-up and the fee payment pass over the 20,000 newest
//             payments, unposted first, while a third copy holds 50 of them
//             as windows do (25 claimed, 25 record-locked): 50 are left
//   bench_batch [--scale F] [--runs N] [--seed N]
#include "batch/Disturber.h"

#include "cases/CaseRemovals.h"
#include "core/Session.h"
#include "platform/base/AppContext.h"
#include "platform/db/Connection.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/MsgBoxScript.h"
#include "posting/CleanUp.h"
#include "posting/PaymentPosting.h"
#include "posting/PostingErrors.h"
#include "posting/PostingLog.h"
#include "reference/CombineRecords.h"
#include "support/BenchMain.h"
#include "support/BenchSession.h"
#include "support/Timing.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

using benchbatch::Disturbance;
using benchbatch::Workstation;
using benchsupport::median;
using benchsupport::timed;

// The labels in run write these counts out in words of their own, so a change here needs the same
// change in the text of the matching measure call.
constexpr int kNoticeDates = 40000;
constexpr int kCombinedCases = 20000;
constexpr int kPostedPayments = 20000;
constexpr int kHeld = 50;

// One row of the printed table. The other workstation's rounds and failures are summed over the
// runs, worstMs is the slowest round of them all, and load is the reading of the last run.
struct Figure {
    QString engine;
    QString what;
    double ms = 0;
    Disturbance other;
    QString load;
};

// Keeps the first three space-separated fields of the file, the averages over 1, 5 and 15 minutes
// on Linux. Where the file cannot be opened the answer is an empty string and the table's load
// column stays blank.
QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(u' ', 0, 2) : QString();
}

ui::MsgBoxScript& boxes() { return platform::AppContext::instance().get<ui::MsgBoxScript>(); }

// Used inside the timed batches as well as after them. Thrown from a batch, the error leaves
// measure before the Figure is returned, so a batch that did not do its work adds no row.
void require(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(what);
}

// Runs `batch` `runs` times with another workstation working meanwhile; `before`
// prepares each run untimed.
Figure measure(const benchsupport::EngineDatabase& d, const char* what, int runs, const std::function<void()>& before,
               const std::function<void()>& batch)
{
    Figure f{d.engine, QString::fromLatin1(what), 0, {}, {}};
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        before();
        // Started anew for each run and after before(), so the preparation is not slowed by it and
        // its rounds do not include the preparation.
        Workstation other({QStringLiteral("--work"), d.connectionString});
        // Time for the second process to start and connect, so that it is at work when the clock
        // starts. Rounds it makes in this wait count in its figures too.
        QThread::msleep(300);
        const QString load = loadAverage();
        times.push_back(timed(batch));
        const Disturbance seen = other.stop();
        f.other.rounds += seen.rounds;
        f.other.failures += seen.failures;
        f.other.worstMs = std::max(f.other.worstMs, seen.worstMs);
        if (f.other.firstFailure.isEmpty())
            f.other.firstFailure = seen.firstFailure;
        f.load = load;
        std::fprintf(stderr, "%s %s run %d: %.0f ms (load %s)\n", qPrintable(d.engine), what, i + 1, times.back(),
                     qPrintable(load));
    }
    f.ms = median(times);
    return f;
}

void run(const benchsupport::EngineDatabase& d, int runs, std::vector<Figure>& figures)
{
    core::session().CurrentUserName = QStringLiteral("BENCH");
    boxes().activate();
    db::Connection c;
    c.Open(d.connectionString);
    c.SetBatchMode(true);
    const qint64 client = c.QueryValue(QStringLiteral("SELECT MIN(ID) FROM Clients")).toLong();

    // a case with 40,000 notice dates
    int caseId = 0;
    // caseId is shared by reference: the preparation sets it, the batch removes that case, and
    // afterwards it still names the case of the last run, the one the count below checks.
    figures.push_back(measure(
        d, "removing a case with 40,000 notice dates", runs,
        [&] {
            // The batch deletes its case, so each run needs a fresh one.
            c.Execute(QStringLiteral("INSERT INTO Cases ([People ID]) VALUES (?)"), {db::Value(client)});
            caseId = int(c.LastInsertId());
            c.ExecuteBatch(QStringLiteral("INSERT INTO [Case Notice Dates] ([Case ID], [Code]) VALUES (?, 'N')"),
                           std::vector<db::Params>(kNoticeDates, db::Params{db::Value(caseId)}));
            boxes().expectAnswer(ui::vbYes, QStringLiteral("Are you sure you want to remove case entry?"));
        },
        [&] { require(cases::RemoveCase(caseId), "the case was not removed"); }));
    require(
        c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Case Notice Dates] WHERE [Case ID] = ?"), {db::Value(caseId)}).toLong()
            == 0,
        "notice dates left");

    // a jurisdiction named by 20,000 cases
    int from = 0, into = 0;
    figures.push_back(measure(
        d, "combining a jurisdiction named by 20,000 cases", runs,
        [&] {
            // Fills from and then into. Both records get the same names, so the two IDs are what
            // tells them apart.
            for (int* id : {&from, &into}) {
                c.Execute(QStringLiteral("INSERT INTO Jurisdictions ([Office Name], [Sort Name], Active) VALUES ('Bench Court', "
                                         "'BENCH COURT', ?)"),
                          {db::Value(true)});
                *id = int(c.LastInsertId());
            }
            // The ID of the 20,000th case in ID order. Taking MAX over the first 20,000 rows
            // instead of the number 20,000 itself keeps the count right when the IDs have gaps.
            const qint64 last =
                c.QueryValue(
                     QStringLiteral("SELECT MAX(ID) FROM (SELECT TOP %1 ID FROM Cases ORDER BY ID) AS t").arg(kCombinedCases))
                    .toLong();
            // From the second run on, this takes the same cases back from the previous run's into
            // record, so each run moves the same number and the count after the last run covers
            // them all.
            c.Execute(QStringLiteral("UPDATE Cases SET [Referred By] = ? WHERE ID <= ?"), {db::Value(from), db::Value(last)});
            boxes().expectAnswer(ui::vbOK, QStringLiteral("Combine complete."));
        },
        [&] {
            require(reference::CombineRecords(reference::CombineKind::Jurisdictions, QString::number(from), QString::number(into))
                        == reference::CombineOutcome::Complete,
                    "the combine was not done");
        }));
    require(c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM Cases WHERE [Referred By] = ?"), {db::Value(into)}).toLong()
                == kCombinedCases,
            "cases not moved");

    // a posting pass with 50 of its payments held by windows elsewhere
    QTemporaryDir logs;
    // Declared outside the lambdas because the rows must stay held from the preparation until the
    // timed pass has ended.
    std::unique_ptr<Workstation> holder;
    posting::PassCounts counts;
    figures.push_back(measure(
        d, "posting 20,000 fee payments, 50 held elsewhere", runs,
        [&] {
            // The previous run's holder must let go first, as its record locks could stand in the
            // way of the update below.
            holder.reset();
            // First of the newest 20,000 IDs: with a highest ID of 500,000 it is 480,001. It
            // counts on the newest IDs having no gaps.
            const qint64 first =
                c.QueryValue(QStringLiteral("SELECT MAX(ID) FROM [Payments Received]")).toLong() - kPostedPayments + 1;
            c.Execute(QStringLiteral("UPDATE [Payments Received] SET [When Posted] = NULL, [Posted By] = NULL WHERE ID >= ?"),
                      {db::Value(first)});
            holder = std::make_unique<Workstation>(QStringList{QStringLiteral("--hold"), d.connectionString,
                                                               QStringLiteral("Payments Received"), QString::number(first),
                                                               QString::number(kHeld)});
            // Waits for the child's word that the claims and locks are in place; a pass begun
            // earlier could post rows meant to be held.
            require(holder->readLine() == u"held", "the rows were not held");
        },
        [&] {
            // A new connection and log for each run, opened within the timed part, so their cost
            // belongs to the figure.
            db::Connection p;
            p.Open(d.connectionString);
            p.SetBatchMode(true);
            long errorCount = 0;
            posting::PostingLog log;
            log.open(logs.filePath(QStringLiteral("post.log")), QDateTime::currentDateTime(), {});
            posting::PostingErrors errors(posting::LogDestination::File, errorCount, &log);
            posting::PostingContext context{p, QStringLiteral("BENCH"), {2000, 2030}, errors, {}};
            posting::CleanUpBeforePosting(p, {});
            counts = posting::ProcessPayments(context);
            log.close(QDateTime::currentDateTime(), errorCount);
        }));
    holder.reset();
    std::fprintf(stderr, "%s: %ld posted, %ld left as held\n", qPrintable(d.engine), counts.posted, counts.held);
    require(counts.held == kHeld, "not every held payment was left");
    c.Execute(QStringLiteral("DELETE FROM CV_Lock_Queue WHERE Workstation_Name = 'WS9'"));
    c.Close();
    boxes().deactivate();
}

} // namespace

int main(int argc, char** argv)
{
    benchsupport::defaultToOffscreen();
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // The children run this same program, so their arguments are tried first. A result of 0 or
    // more ends the child here; -1 goes on to the bench, whose usage text knows neither --work nor
    // --hold.
    if (const int rc = benchbatch::runChild(args); rc >= 0)
        return rc;
    benchsupport::RunOptions options;
    options.runs = 3;
    if (!benchsupport::parseRunOptions(args, options, "bench_batch [--scale F] [--runs N] [--seed N]"))
        return 2;
    std::vector<Figure> figures;
    const int rc = benchsupport::runOnEachEngine("bench_batch", QStringLiteral("batch"), options, QString(),
                                                 [&](const benchsupport::EngineDatabase& d) { run(d, options.runs, figures); });
    std::printf("| engine | batch | median ms | other workstation: rounds, failures, slowest round ms | load "
                "|\n|---|---|---:|---|---|\n");
    for (const Figure& f : figures)
        std::printf("| %s | %s | %.0f | %ld, %ld%s, %.0f | %s |\n", qPrintable(f.engine), qPrintable(f.what), f.ms,
                    f.other.rounds, f.other.failures,
                    f.other.firstFailure.isEmpty() ? "" : qPrintable(QStringLiteral(" (") + f.other.firstFailure + u')'),
                    f.other.worstMs, qPrintable(f.load));
    return rc;
}
