/*
 * Applies a control's state at once if the control exists, and otherwise keeps it under the
 * address of the pointer that will hold it. That pointer must stay in place while an entry waits,
 * since it is read again later.
 */
#include "core/PageButtons.h"

#include <QWidget>

#include <algorithm>

namespace core {

namespace {

void apply(QWidget* w, std::optional<bool> enabled, std::optional<bool> visible)
{
    if (enabled)
        w->setEnabled(*enabled);
    if (visible)
        w->setVisible(*visible);
}

} // namespace

void PageButtons::put(const void* place, WidgetAt widget, std::optional<bool> enabled, std::optional<bool> visible)
{
    if (QWidget* w = widget(place)) {
        apply(w, enabled, visible);
        return;
    }
    auto kept = std::ranges::find(kept_, place, &Kept::place);
    if (kept == kept_.end())
        kept = kept_.insert(kept_.end(), Kept{place, widget, {}, {}});
    // Only the kind given is overwritten, so a kept visibility survives a later change of
    // enabling.
    if (enabled)
        kept->enabled = enabled;
    if (visible)
        kept->visible = visible;
}

void PageButtons::controlsMade()
{
    // The test also applies the state; entries whose control is still null stay for a later call.
    std::erase_if(kept_, [](const Kept& k) {
        QWidget* w = k.widget(k.place);
        if (w)
            apply(w, k.enabled, k.visible);
        return w != nullptr;
    });
}

} // namespace core
