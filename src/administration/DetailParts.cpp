/*
 * Puts a window's two buttons in rows 0 and 1 of a grid column and its stamps from row 2 down.
 */
#include "administration/DetailParts.h"

#include "core/WindowParts.h"

#include <QGridLayout>
#include <QPushButton>

namespace administration {

void AddDetailFooter(QGridLayout* grid, const core::Footer& footer, int column)
{
    grid->addWidget(footer.ok, 0, column);
    grid->addWidget(footer.cancel, 1, column);
    // The captions take column - 1, so `column` must be at least 1; the windows pass 3.
    core::AddStampsDown(grid, footer, 2, column - 1, core::kStampRows, Qt::AlignTop);
}

} // namespace administration
