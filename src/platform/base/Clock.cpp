/*
 * Tells the time and carries out waits. A fixed time moves on by the requested wait, while the
 * speed factor changes just the real pause.
 */
#include "platform/base/Clock.h"

#include "platform/base/AppContext.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace platform {

QDateTime Clock::now() const
{
    if (fixed_.isValid())
        return fixed_;
    return QDateTime::currentDateTime();
}

void Clock::sleep(int ms, bool processEvents)
{
    if (observer_)
        observer_(ms);
    if (fixed_.isValid())
        fixed_ = fixed_.addMSecs(ms);
    // With a factor of 0.5, 100 ms becomes 50; at 0 there is no pause, though pending events are
    // still handled if asked for.
    const int scaled = int(ms * factor_);
    if (scaled <= 0) {
        if (processEvents && QCoreApplication::instance())
            QCoreApplication::processEvents();
        return;
    }
    if (!processEvents || !QCoreApplication::instance()) {
        QThread::msleep(ulong(scaled));
        return;
    }
    QDeadlineTimer deadline(scaled);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, int(deadline.remainingTime()));
        // Short sleeps keep the loop from spinning while no events are pending.
        QThread::msleep(ulong(std::min<qint64>(10, std::max<qint64>(0, deadline.remainingTime()))));
    }
}

Clock& clock() { return AppContext::instance().get<Clock>(); }

} // namespace platform
