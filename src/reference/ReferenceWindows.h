#pragma once
// The reference windows' entries: the menu items and the hooks of other
// subsystems that open them.
namespace reference {

void ShowCourtList();
void ShowJurisdictionTypesList();

// Registers the menu items of Administration > Auxiliary Tables
// (Jurisdictions, Office Locations, Offenses, Probation Officers, Skills, Types of... >
// Jurisdictions), Utilities > Combine > Jurisdictions and Probation
// Officers, and the client windows' openers of the jurisdictions and
// court charges lists.
void RegisterReferenceWindows();

} // namespace reference
