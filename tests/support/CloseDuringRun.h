#pragma once
// A close that comes while a window's run lets window events through: armed
// just before the run starts, a zero-time timer closes the window at the
// run's first yield, by default through its close event (as the title bar's
// close does), and notes whether the window was still there right after.
#include "platform/ui/Form.h"

#include <QAbstractButton>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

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

// Clicks the button that starts the window's run with a close (the title
// bar's) armed for the run's first yield: success when the close came and
// the window stayed through it.
inline ::testing::AssertionResult closeWaitsForTheRun(ui::Form& window, QAbstractButton* start)
{
    CloseDuringRun close(window);
    QTest::mouseClick(start, Qt::LeftButton);
    if (!close.fired())
        return ::testing::AssertionFailure() << "the run let no close through";
    if (!close.stayed())
        return ::testing::AssertionFailure() << "the window went before the run's end";
    return ::testing::AssertionSuccess();
}

} // namespace testenv
