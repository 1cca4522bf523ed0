#pragma once
// The base of a window that runs with window events let through (a run that
// shows its progress). While the run goes, no close takes the window from
// under it: a close (the title bar's, Alt+F4, the program's own unloads as
// the session ends) is refused then, a run that can stop is asked to at its
// next step, and the window closes once the run has ended.
#include "platform/ui/Form.h"

#include <functional>

namespace core {

class RunWindow : public ui::Form {
    Q_OBJECT
public:
    // Whether a close during the run lets it go on to its end or stops it;
    // either way the window closes when the run has ended.
    enum class Close { AfterTheRun, StopsTheRun };

    explicit RunWindow(const QString& name, QWidget* parent = nullptr);

    bool running() const { return running_; }

protected:
    // Runs `work` as the window's run. False when a close came meanwhile and
    // the window has closed since, or when a run goes already (a second
    // press let through during it, which does nothing): the caller returns
    // at once, touching nothing of the window.
    bool run(Close close, const std::function<void()>& work);
    // A close or a stop was asked during a run that stops.
    bool stopAsked() const { return stopAsked_; }
    // Asks the run to stop at its next step (a Cancel during it).
    void askStop() { stopAsked_ = true; }

    bool queryUnload(ui::CloseReason reason) override;

private:
    bool running_ = false;
    Close close_ = Close::AfterTheRun;
    bool stopAsked_ = false;
    bool closeAsked_ = false;
    ui::CloseReason closeReason_ = ui::vbFormCode;
};

} // namespace core
