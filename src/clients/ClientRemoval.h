#pragma once
// Removing a client from the client list: refused while the client has
// cases; otherwise, after the question, the client's criminal history,
// skills and disqualification rows and the client row go together or not
// at all, and the photo file goes once that is committed. Also a client's
// skill entry.
#include "core/RowRemoval.h"

namespace clients {

// The steps of the list flow's removal for a client.
core::RemoveSteps ClientRemovalSteps();

// True when the client was removed (the caller refreshes its list).
bool RemoveClient(int clientId);

// A client's skill entry (the client window's Skills tab, the skill
// window's Clients tab): after "Are you sure you want to remove
// Client/Skill entry?"; one open elsewhere is waited for ("That skill may be
// in use elsewhere. Try again later." when given up).
core::RemoveSteps ClientSkillRemovalSteps();

} // namespace clients
