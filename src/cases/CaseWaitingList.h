#pragma once
// The client of a case put on the reception waiting list as the case window
// closes.
#include "clients/WaitingListEntry.h"

namespace cases {

// Writes a waiting-list entry for the client (checked in now, names from the
// client's row: empty when the row or a name is missing). The ID is 0 when
// no row was written.
clients::WaitingListResult PutCaseClientOnWaitingList(int clientId);

} // namespace cases
