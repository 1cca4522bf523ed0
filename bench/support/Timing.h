#pragma once
// Timing of the benchmark mains: one call in milliseconds, and the median
// of a series.
#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define CORVANE_BENCH_CALLGRIND 1
#endif

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace benchsupport {

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

inline double timed(const std::function<void()>& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

// Each measured step starts after a pause, as a user's next action does
// (typing, reading), on both sides alike. Without it the raw side's
// statements followed its previous step's at once, on a connection whose
// server process had answered an instant before and answers sooner than the
// window's, idle since the window opened.
inline constexpr std::chrono::milliseconds kPauseBeforeStep{20};

// A measured step, after the pause: timed as `timed` does; when the benchmark runs under
// callgrind (bench/callgrind-steps.sh), the instructions of `f` alone are
// also written as one dump named "<engine>|<what>|<side>" (side "corvane" or
// "raw"). The warm-up run (0) writes none.
inline double timedStep(const QString& engine, const QString& what, const char* side, int run,
                        const std::function<void()>& f)
{
    std::this_thread::sleep_for(kPauseBeforeStep);
#ifdef CORVANE_BENCH_CALLGRIND
    if (run > 0 && RUNNING_ON_VALGRIND) {
        const QByteArray label = (engine + u'|' + what + u'|' + QLatin1String(side)).toUtf8();
        CALLGRIND_ZERO_STATS;
        const double ms = timed(f);
        CALLGRIND_DUMP_STATS_AT(label.constData());
        return ms;
    }
#else
    (void)engine, (void)what, (void)side, (void)run;
#endif
    return timed(f);
}

} // namespace benchsupport
