#pragma once
// What a text box takes from the keyboard: codes and docket numbers in
// capitals, whole numbers as digits only, money as digits and ".". Other keys
// are dropped with a beep; Backspace and keys that type nothing pass.
class QLineEdit;

namespace core {

enum class TypingRule { Any, UpperCase, Digits, Money };

// The box follows the rule from now on (Any: every key as typed).
void SetTypingRule(QLineEdit* box, TypingRule rule);

} // namespace core
