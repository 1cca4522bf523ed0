#pragma once
// How the program opens the agency windows: File > Agencies (the agency
// list), Combine > Agencies and the agency detail listing.
#include "core/Openers.h"

namespace agencies {

void ShowAgencyList();
void ShowCombineAgencies();

// The agency skill entry window, for other subsystems' grids of agency
// skills (Parent::AgencyID 0: the person chooses the agency there).
core::DetailWindowRef AgencySkillWindow();

// Registers the menu targets ("frmAgencyList", "frmCombineAgencies") and the
// detail listing's opener; called once at start-up.
void RegisterAgencyWindows();

} // namespace agencies
