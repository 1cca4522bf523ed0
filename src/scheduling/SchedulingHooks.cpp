/*
 * Hands out the SchedulingHooks object that the application context keeps.
 */
#include "scheduling/SchedulingHooks.h"

#include "platform/base/AppContext.h"

namespace scheduling {

SchedulingHooks& schedulingHooks() { return platform::AppContext::instance().get<SchedulingHooks>(); }

} // namespace scheduling
