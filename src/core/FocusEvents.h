#pragma once
// The focus idioms of the detail windows: a check when a box is left, and
// whether Cancel is being pressed (so that the check leaves it be).
#include <QObject>
#include <QPointer>

#include <functional>

class QAbstractButton;
class QLineEdit;
class QWidget;

namespace core {

// Runs `lost` whenever the focus goes from `box` to another box of its
// window: not when another window or a popup (the box's own list dropping
// down, a menu) takes it, nor the window's Cancel under the mouse, and never
// once the window is closing or going.
void OnLostFocus(QWidget* box, std::function<void()> lost);
// Runs `got` whenever `box` gets the focus, but for its coming back from a
// popup (the box's own list closing, a menu), which it never left.
void OnFocusIn(QWidget* box, std::function<void()> got);

// Keeps the whole text that the box's focus-in selected through the click
// that gave it the focus, which would otherwise put the caret under the
// mouse: typing then replaces the text. A click into the box while it has
// the focus places the caret as usual, and a drag keeps what it selects.
void KeepSelectionOnClick(QLineEdit* box);
// Selects the whole text whenever the box gets the focus, by a click too.
void SelectAllOnFocus(QLineEdit* box);

// Notes a press of the Cancel button (mouse or key), which comes before the
// focus leaves the box being checked and before the click.
class CancelPressWatch : public QObject {
public:
    explicit CancelPressWatch(QAbstractButton* cancel);
    bool pressed() const { return pressed_; }
    void reset() { pressed_ = false; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool pressed_ = false;
};

} // namespace core
