#pragma once
// What the rules say of the controls of a window's pages made when first
// shown (their buttons, a box beside them): enabled or not, hidden or not.
// The rules write here whether the control is made or not; a control made
// takes it at once, one not made yet when its page is made (the last word
// of each kind counts, as on the control itself).
//
//   buttons.setEnabled(c.cmdPayment[0], false);   // c.cmdPayment[0] may still be null
//   page->whenMade([&] { buttons.controlsMade(); });
#include <optional>
#include <vector>

class QWidget;

namespace core {

class PageButtons {
public:
    // `control` is the place that holds the control (null until it is made),
    // not a copy of it.
    template <class W> void setEnabled(W* const& control, bool enabled) { put(&control, &widgetAt<W>, enabled, std::nullopt); }
    template <class W> void setVisible(W* const& control, bool visible) { put(&control, &widgetAt<W>, std::nullopt, visible); }

    // Puts what was kept on the controls made since.
    void controlsMade();
    // Controls whose state waits for them to be made.
    std::size_t waiting() const { return kept_.size(); }

private:
    using WidgetAt = QWidget* (*)(const void*);
    template <class W> static QWidget* widgetAt(const void* place) { return *static_cast<W* const*>(place); }

    struct Kept {
        const void* place;
        WidgetAt widget;
        std::optional<bool> enabled, visible;
    };

    void put(const void* place, WidgetAt widget, std::optional<bool> enabled, std::optional<bool> visible);

    std::vector<Kept> kept_;
};

} // namespace core
