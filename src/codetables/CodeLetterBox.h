#pragma once
// The letter-code box of the case and client type windows: the letter in
// capitals as typed, and, when the box is left (not for Cancel), a warning
// with the other type's description and the focus back when another type of
// the table has that letter. The letter stays: OK saves what the box holds.
class QLineEdit;
class QString;

namespace core {
class DetailWindowBase;
}

namespace codetables {

// True when no other type of `table` has the box's letter.
bool CheckCodeUnique(QLineEdit* box, const QString& table, int id);

// Runs CheckCodeUnique whenever the box is left, unless Cancel is being
// pressed.
void WatchCodeLetter(core::DetailWindowBase* window, QLineEdit* box, const QString& table);

} // namespace codetables
