/*
 * Runs the schedule window's checks by passing its date boxes to the shared date functions and the
 * agency question back to the window.
 */
#include "scheduling/ScheduleMaintChecks.h"

#include "scheduling/ScheduleDateChecks.h"
#include "scheduling/frmSchedClientMaint.h"

#include <QLineEdit>

namespace scheduling {

ScheduleMaintChecks::ScheduleMaintChecks(frmSchedClientMaint& w) : w_(w) { }

bool ScheduleMaintChecks::IsValid()
{
    bool valid = CheckDateBox(w_.Text4, false);
    // The call stands left of && because a false valid on that side would skip it.
    valid = CheckDateBox(w_.Text11, false) && valid;
    valid = CheckEndingDate(w_.Text12, false) && valid;
    valid = CheckAgencyDisqualification() && valid;
    return valid;
}

// Without the scheduling:: prefix the name would find this member and call itself endlessly.
bool ScheduleMaintChecks::CheckDateBox(QLineEdit* box, bool required) { return scheduling::CheckDateBox(box, required); }

bool ScheduleMaintChecks::CheckEndingDate(QLineEdit* box, bool required)
{
    return scheduling::CheckEndingDate(box, w_.Text11, required);
}

bool ScheduleMaintChecks::CheckAgencyDisqualification() { return w_.CheckAgencyDisqualification(); }

} // namespace scheduling
