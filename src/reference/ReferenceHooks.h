#pragma once
// The windows of other subsystems that the reference windows open and that
// those subsystems register at start-up (a service of the application
// context). A button whose window is not registered stays disabled.
#include "core/Openers.h"

namespace reference {

struct ReferenceWindowHooks {
    // frmAgencySkillMaint, opened on an agency's skill entry (Parent::AgencyID
    // 0: the person chooses the agency; Parent::SkillID the skill).
    core::DetailWindowRef agencySkillWindow;
};

ReferenceWindowHooks& referenceWindowHooks();

} // namespace reference
