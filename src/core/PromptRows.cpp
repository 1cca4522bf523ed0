/*
 * Places widgets in a grid layout, as prompt and control pairs down its rows or side by side along
 * one.
 */
#include "core/PromptRows.h"

#include <QGridLayout>

namespace core {

void AddPromptRows(QGridLayout* grid, std::initializer_list<PromptRow> rows)
{
    int row = 0;
    for (const PromptRow& r : rows) {
        grid->addWidget(r.prompt, row, 0);
        // The row advances only after the control is placed, so both widgets of a pair share it.
        grid->addWidget(r.control, row++, 1);
    }
}

void AddAcross(QGridLayout* grid, int row, std::initializer_list<QWidget*> widgets, int column)
{
    for (QWidget* w : widgets)
        grid->addWidget(w, row, column++);
}

} // namespace core
