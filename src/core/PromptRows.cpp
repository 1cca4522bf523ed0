#include "core/PromptRows.h"

#include <QGridLayout>

namespace core {

void AddPromptRows(QGridLayout* grid, std::initializer_list<PromptRow> rows)
{
    int row = 0;
    for (const PromptRow& r : rows) {
        grid->addWidget(r.prompt, row, 0);
        grid->addWidget(r.control, row++, 1);
    }
}

} // namespace core
