#pragma once
// Helpers for text boxes and the input controls of a window. A text box is a
// QLineEdit or a QPlainTextEdit; a QTextEdit is a rich-text box.
#include <QString>

class QWidget;

namespace core {

// The dynamic property that marks a combo box as data-bound (true); only
// such combo boxes count as input controls for DisableInputControls.
inline constexpr char kDataBoundProperty[] = "dataBound";

// Selects the whole text of the box.
void SelectAllText(QWidget* textBox);

// The text with its first character and every character after a blank in
// upper case; the others stay as typed ("mcDONALD smith" -> "McDONALD Smith").
QString ProperCase(const QString& text);

// Applies ProperCase to the box's text and keeps the caret where it was; the
// text is written back only when it changes.
void ProperCaseText(QWidget* textBox);

// Disables every text box, check box, option button and data-bound combo box
// of the window (a read-only view); labels, buttons, grids, plain combo boxes
// and all other controls keep their state.
void DisableInputControls(QWidget* window);
// Enables them again (a read-only view that becomes editable).
void EnableInputControls(QWidget* window);

} // namespace core
