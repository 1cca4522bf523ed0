#pragma once
// A close that comes while a window's run lets window events through: armed
// just before the run starts, a zero-time timer closes the window at the
// run's first yield, by default through its close event (as the title bar's
// close does), and notes whether the window was still there right after.
#include "platform/ui/Form.h"

#include <QPointer>
#include <QTimer>

#include <functional>

namespace testenv {

class CloseDuringRun {
public:
    explicit CloseDuringRun(ui::Form& window, std::function<void(ui::Form&)> close = {})
    {
        QTimer::singleShot(0, &window, [this, w = QPointer<ui::Form>(&window), close = std::move(close)] {
            fired_ = true;
            if (close)
                close(*w);
            else
                w->close();
            stayed_ = w && w->isLoaded() && w->isVisible();
        });
    }

    // The close came (the run let events through).
    bool fired() const { return fired_; }
    // The window was still open, and shown, right after the close.
    bool stayed() const { return stayed_; }

private:
    bool fired_ = false;
    bool stayed_ = false;
};

} // namespace testenv
