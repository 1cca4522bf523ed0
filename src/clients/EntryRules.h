#pragma once
// The entry rules of the client window's boxes that need no window: what a
// box does to a typed character, the checks of the Social Security Number and
// and the education level.
#include <QString>
#include <QString>

namespace clients {

// What a box does with each typed character.
enum class TypingRule {
    AsTyped,     // no rule
    ProperCase,  // the text is proper-cased after every change
    UpperCase,   // letters become capitals
    DigitsOnly,  // digits and Backspace; anything else is dropped with a beep
    Discard,     // every typed character is dropped (the change logs)
};

// The rule of a box of the client window by its control name ("Text1").
TypingRule ClientBoxTypingRule(const QString& controlName);

// The general numeric test of the window: a text of digits only, blanks
// around it allowed. (The boxes take digits only; this also keeps a pasted
// "123-45-6789" or "1.5" out.)
bool IsNumericEntry(const QString& text);

// The problem of a trimmed Social Security Number: "" when it may be saved
// (empty, or nine digits), else the message to show.
QString SSNProblem(const QString& trimmedSSN);

// The education level rule: trims the text, an empty one becomes "0"; ""
// when it may be saved, else the message to show.
QString GradeProblem(QString& text);

} // namespace clients
