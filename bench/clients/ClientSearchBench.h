#pragma once
// What a search of the client list costs in a main database of the
// large-office size: the list window offscreen, the search text typed, the
// Refresh pressed, until the first screen of the grid is painted.
#include <QString>

namespace benchcs {

struct Options {
    double scale = 1.0; // size of the office (benchgen)
    quint64 seed = 1;
    int runs = 30;      // timed searches per case
    bool plans = false; // print the engines' plans of the key queries
};

// One case: median and 90th percentile of the search to the first painted
// screen, the rows the search found and the rows the grid read.
struct Figure {
    QString engine;
    QString search;
    double medianMs = 0;
    double p90Ms = 0;
    long found = 0;
    long rowsRead = 0;
};

QList<Figure> runClientSearchBench(const QString& engine, const QString& connectionString, bool isFile, const Options& options);

} // namespace benchcs
