#pragma once
// Collects the results of the run (Google Benchmark's console output goes on
// as usual) and prints them as one table: time per pass and per row, and the
// ratio to the raw engine.
#include <benchmark/benchmark.h>

#include <QString>
#include <vector>

namespace benchlayer {

class Figures : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    // A Markdown table of every case that ran.
    QString table() const;

private:
    struct Figure {
        QString group, engine, method;
        double secondsPerPass = 0;
        double cpuSecondsPerPass = 0;  // this process only: the layer's own work, without the server's
        double rowsPerPass = 1;
        double peakGrowthMB = -1;      // how much the process's peak resident size grew in the first pass
        double perRow() const { return secondsPerPass / rowsPerPass; }
        double cpuPerRow() const { return cpuSecondsPerPass / rowsPerPass; }
    };
    const Figure* raw(const QString& group, const QString& engine) const;
    std::vector<Figure> figures_;
};

} // namespace benchlayer
