#pragma once
// A window that is being unloaded or destroyed: no handler of its boxes is
// to run any more (a check on leaving a box, a focus handler).
class QWidget;

namespace ui {

// Marks the window as closing and takes the keyboard focus out of it
// without a focus event, so that no box of it is left "for" anything.
void markClosing(QWidget& window);
// The widget's window is marked as closing.
bool isClosing(const QWidget& widget);

} // namespace ui
