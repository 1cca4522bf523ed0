#pragma once
// What one run of bench_layer measures, from its command line.
#include <QString>

namespace benchlayer {

struct BenchConfig {
    qint64 insertRows = 100000;      // clients inserted per insert benchmark
    double officeScale = 1.0;        // size of the office the lookups read
    int opens = 1000;                // open/close pairs per open benchmark
    int lookups = 0;                 // lookups per lookup case (0: as many as half a second holds)
    quint64 seed = 1;
    QString pgConnInfo;              // CORVANE_BENCH_PG; empty: PostgreSQL cases are skipped
};

} // namespace benchlayer
