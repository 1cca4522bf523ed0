#pragma once
// Putting a client on the reception waiting list.
#include <QString>

namespace clients {

// Writes a Waiting_List row for the client (checked in now, waiting for
// nobody, no purpose yet) in a transaction of its own and answers its ID;
// 0 when it could not be written (the write helper has said why).
int PutOnWaitingList(int clientId, const QString& firstName, const QString& lastName);

} // namespace clients
