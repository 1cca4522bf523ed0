/*
 * Times a window's opening through the data layer and then the raw engines replaying the
 * statements that opening ran. measureOpening records an opening, closes the window, replays the
 * record and keeps medians of the times and maxima of the counts; run 0 warms both sides up and
 * enters no figure. The recorder's buffer is emptied by take(), so the places where it is called
 * decide which statements belong to the opening and which to the closing. printOpeningFigures
 * writes the outcome as a table.
 */
#include "support/WindowOpening.h"

#include "support/GeneratedBoxes.h"

#include "support/Comparison.h"
#include "support/Timing.h"

#include "platform/base/AppContext.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/LayerSettings.h"
#include "platform/db/Pool.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QSet>
#include <QTabWidget>
#include <QWindow>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace benchsupport {

namespace {

// The server's sessions of the database but the raw engine's own; a session
// is its process and start, as a process number can come again.
QSet<QByteArray> serverSessions(Raw& raw)
{
    QSet<QByteArray> out;
    for (const auto& r : raw.rows({"SELECT pid::text || ' ' || backend_start::text FROM pg_stat_activity "
                                   "WHERE datname = current_database() AND pid <> pg_backend_pid()",
                                   {}}))
        out.insert(r.at(0));
    return out;
}

// The measured runs; the warm-up goes through functions of its own, which
// callgrind's --toggle-collect leaves out.
[[gnu::noipa]] void openWindowOnce(const Opening& opening, int run) { opening.open(run); }

// noipa rules out inlining, cloning and the folding of identical bodies. Without it this function
// and runStatementsToWarmUp, whose code is the same, could end up under one symbol, and the
// warm-up would be counted with the measured runs.
[[gnu::noipa]] void runStatementsOnce(const std::vector<RawStep>& steps) { runSteps(steps); }

[[gnu::noipa]] void openWindowToWarmUp(const Opening& opening, int run) { opening.open(run); }

[[gnu::noipa]] void runStatementsToWarmUp(const std::vector<RawStep>& steps) { runSteps(steps); }

} // namespace

[[gnu::noipa]] void makeWindowWidgets(const std::function<void()>& make) { make(); }

void paintShown(QWidget& window)
{
    // the offscreen platform queues the expose of a window shown: delivered
    // here, it paints the window (a repaint() before it paints nothing)
    QCoreApplication::processEvents();
    // Without this check an opening that painted nothing would be timed as a complete one.
    if (!window.windowHandle() || !window.windowHandle()->isExposed())
        throw std::runtime_error("the shown window was not exposed");
}

void savePicturesOfTabs(QWidget& window, QTabWidget& tabs, const QString& stem, const std::function<void()>& shown)
{
    const QString folder = qEnvironmentVariable("CORVANE_BENCH_PICTURES");
    if (folder.isEmpty() || !window.isVisible())
        return;
    // Counts calls over the whole process, so windows saved under the same stem do not overwrite
    // each other: the first call's second tab is stem-1-tab-1.png.
    static int made = 0;
    ++made;
    QDir().mkpath(folder);
    for (int i = 0; i < tabs.count(); ++i) {
        // A hidden tab is passed over but keeps its index, so the numbers in the file names can
        // have gaps.
        if (!tabs.isTabVisible(i))
            continue;
        tabs.setCurrentIndex(i);
        shown();
        // Delivers the layout and paint events that choosing the tab has posted, before the
        // picture is taken.
        QApplication::processEvents();
        const QString file = QStringLiteral("%1/%2-%3-tab-%4.png").arg(folder, stem).arg(made).arg(i);
        if (!window.grab().save(file))
            throw std::runtime_error("could not write " + file.toStdString());
    }
}

// The spare way must stay last: printOpeningFigures takes the name's ending from the back of this
// list.
std::vector<OpeningWay> openingWays() { return {{false, QString()}, {true, QStringLiteral(", taken as a spare")}}; }

std::function<Raw*(const db::ConnectionInfo&)> rawByDatabase(const std::vector<std::pair<QString, Raw*>>& engines)
{
    std::vector<std::pair<db::ConnectionInfo, Raw*>> known;
    for (const auto& [connectionString, raw] : engines)
        known.emplace_back(db::ConnectionInfo::parse(connectionString), raw);
    // The list is copied into the function returned, which outlives this call; the engines are
    // only pointed to and must outlive it.
    return [known](const db::ConnectionInfo& database) {
        for (const auto& [info, raw] : known)
            if (info.engine == database.engine && info.file == database.file && info.database == database.database)
                return raw;
        throw std::runtime_error("a statement ran on a database the run has no raw engine of: "
                                 + QString(database.file + database.database).toStdString());
    };
}

OpeningFigure measureOpening(const QString& engine, Raw* server, int runs, const Opening& opening)
{
    const GeneratedBoxes boxes;
    OpeningFigure f{engine, opening.what};
    std::vector<double> layer, rawTimes;
    StatementRecorder recorder(opening.rawFor);
    long spareHeap = -1;
    // One run more than asked for: with runs = 5 the loop goes from 0 to 5, and run 0 is the
    // warm-up.
    for (int run = 0; run <= runs; ++run) {
        if (opening.ahead) {
            const size_t heap = mallinfo2().uordblks;
            opening.ahead();
            // Measured at run 1, because the first spare also allocates what later ones find
            // already there.
            if (run == 1)
                spareHeap = long(mallinfo2().uordblks) - long(heap); // what a spare holds while it waits
            recorder.take(); // nothing of the opening's
        }
        const long made = db::detail::pool().made();
        const QSet<QByteArray> before = server ? serverSessions(*server) : QSet<QByteArray>();
        // Drops what the layer ran since the last take, so that the record taken after the opening
        // holds the opening alone.
        recorder.take();
        const quint64 trips = db::layerCounters().roundTrips;
        const double t = timed([&] { run > 0 ? openWindowOnce(opening, run) : openWindowToWarmUp(opening, run); });
        // Read before the session snapshot and the closing, so neither can add to the opening's
        // figure.
        const quint64 roundTrips = db::layerCounters().roundTrips - trips;
        const std::vector<RawStep> statements = recorder.take();
        ConnectionChange c;
        c.made = db::detail::pool().made() - made;
        if (server) {
            const QSet<QByteArray> after = serverSessions(*server);
            // With sessions A and B before and B and C after, one has started (C) and one has
            // ended (A), though the number of sessions is unchanged.
            c.started = (after - before).size();
            c.ended = (before - after).size();
        }
        opening.close();
        settle();
        const std::vector<RawStep> closing = recorder.take(); // the lock row's removal: not timed
        const double rt = timed([&] { run > 0 ? runStatementsOnce(statements) : runStatementsToWarmUp(statements); });
        // The replayed opening can write its lock row again, so the closing is replayed as well;
        // otherwise the row would still be there when the next run opens the window.
        runSteps(closing);
        if (run == runs && qEnvironmentVariableIsSet("CORVANE_BENCH_LIST_STATEMENTS"))
            for (const RawStep& step : statements)
                std::fprintf(stderr, "    %s\n", step.statement.sql.constData());
        if (run > 0) {
            layer.push_back(t);
            rawTimes.push_back(rt);
            // The most of one run rather than a median, so that a connection made in a single run
            // out of five still shows.
            f.most.made = std::max(f.most.made, c.made);
            f.most.started = std::max(f.most.started, c.started);
            f.most.ended = std::max(f.most.ended, c.ended);
            f.statements = std::max(f.statements, statements.size());
            f.roundTrips = std::max(f.roundTrips, roundTrips);
        }
    }
    // With an even number of runs the median is the upper of the two middle values: of four times,
    // the third smallest.
    f.layerMs = median(layer);
    f.rawMs = median(rawTimes);
    std::fprintf(
        stderr,
        "  %s %s: %.2f ms (raw %.2f, %zu statements, %llu round trips), connections made %ld, server sessions +%ld -%ld\n",
        qPrintable(engine), qPrintable(f.what), f.layerMs, f.rawMs, f.statements, static_cast<unsigned long long>(f.roundTrips),
        f.most.made, f.most.started, f.most.ended);
    if (spareHeap >= 0)
        std::fprintf(stderr, "    a spare holds %ld KB of heap while it waits\n", spareHeap / 1024);
    return f;
}

void printOpeningFigures(const QString& title, const std::vector<OpeningFigure>& figures)
{
    std::printf("\n%s\n\n", qPrintable(title));
    std::printf(
        "| engine | opening | Corvane | raw engine | ratio | statements | round trips | connections made | server sessions "
        "started / ended |\n"
        "|---|---|---:|---:|---:|---:|---:|---:|---:|\n");
    for (const OpeningFigure& f : figures) {
        // A file database has no server, so its round trips and sessions are printed as a dash
        // rather than as zero.
        const bool file = f.engine == u"SQLite";
        std::printf("| %s | %s | %.2f | %.2f | %.2f | %zu | %s | %ld | %s |\n", qPrintable(f.engine), qPrintable(f.what),
                    f.layerMs, f.rawMs, f.rawMs > 0 ? f.layerMs / f.rawMs : 0.0, f.statements,
                    file ? "-" : qPrintable(QString::number(f.roundTrips)), f.most.made,
                    file ? "-" : qPrintable(QStringLiteral("%1 / %2").arg(f.most.started).arg(f.most.ended)));
    }
    // The note on spares is printed only when the name of some figure carries the ending that
    // openingWays gives them.
    const QString spare = openingWays().back().what;
    if (std::any_of(figures.begin(), figures.end(), [&](const OpeningFigure& f) { return f.what.endsWith(spare); }))
        std::printf("\nTaken as a spare: the window's widgets made by an idle step before each opening, not counted; "
                    "the opening takes the spare up (its reads, lists, settings and size), loads and shows it.\n");
}

} // namespace benchsupport
