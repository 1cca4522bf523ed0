#pragma once
// The one clock of the system's prescribed waits (retry pauses, the log-off
// pause, the activity-log second) and of "now". Tests speed it up or fix it.
#include <QDateTime>
#include <functional>

namespace platform {

class Clock {
public:
    // The current local date and time (wall clock, to the millisecond).
    QDateTime now() const;
    // Waits ms milliseconds (scaled by the speed factor); pending window
    // events are handled during the wait when processEvents is true.
    void sleep(int ms, bool processEvents = false);

    // Test controls: a factor of 0 makes every wait return at once; a fixed
    // time makes now() answer it, advanced by every sleep().
    void setSpeedFactor(double factor) { factor_ = factor; }
    void fixNow(const QDateTime& t) { fixed_ = t; }
    void unfixNow() { fixed_ = QDateTime(); }
    // Called on every sleep with the requested milliseconds (tests count waits).
    void setSleepObserver(std::function<void(int)> f) { observer_ = std::move(f); }

private:
    double factor_ = 1.0;
    QDateTime fixed_;
    std::function<void(int)> observer_;
};

// The application context's clock.
Clock& clock();

} // namespace platform
