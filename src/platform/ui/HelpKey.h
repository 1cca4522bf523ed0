#pragma once
// F1 in a window that has a help context number (the window's "helpContext"
// property) shows that topic through the function given here.
#include <functional>

class QWidget;

namespace ui {

void installHelpKey(std::function<void(int context)> showTopic);
void setHelpContext(QWidget& window, int context);

} // namespace ui
