#pragma once
// Removing an agency from the agency list and a work schedule from the agency
// window's Work Schedules tab, through the list flow's removal: all or
// nothing, and a row that another window has open is waited for (and left
// in place when the person gives up).
#include "core/RowRemoval.h"

#include <cstdint>

namespace agencies {

// An agency that ever had a schedule is refused; otherwise, after the
// question, its skill entries, its disqualification entries and the agency
// row go together or not at all. Its queue, project and hour-summary rows stay.
core::RemoveSteps AgencyRemovalSteps();

// A schedule gone meanwhile or posted is refused; otherwise it is deleted
// after the question.
core::RemoveSteps WorkScheduleRemovalSteps();

// An agency's skill entry (the agency window's Skills tab, the skill
// window's Agencies tab): after "Are you sure you want to remove
// Agency/Skill entry?"; one open elsewhere is waited for ("That skill may be
// in use elsewhere. Try again later." when given up).
core::RemoveSteps AgencySkillRemovalSteps();

// True when the agency was removed.
bool RemoveAgency(std::int32_t agencyId);

} // namespace agencies
