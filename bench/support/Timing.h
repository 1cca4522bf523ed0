#pragma once
// Timing of the benchmark mains: one call in milliseconds, and the median
// of a series.
#include <QElapsedTimer>

#include <algorithm>
#include <functional>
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

} // namespace benchsupport
