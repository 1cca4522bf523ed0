/*
 * Times a layer and the raw engine doing the same work in turn, reduces each side to its median,
 * and prints the figures as a table.
 */
#include "support/Comparison.h"

#include "support/Timing.h"

#include <QCoreApplication>
#include <QEvent>

#include <cstdio>

namespace benchsupport {

void settle()
{
    // Deferred deletions are asked for by type, because Qt's plain sendPostedEvents() can leave
    // them queued outside a running event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

Figure compare(const QString& engine, const QString& what, int runs, const std::function<void(int run)>& layer,
               const std::function<void(int run)>& raw)
{
    std::vector<double> l, r;
    // With runs = 5 this makes six pairs, and the medians come from runs 1 to 5.
    for (int run = 0; run <= runs; ++run) {
        const double lt = timed([&] { layer(run); });
        settle();
        const double rt = timed([&] { raw(run); });
        if (run > 0) {
            l.push_back(lt);
            r.push_back(rt);
        }
    }
    Figure f{engine, what, median(l), median(r)};
    std::fprintf(stderr, "  %s %s: %.2f ms (raw %.2f)\n", qPrintable(engine), qPrintable(what), f.layerMs, f.rawMs);
    return f;
}

void printFigures(const QString& title, const std::vector<Figure>& figures)
{
    std::printf("\n%s\n\n", qPrintable(title));
    std::printf("| engine | what | Corvane | raw engine | ratio |\n|---|---|---:|---:|---:|\n");
    // A raw median of 0 prints a ratio of 0.00 instead of dividing by it.
    for (const Figure& f : figures)
        std::printf("| %s | %s | %.2f | %.2f | %.2f |\n", qPrintable(f.engine), qPrintable(f.what), f.layerMs, f.rawMs,
                    f.rawMs > 0 ? f.layerMs / f.rawMs : 0.0);
}

} // namespace benchsupport
