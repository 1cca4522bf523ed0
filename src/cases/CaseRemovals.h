#pragma once
// How the case window's tabs remove their rows: a notice date, a document
// log entry, a fee payment (not once posted or receipted), a restitution
// order (not once paid against) and a work schedule (not once posted). Each
// rule is checked when the row is read again and once more in the delete's
// own short transaction, so a row that came to be protected meanwhile stays.
#include "core/RowRemoval.h"

namespace cases {

core::RemoveSteps NoticeDateRemoval();
core::RemoveSteps DocumentLogRemoval();
core::RemoveSteps FeePaymentRemoval();
core::RemoveSteps RestitutionOrderRemoval();
core::RemoveSteps WorkScheduleRemoval();

} // namespace cases
