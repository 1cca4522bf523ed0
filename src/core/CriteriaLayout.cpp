#include "core/CriteriaLayout.h"

#include "core/WindowParts.h"
#include "platform/ui/Form.h"

#include <QBoxLayout>
#include <QPushButton>

namespace core {

void FieldsOverProceedAndCancel(ui::Form* form, QLayout* fields, QPushButton* proceed, QPushButton* cancel)
{
    auto* all = new QVBoxLayout(form);
    all->addLayout(fields);
    all->addStretch(1);
    all->addLayout(ButtonsAtRight({proceed, cancel}));
    form->setDefaultButton(proceed);
    form->setCancelButton(cancel);
}

} // namespace core
