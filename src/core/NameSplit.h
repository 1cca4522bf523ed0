#pragma once
// The split of a typed person name into first and last name for searches.
#include <QString>

namespace core {

// Trims the typed name (blanks at both ends) and stores it back. With a
// comma, the text before the first comma is the last name and the text after
// it the first name; otherwise, with a blank, the text before the first blank
// is the first name and the rest the last name; a single word is the last
// name. Both parts are trimmed.
void SplitPersonName(QString& name, QString& firstName, QString& lastName);

} // namespace core
