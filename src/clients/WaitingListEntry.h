#pragma once
// Putting a client on the reception waiting list.
#include <QString>

namespace clients {

struct WaitingListResult {
    int id = 0;    // the new Waiting_List row; 0 when none was written
    QString error; // what the database said when it refused (empty when the write helper has said why)
    QString cut; // what to tell of a name the entry holds only in part (empty: none)
};

// Writes a Waiting_List row for the client (checked in now, waiting for
// nobody, no purpose yet) in a transaction of its own. A name longer than
// the entry's column is cut to it (the client's record keeps it whole).
WaitingListResult PutOnWaitingList(int clientId, const QString& firstName, const QString& lastName);

} // namespace clients
