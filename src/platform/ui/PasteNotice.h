#pragma once
// What a paste left out of a text box. A box limited to a length keeps of a
// pasted text what fits, as the toolkit always does (Ctrl+V, Shift+Insert,
// the box's menu, the middle button, a text dropped on it); the person is
// then told what was left out. Password boxes and boxes with an input mask
// are left alone. Installed once for the application by every program.
#include <QString>

class QLineEdit;

namespace ui {

void installPasteNotice();

// What the person is told when a box of `limit` characters left `leftOut`
// out of a paste.
QString PasteLeftOutMessage(int limit, const QString& leftOut);

// The box's text with what a paste left out put back where it was cut,
// while the box still holds what that paste left (letter case aside); the
// box's text otherwise. For a value handed on whole (a name the check-in
// hands to the client window, whose box has room for it).
QString WholeText(const QLineEdit* box);

} // namespace ui
