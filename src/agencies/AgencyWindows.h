#pragma once
// How the program opens the agency windows: File > Agencies (the agency
// list), Combine > Agencies and the agency detail listing.
namespace agencies {

void ShowAgencyList();
void ShowCombineAgencies();

// Registers the menu targets ("frmAgencyList", "frmCombineAgencies") and the
// detail listing's opener; called once at start-up.
void RegisterAgencyWindows();

} // namespace agencies
