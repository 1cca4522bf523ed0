#pragma once
// What the queue processor's steps are given: where their texts go (the
// window's three labels), the clock they read and pause on, and the rules'
// progress window.
#include "disqualifications/RuleTypes.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace queueprocessor {

// The program's title: the caption of its boxes and the start of its log notes.
inline constexpr const char* kProgramTitle = "CVProcessDisqualificationsQueue";

// The three labels. Each setter shows the text at once; letThrough lets the
// window handle what is pending. Every part may be empty.
struct QueueDisplay {
    std::function<void(const QString&)> launchTime;   // lblLaunchTime
    std::function<void(const QString&)> queueSize;    // lblQueueSize
    std::function<void(const QString&)> processCount; // lblProcessCount
    std::function<void()> yield;

    void setLaunchTime(const QString& t) const { if (launchTime) launchTime(t); }
    void setQueueSize(const QString& t) const { if (queueSize) queueSize(t); }
    void setProcessCount(const QString& t) const { if (processCount) processCount(t); }
    void letThrough() const { if (yield) yield(); }
};

// The time and the pauses of the run (the program's clock; tests move their own).
struct QueueClock {
    std::function<QDateTime()> now;
    std::function<void(int ms)> pause;
};

// The clock of the application context: its time, and pauses that keep the
// windows painted.
QueueClock ApplicationClock();

// The rules' message window: show answers the progress of one rebuild (with
// step texts and counts when details is set); close ends it. Empty: no window.
struct RuleWindow {
    std::function<disqualifications::Progress(const QString& caption, bool details)> show;
    std::function<void()> close;
};

struct QueueRunOptions {
    RuleWindow ruleWindow;
    disqualifications::RuleLimits limits;
    // Tests make a rebuild fail through these (agency or client ID).
    disqualifications::FaultHook agencyFault;
    disqualifications::FaultHook clientFault;
};

} // namespace queueprocessor
