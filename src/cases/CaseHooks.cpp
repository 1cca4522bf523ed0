/*
 * Gives registering subsystems and the case window the same CaseWindowHooks instance.
 */
#include "cases/CaseHooks.h"

#include "platform/base/AppContext.h"

namespace cases {

CaseWindowHooks& caseWindowHooks() { return platform::AppContext::instance().get<CaseWindowHooks>(); }

} // namespace cases
