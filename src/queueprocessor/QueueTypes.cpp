/*
 * Wraps the platform clock, which each call looks up afresh, as a QueueClock.
 */
#include "queueprocessor/QueueTypes.h"

#include "platform/base/Clock.h"

namespace queueprocessor {

QueueClock ApplicationClock()
{
    return {[] { return platform::clock().now(); }, [](int ms) { platform::clock().sleep(ms, true); }};
}

} // namespace queueprocessor
