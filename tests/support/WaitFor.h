#pragma once
// Waiting for what another process or a queued event brings: events are
// handled until the condition holds.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <functional>

namespace testenv {

// True once the condition holds; false when it still does not after timeoutMs.
inline bool waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1); // with nothing pending the loop would spin a core
    }
    return true;
}

} // namespace testenv
