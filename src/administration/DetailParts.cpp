#include "administration/DetailParts.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace administration {

DetailParts MakeDetailParts(QWidget* window, QLabel* (&labels)[4])
{
    for (int i = 0; i < 4; ++i) {
        labels[i] = new QLabel(window);
        labels[i]->setObjectName(QStringLiteral("Label4_%1").arg(i));
    }
    auto* ok = new QPushButton(QStringLiteral("&OK"), window);
    ok->setObjectName(QStringLiteral("OkButton"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), window);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    return {ok, cancel};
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
