#include "core/TabOrder.h"

#include <QPlainTextEdit>
#include <QTextEdit>

namespace core {

void SetTabOrder(std::initializer_list<QWidget*> chain) { SetTabOrder(std::vector<QWidget*>(chain)); }

void SetTabOrder(const std::vector<QWidget*>& chain)
{
    QWidget* previous = nullptr;
    for (QWidget* w : chain) {
        if (!w)
            continue;
        if (auto* box = qobject_cast<QPlainTextEdit*>(w))
            box->setTabChangesFocus(true);
        else if (auto* rich = qobject_cast<QTextEdit*>(w))
            rich->setTabChangesFocus(true);
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

} // namespace core
