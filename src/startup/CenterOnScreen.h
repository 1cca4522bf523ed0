#pragma once
// Places a window in the middle of the primary screen's work area.
class QWidget;

namespace startup {

void CenterOnScreen(QWidget& window);

} // namespace startup
