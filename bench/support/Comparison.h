#pragma once
// A case of a window benchmark set against the raw engine doing the same
// work: both timed in turn over a series of runs, their medians kept, and
// the run's table of figures.
#include <QString>

#include <functional>
#include <vector>

namespace benchsupport {

struct Figure {
    QString engine;
    QString what;
    double layerMs = 0;
    double rawMs = 0;
};

// What the program's event loop does once a handler has returned: the
// deferred deletion of the windows unloaded meanwhile, which gives their data
// sources' connections back to the pool, then every other event posted
// meanwhile (layouts, updates). A benchmark that never returns to an event
// loop otherwise keeps every unloaded window with its connections, and each
// next window has to start new server sessions; and the posted events pile up,
// each later post or deletion walking them all.
void settle();

// Runs `layer` and then `raw` runs + 1 times (the first pair is a warm-up),
// each given the run's number, and keeps their medians; after each layer run
// (not timed) the posted events run (settle). The figure goes to stderr
// as it is taken.
Figure compare(const QString& engine, const QString& what, int runs, const std::function<void(int run)>& layer,
               const std::function<void(int run)>& raw);

// The figures as a Markdown table under `title`, on stdout.
void printFigures(const QString& title, const std::vector<Figure>& figures);

} // namespace benchsupport
