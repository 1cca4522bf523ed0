#pragma once
// A push button whose size hint is taken once a run for each text, font,
// style and kind of button (default, auto-default, flat): the buttons of a
// window made again ask what the first ones asked, where QPushButton
// measures its text at every button. A button with an icon, a menu or a
// style sheet asks QPushButton each time. It is a QPushButton to the meta
// system (no meta object of its own): the accessibility and style sheets
// find it at once by that name.
#include <QPushButton>

namespace ui {

class PushButton : public QPushButton {
public:
    explicit PushButton(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;
};

} // namespace ui
