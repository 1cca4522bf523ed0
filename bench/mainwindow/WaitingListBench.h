#pragma once
// What the main window's five-second refresh of the waiting list costs, in a
// main database of the large-office size holding 50 waiting entries.
#include <QString>

namespace benchwl {

struct Options {
    double scale = 1.0;    // size of the office (benchgen)
    quint64 seed = 1;
    int entries = 50;      // waiting entries
    int refreshes = 200;   // timed refreshes per case
};

// Median and 90th percentile of one case, in microseconds.
struct Figure {
    QString engine;
    QString measure;
    double medianUs = 0;
    double p90Us = 0;
};

// Adds the waiting entries to the office database (connection string) and
// times the refresh cases on it.
QList<Figure> runWaitingListBench(const QString& engine, const QString& connectionString, bool isFile,
                                  const Options& options);

} // namespace benchwl
