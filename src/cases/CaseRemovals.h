#pragma once
// How a case is removed (the case list and the client window's Cases tab),
// and how the case window's tabs remove their rows: a notice date, a document
// log entry, a fee payment (not once posted or receipted), a restitution
// order (not once paid against) and a work schedule (not once posted). Each
// rule is checked when the row is read again and once more in the delete's
// own short transaction, so a row that came to be protected meanwhile stays.
#include "core/RowRemoval.h"

namespace cases {

// A case with no fee payments, restitution payments or work schedules (each
// refused with its message, counted again in the delete's transaction),
// after "Are you sure you want to remove case entry?": its work schedules,
// notice dates and restitution orders go with it in the same transaction,
// all or nothing; a row of them open in a window elsewhere is waited for
// ("The case may be in use elsewhere. Try again later." when given up).
core::RemoveSteps CaseRemovalSteps();
bool RemoveCase(int caseId);

core::RemoveSteps NoticeDateRemoval();
core::RemoveSteps DocumentLogRemoval();
core::RemoveSteps FeePaymentRemoval();
core::RemoveSteps RestitutionOrderRemoval();
core::RemoveSteps WorkScheduleRemoval();

} // namespace cases
