#pragma once
// Whether a client may be scheduled at an agency: a manual disqualification
// entry refuses (with its notes), an automatic one only warns, and an
// agency that waits for its disqualifications to be rebuilt is flagged. The
// schedule windows run this when their agency box is left and before they
// save, print or unpost.
#include <QString>
#include <QtGlobal>

class QLabel;

namespace db {
class Connection;
}
namespace ui {
class DataCombo;
}

namespace scheduling {

struct AgencyDisqualification {
    bool manual = false; // a manual entry for the client and the agency: refuses
    QString manualNotes; // the notes of the first manual entry (by ID)
    bool automatic = false; // an automatic entry: warns unless a manual one refuses
    bool queued = false; // the agency waits in Disqualifications_Queue
};

// Reads the client's entries for the agency and the agency's queue rows (one read).
AgencyDisqualification ReadAgencyDisqualification(db::Connection& connection, qint32 agencyId, qint32 clientId);

// "This client has been disqualified from this agency." with the notes, or
// "No notes on file as to why." when they are empty.
QString RefusalMessage(const QString& notes);

// The check of the schedule windows. False, without looking, while Cancel is
// being pressed; True when the box is disabled (a posted schedule, the
// read-only view) or no agency is chosen. Otherwise a manual entry shows
// its refusal, puts the focus back into the box and answers False; an
// automatic one shows its warning. The queue line in `queueStatus` is set
// or cleared whenever an agency was looked up. Reads on `own` when it is
// open (the window's connection: no checkout of the pool), else on a pooled one.
bool CheckAgencyDisqualification(bool cancelPressed, ui::DataCombo* agencyBox, qint32 clientId, QLabel* queueStatus,
                                 db::Connection* own = nullptr);

} // namespace scheduling
