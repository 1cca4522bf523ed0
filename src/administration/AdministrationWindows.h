#pragma once
// The administration windows' menu targets.
namespace administration {

// Registers the menu's administration windows (CV's main() calls it).
void RegisterAdministrationWindows();

} // namespace administration
