#pragma once
// Rows of a grid, each a prompt in the first column and its control in the
// second.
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

} // namespace core
