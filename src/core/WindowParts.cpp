#include "core/WindowParts.h"

#include "platform/ui/ValueText.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace core {

QLineEdit* MakeLineBox(QWidget* parent, const QString& name, int maxLength)
{
    auto* box = Named(new QLineEdit(parent), name);
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    return box;
}

QPushButton* MakeButton(QWidget* parent, const QString& text, const QString& name)
{
    return Named(new QPushButton(text, parent), name);
}

QLabel* MakePrompt(QWidget* parent, const QString& text) { return new QLabel(text, parent); }

OkCancelButtons MakeOkCancel(QWidget* parent)
{
    auto* ok = new QPushButton(QStringLiteral("&OK"), parent);
    ok->setObjectName(QStringLiteral("OkButton"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), parent);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    return {ok, cancel};
}

void MakeStampLabels(QWidget* parent, QLabel* (&labels)[4], const QString& name)
{
    for (int i = 0; i < 4; ++i) {
        labels[i] = new QLabel(parent);
        labels[i]->setObjectName(name + QStringLiteral("_%1").arg(i));
        ui::keepRoomForDateTime(*labels[i]);
    }
}

} // namespace core
