#pragma once
// Removing a client from the client list: refused while the client has
// cases; otherwise, after the question, the client's criminal history,
// skills and disqualification rows and the client row go together or not
// at all, and the photo file goes once that is committed.
#include "core/RowRemoval.h"

namespace clients {

// The steps of the list flow's removal for a client.
core::RemoveSteps ClientRemovalSteps();

// True when the client was removed (the caller refreshes its list).
bool RemoveClient(int clientId);

} // namespace clients
