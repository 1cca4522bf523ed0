/*
 * Fetches the reference windows' hooks from the application context.
 */
#include "reference/ReferenceHooks.h"

#include "platform/base/AppContext.h"

namespace reference {

ReferenceWindowHooks& referenceWindowHooks() { return platform::AppContext::instance().get<ReferenceWindowHooks>(); }

} // namespace reference
