#include "administration/DetailParts.h"

#include "core/WindowParts.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace administration {

DetailParts MakeDetailParts(QWidget* window, QLabel* (&labels)[4])
{
    core::MakeStampLabels(window, labels, QStringLiteral("Label4"));
    const core::OkCancelButtons buttons = core::MakeOkCancel(window);
    return {buttons.ok, buttons.cancel};
}

void AddDetailParts(QGridLayout* grid, const DetailParts& parts, QLabel* const (&labels)[4], int column)
{
    QWidget* window = parts.ok->parentWidget();
    grid->addWidget(parts.ok, 0, column);
    grid->addWidget(parts.cancel, 1, column);
    grid->addWidget(new QLabel(QStringLiteral("Date Created:"), window), 2, column - 1);
    grid->addWidget(labels[1], 2, column);
    grid->addWidget(labels[0], 3, column);
    grid->addWidget(new QLabel(QStringLiteral("Last Updated:"), window), 4, column - 1, Qt::AlignTop);
    grid->addWidget(labels[3], 4, column, Qt::AlignTop);
    grid->addWidget(labels[2], 5, column, Qt::AlignTop);
}

} // namespace administration
