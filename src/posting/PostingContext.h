#pragma once
// What the stages of a posting run share: the posting connection, the
// posting user, the valid years, where error entries go, and the window's
// status line and progress bar.
#include "posting/PostingYears.h"

#include <QString>

#include <functional>

namespace db { class Connection; }

namespace posting {

class PostingErrors;

// The window's side of a run; every member may be empty.
struct PostingFeedback {
    std::function<void(const QString&)> status;    // the status line, painted at once
    std::function<void(long maximum)> showProgress; // the progress bar from 0, shown
    std::function<void(long value)> setProgress;
    std::function<void()> hideProgress;
    std::function<void()> yield;                    // handle pending window events

    void setStatus(const QString& text) const { if (status) status(text); }
    void show(long maximum) const { if (showProgress) showProgress(maximum); }
    void step(long value) const { if (setProgress) setProgress(value); if (yield) yield(); }
    void hide() const { if (hideProgress) hideProgress(); }
};

struct PostingContext {
    db::Connection& connection;   // the posting connection, open
    QString userName;             // written into [Posted By]
    PostingYears years;
    PostingErrors& errors;
    PostingFeedback feedback;
};

// The counts of one posting pass.
struct PassCounts {
    long found = 0;       // unposted items when the pass began
    long processed = 0;   // items visited
    long posted = 0;      // items posted (committed)
    long held = 0; // items left for the next run: open in a window elsewhere
};

} // namespace posting
