#pragma once
// Registers the code tables' list windows with the main window's menu
// (Administration > Auxiliary Tables) and the client windows' hooks.
namespace codetables {

void RegisterCodeTableWindows();

} // namespace codetables
