/*
 * Holds off closing while work() runs: queryUnload refuses and records the close, and run()
 * repeats it with the same reason after the work returns.
 */
#include "core/RunWindow.h"

#include <utility>

namespace core {

RunWindow::RunWindow(const QString& name, QWidget* parent) : ui::Form(name, parent) { }

bool RunWindow::run(Close close, const std::function<void()>& work)
{
    if (running_)
        return false;
    running_ = true;
    close_ = close;
    stopAsked_ = closeAsked_ = false;
    try {
        work();
    } catch (...) {
        running_ = false;
        throw;
    }
    running_ = false;
    stopAsked_ = false;
    if (!std::exchange(closeAsked_, false))
        return true;
    // running_ is false by now, so queryUnload passes this to the form; if the window stays
    // loaded, run() still answers true.
    unload(closeReason_);
    return !isLoaded();
}

bool RunWindow::queryUnload(ui::CloseReason reason)
{
    if (!running_)
        return ui::Form::queryUnload(reason);
    if (close_ == Close::StopsTheRun)
        stopAsked_ = true;
    closeAsked_ = true;
    closeReason_ = reason;
    return false;
}

} // namespace core
