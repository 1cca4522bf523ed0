#pragma once
// The menu's Skills Listing (Reporting > Auxiliary Listings > Skills).

namespace reports {

// Hands the Skills Listing request (cvr001.rpt) to the report window.
void RunSkillsListing();

} // namespace reports
