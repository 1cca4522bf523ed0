#pragma once
// The queue processor's one window: it reads the settings, shows itself,
// checks the request, waits, runs the queue and closes 5 seconds after the
// run or the refusal. It asks nothing and offers no close: every outcome is
// a text on its labels.
#include "core/RunWindow.h"
#include "queueprocessor/QueueTypes.h"

class QLabel;

namespace queueprocessor {

class frmProcessDisqualificationsQueue : public core::RunWindow {
    Q_OBJECT
public:
    frmProcessDisqualificationsQueue();

    QLabel* lblLaunchTime;
    QLabel* lblQueueSize;
    QLabel* lblProcessCount;

    // Reads the settings (their boxes come before the window shows), then
    // shows the window and starts its first activation from the event loop.
    void Form_Load();
    // The first activation: the refusal text or the whole request, the
    // closing pause, the unload. Later calls do nothing.
    void activateOnce();

    // The labels as the steps' display (each text painted at once).
    QueueDisplay display();

    // Tests replace these before Form_Load.
    QueueClock clock = ApplicationClock();
    QueueRunOptions options;

private:
    bool Activated = false;
    bool SetupIncomplete = false;
};

// The rules' progress in the shared message window.
RuleWindow MessageRuleWindow();

} // namespace queueprocessor
