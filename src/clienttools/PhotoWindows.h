#pragma once
// Registers the client photo windows: the picture dialogs and the viewer
// for the client and agency windows, and the menu's photo usage analysis.

namespace clienttools {

void RegisterPhotoWindows();

} // namespace clienttools
