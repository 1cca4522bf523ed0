#pragma once
// A window that runs one long pass at a time. Closing it during the run is
// refused and asks the run to stop; the window closes once the run ends.
#include "platform/ui/Form.h"

namespace clienttools {

class RunWindow : public ui::Form {
public:
    bool running() const { return running_; }

protected:
    using ui::Form::Form;

    void startRun()
    {
        running_ = true;
        stopAsked_ = false;
    }
    void endRun()
    {
        running_ = false;
        stopAsked_ = false;
    }
    // Whether the run is to stop before its next step (a close or a
    // Cancel during it).
    bool stopAsked() const { return stopAsked_; }
    void askStop() { stopAsked_ = true; }
    // Last after a run: the window closes when it was asked to meanwhile.
    void closeIfAsked()
    {
        if (closeAsked_)
            unload();
    }

    bool queryUnload(ui::CloseReason reason) override
    {
        if (!running_)
            return ui::Form::queryUnload(reason);
        stopAsked_ = true;
        closeAsked_ = true;
        return false;
    }

private:
    bool running_ = false;
    bool stopAsked_ = false;
    bool closeAsked_ = false;
};

} // namespace clienttools
