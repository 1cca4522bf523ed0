/*
 * Puts off building a page: make() runs the control factory once, then the queued steps in the
 * order they were added; showing the page triggers it.
 */
#include "core/LazyPage.h"

#include <utility>

namespace core {

LazyPage::LazyPage(QWidget* parent, const QString& name, std::function<void(QWidget&)> makeControls)
    : QWidget(parent), makeControls_(std::move(makeControls))
{
    setObjectName(name);
}

void LazyPage::make()
{
    if (made_)
        return;
    // Set before the factory runs, so a nested make() returns at once.
    made_ = true;
    std::exchange(makeControls_, {})(*this);
    for (const auto& step : std::exchange(steps_, {}))
        step();
}

void LazyPage::whenMade(std::function<void()> step)
{
    if (made_)
        step();
    else
        steps_.push_back(std::move(step));
}

void LazyPage::setVisible(bool visible)
{
    if (visible)
        make();
    QWidget::setVisible(visible);
}

} // namespace core
