#pragma once
// Rows of a grid, each a prompt in the first column and its control in the
// second; and prompts and controls side by side along one row.
#include <initializer_list>

class QGridLayout;
class QWidget;

namespace core {

struct PromptRow {
    QWidget* prompt;
    QWidget* control;
};

// The rows from the top of `grid`.
void AddPromptRows(QGridLayout* grid, std::initializer_list<PromptRow> rows);
// `widgets` along `row` of `grid`, one a column from `column` on.
void AddAcross(QGridLayout* grid, int row, std::initializer_list<QWidget*> widgets, int column = 0);

} // namespace core
