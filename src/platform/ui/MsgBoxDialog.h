#pragma once
// The message box that MsgBox shows, built apart so that its buttons, icon,
// default and escape buttons can be checked without showing it.
#include <QString>

class QMessageBox;
class QWidget;

namespace ui {

// A box for `style` (buttons, icon, default button, system-modal) with the
// prompt as plain text; the caller owns it.
QMessageBox* createMsgBox(const QString& prompt, int style, const QString& title, QWidget* parent = nullptr);
// The answer (vbOK, vbYes ...) of a box built by createMsgBox once it closed.
int msgBoxAnswer(const QMessageBox& box, int style);

} // namespace ui
