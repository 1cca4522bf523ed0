#include "core/TabOrder.h"

#include <QPlainTextEdit>
#include <QTextEdit>

namespace core {

namespace {

void tabLeaves(QWidget* w)
{
    if (auto* box = qobject_cast<QPlainTextEdit*>(w))
        box->setTabChangesFocus(true);
    else if (auto* rich = qobject_cast<QTextEdit*>(w))
        rich->setTabChangesFocus(true);
}

} // namespace

void SetTabOrder(std::initializer_list<QWidget*> chain) { SetTabOrder(std::vector<QWidget*>(chain)); }

void SetTabOrder(const std::vector<QWidget*>& chain)
{
    QWidget* previous = nullptr;
    for (QWidget* w : chain) {
        if (!w)
            continue;
        tabLeaves(w);
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

void TabLeavesMultiLineBoxes(QWidget* window)
{
    for (QPlainTextEdit* box : window->findChildren<QPlainTextEdit*>())
        box->setTabChangesFocus(true);
    for (QTextEdit* box : window->findChildren<QTextEdit*>())
        box->setTabChangesFocus(true);
}

} // namespace core
