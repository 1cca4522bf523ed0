#include "support/WindowOpening.h"

#include "support/Comparison.h"
#include "support/Timing.h"

#include "platform/base/AppContext.h"
#include "platform/db/Pool.h"
#include "platform/ui/MsgBoxScript.h"

#include <QSet>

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

[[gnu::noinline]] void openWindowOnce(const Opening& opening, int run) { opening.open(run); }

[[gnu::noinline]] void runStatementsOnce(const std::vector<RawBatch>& batches)
{
    for (const RawBatch& b : batches)
        for (const RawStatement& s : b.statements)
            b.engine->run(s);
}

} // namespace

OpeningFigure measureOpening(const QString& engine, Raw* server, int runs, const Opening& opening)
{
    // offscreen nobody answers a message box: the adjusted balances of a
    // generated case is answered OK, anything else ends the run
    auto& boxes = platform::AppContext::instance().get<ui::MsgBoxScript>();
    boxes.activate([](const QString& failure) {
        if (!failure.contains(QStringLiteral(" due has been adjusted")))
            throw std::runtime_error(failure.toStdString());
    });
    const struct Scripted {
        ui::MsgBoxScript& boxes;
        ~Scripted() { boxes.deactivate(); }
    } scripted{boxes};
    OpeningFigure f{engine, opening.what};
    std::vector<double> layer, rawTimes;
    for (int run = 0; run <= runs; ++run) {
        const std::vector<RawBatch> statements = opening.statements(run);
        const long made = db::detail::pool().made();
        const QSet<QByteArray> before = server ? serverSessions(*server) : QSet<QByteArray>();
        const double t = timed([&] { openWindowOnce(opening, run); });
        ConnectionChange c;
        c.made = db::detail::pool().made() - made;
        if (server) {
            const QSet<QByteArray> after = serverSessions(*server);
            c.started = (after - before).size();
            c.ended = (before - after).size();
        }
        opening.close();
        settle();
        const double rt = timed([&] { runStatementsOnce(statements); });
        if (run > 0) {
            layer.push_back(t);
            rawTimes.push_back(rt);
            f.most.made = std::max(f.most.made, c.made);
            f.most.started = std::max(f.most.started, c.started);
            f.most.ended = std::max(f.most.ended, c.ended);
        }
        f.statements = 0;
        for (const RawBatch& b : statements)
            f.statements += b.statements.size();
    }
    f.layerMs = median(layer);
    f.rawMs = median(rawTimes);
    std::fprintf(stderr, "  %s %s: %.2f ms (raw %.2f, %zu statements), connections made %ld, server sessions +%ld -%ld\n",
                 qPrintable(engine), qPrintable(f.what), f.layerMs, f.rawMs, f.statements, f.most.made, f.most.started,
                 f.most.ended);
    return f;
}

void printOpeningFigures(const QString& title, const std::vector<OpeningFigure>& figures)
{
    std::printf("\n%s\n\n", qPrintable(title));
    std::printf(
        "| engine | opening | Corvane | raw engine | ratio | statements | connections made | server sessions started / ended |\n"
        "|---|---|---:|---:|---:|---:|---:|---:|\n");
    for (const OpeningFigure& f : figures)
        std::printf("| %s | %s | %.2f | %.2f | %.2f | %zu | %ld | %s |\n", qPrintable(f.engine), qPrintable(f.what), f.layerMs,
                    f.rawMs, f.rawMs > 0 ? f.layerMs / f.rawMs : 0.0, f.statements, f.most.made,
                    f.engine == u"SQLite" ? "-" : qPrintable(QStringLiteral("%1 / %2").arg(f.most.started).arg(f.most.ended)));
}

} // namespace benchsupport
