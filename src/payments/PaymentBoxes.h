#pragma once
// The boxes the three payment windows share: the amount box (digits and "."
// typed, the whole text selected on entry, shown as "$1,234.50"), the
// receipt number box, the payment date box (today's date on entering it
// empty) and the end of a press on Cancel once the focus lands elsewhere.
#include "platform/db/Currency.h"
#include "platform/db/Value.h"

#include <QString>

#include <array>

#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>

class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace payments {

// Digits and "." only (other keys beep); entering the box selects its text.
void SetUpAmountBox(QLineEdit* box);
// The amount as the box shows it: "$1,234.50"; empty for Null.
QString AmountText(const db::Value& amount);
// The amount a text stands for ("12.5", "$1,234.50", "(3.00)"); nullopt when it is no amount.
std::optional<db::Currency> AmountOf(const QString& text);

// Entering the box empty fills in today's date; its text is then selected.
void SetUpPaymentDateBox(QLineEdit* box);
// The date as the box shows it; empty for Null.
QString DateText(const db::Value& date);
// The date typed (checked already); Null when the box is empty.
db::Value DateOf(const QString& text);

// A receipt number as typed: Null for an empty box, nullopt for a text
// that is no whole number of the column's range.
std::optional<db::Value> ReceiptNumberOf(const QString& text);

// Calls `clear` whenever the focus lands on a control of `window` other
// than `cancel` (a press on Cancel that did not close the window ends).
// Called once the window's controls are made.
void EndCancelPressOnFocus(QWidget* window, QWidget* cancel, std::function<void()> clear);

// The description box: at most 30 characters, each word capitalised as it is typed.
QLineEdit* MakeDescriptionBox(QWidget* window, const char* name);
// Each box with its prompt (the prompt's buddy) in the grid's rows from
// `row` on; answers the row after the last.
int AddPromptedRows(QGridLayout* grid, QWidget* window, int row,
                    std::initializer_list<std::pair<const char*, QWidget*>> rows);
// "When Posted:" at (row, column) and the two value labels (when posted,
// posted by) beside it, named `names`.
void AddPostedLabels(QGridLayout* grid, QWidget* window, int row, int column, QLabel* (&labels)[2],
                     const std::array<const char*, 2>& names);

} // namespace payments
