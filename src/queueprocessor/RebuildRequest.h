#pragma once
// The request check of the queue processor: is a rebuild scheduled, by whom,
// for when, and may this workstation run it. Then the wait and the run.
#include "queueprocessor/QueueTypes.h"

#include <QDateTime>
#include <QString>

namespace queueprocessor {

// The schedule in [Parameters] row 1.
struct RebuildRequest {
    bool rowFound = false;
    bool scheduled = false;     // Next_Rebuild_Requested_By is neither Null nor 0
    int requestedBy = 0;
    bool requesterFound = false;
    QString requesterName;      // as stored in [Application User List]
    QDateTime launchTime;       // invalid when Next_Disqualifications_Rebuild is Null
};

// Reads the schedule from the main database and, when one is set, its
// requester from the users database. Database errors are thrown (db::DbError).
RebuildRequest ReadRebuildRequest();

enum class WorkstationCheck {
    NotSetUp, // no "Workstation Name" in the settings store
    NoAccess, // no active row of that name in [Application Workstation List]
    Allowed,
};

// Looks this workstation up by the name in the settings store ("Vantrel
// Software" \ "Settings" \ "Workstation Name"); id is its row's ID when allowed.
WorkstationCheck CheckWorkstation(int& id);

enum class RequestOutcome {
    NothingScheduled,   // no row, or no requester
    WorkstationRefused, // not set up, or no access
    Ran,                // the queue was worked off and the schedule cleared
    Failed,             // a database error ended it (its description is on the window)
};

// Checks the schedule and the workstation, showing each refusal in the queue
// label for 5 seconds; when both pass, takes the requester and this
// workstation into the session, waits for the launch time and works the
// queue off. A database error is shown in the queue label, with no box.
RequestOutcome CheckRebuildRequest(const QueueDisplay& display, const QueueClock& clock,
                                   const QueueRunOptions& options = {});

// Shows "Waiting for <launch time>" and looks at the clock every 10 seconds
// until fewer than one second is left (at once for a past or missing launch
// time); then shows "Rebuild began at <now>".
void WaitForRebuildTime(const QDateTime& launchTime, const QueueDisplay& display, const QueueClock& clock);

} // namespace queueprocessor
