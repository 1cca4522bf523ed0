/*
 * Gives access to the one hook set in the application context.
 */
#include "clients/ClientHooks.h"

#include "platform/base/AppContext.h"

namespace clients {

ClientWindowHooks& clientWindowHooks() { return platform::AppContext::instance().get<ClientWindowHooks>(); }

} // namespace clients
