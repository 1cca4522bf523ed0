#pragma once
// The options window's checks and look-ups that need no window.
#include <QString>

#include <cstdint>
#include <optional>

namespace administration {

// Why the agency menu name (or, `plural`, the plural one) cannot be used as
// a menu caption: its ampersand is the last character, there is more than
// one, or it stands before C, D, J, L, P, R, S or X (taken by other menus).
// Empty when it can.
QString MenuNameProblem(const QString& text, bool plural);

// The highest file number of the cases (0 when none has one); nothing when
// the main database could not be read (told).
std::optional<std::int32_t> HighestFileNumber();

// True for an empty text or a whole number within the range of a Long.
bool IsWholeNumberOrEmpty(const QString& text);

} // namespace administration
