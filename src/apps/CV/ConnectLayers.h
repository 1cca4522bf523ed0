#pragma once
// The hooks through which the lower layers of CV reach the windows of
// start-up and the main window, and every subsystem's menu targets.

namespace cv {

void ConnectLayers();

} // namespace cv
