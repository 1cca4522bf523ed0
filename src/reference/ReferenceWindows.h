#pragma once
// The reference windows' entries: the menu items and the hooks of other
// subsystems that open them.
namespace reference {

void ShowCourtList();
void ShowJurisdictionTypesList();

// Registers the menu items of Administration > Auxiliary Tables
// (Jurisdictions, Office Locations, Skills, Types of... > Jurisdictions)
// and the client windows' opener of the jurisdictions list.
void RegisterReferenceWindows();

} // namespace reference
