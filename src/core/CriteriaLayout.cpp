/*
 * Makes a Proceed and Cancel pair and lays it out under a window's fields. makeProceedAndCancel
 * must run first, since the layout function uses both button pointers, which start out null.
 */
#include "core/CriteriaLayout.h"

#include "core/WindowParts.h"
#include "platform/ui/Form.h"

#include <QBoxLayout>
#include <QPushButton>

namespace core {

void ProceedAndCancel::makeProceedAndCancel(QWidget* parent, const QString& proceedText, const QString& cancelText)
{
    cmdProceed = MakeButton(parent, proceedText, QStringLiteral("cmdProceed"));
    cmdCancel = MakeButton(parent, cancelText, QStringLiteral("cmdCancel"));
}

void FieldsOverProceedAndCancel(ui::Form* form, QLayout* fields, const ProceedAndCancel& buttons)
{
    auto* all = new QVBoxLayout(form);
    all->addLayout(fields);
    // Spare height gathers here, holding the fields at the top and the buttons at the bottom.
    all->addStretch(1);
    all->addLayout(ButtonsAtRight({buttons.cmdProceed, buttons.cmdCancel}));
    form->setDefaultButton(buttons.cmdProceed);
    form->setCancelButton(buttons.cmdCancel);
}

} // namespace core
