/*
 * Hands out the one set of window hooks held by the application context.
 */
#include "agencies/AgencyHooks.h"

#include "platform/base/AppContext.h"

namespace agencies {

AgencyWindowHooks& agencyWindowHooks() { return platform::AppContext::instance().get<AgencyWindowHooks>(); }

} // namespace agencies
