#pragma once
// What has been recorded against one case: fees paid, restitution received,
// and the hours of work completed and still open. Read afresh on every call;
// a connection that cannot be opened gives zeros.
#include "platform/db/Currency.h"

#include <cstdint>

namespace core {

// The sum of [Payment Amount] over the case's [Payments Received] rows.
db::Currency GetCasePaymentsTotal(std::int32_t caseId);
// The sum of [Amount Received] over the case's [Restitution Received] rows.
db::Currency GetCaseRestitutionTotal(std::int32_t caseId);

// The [Work Schedules] rows of the case other than leaveOutId (0 leaves
// nothing out), completed and open ones apart, as hours and minutes below 60.
void GetCaseHoursTotal(std::int32_t caseId, std::int32_t leaveOutId, std::int32_t& completedHours, std::int32_t& completedMinutes,
                       std::int32_t& openHours, std::int32_t& openMinutes);

} // namespace core
