#pragma once
// The posting log: a plain-text file in the data folder that holds the
// options of a run, its error entries and a footer with their count. UTF-8,
// every line ending with CR LF.
#include "core/RunLog.h"

#include <QDateTime>
#include <QString>

namespace posting {

// "Post Log " + the general date text of `started` with "/" and ":" turned
// into "_" + ".log", in `dataFolder` (which ends with "/").
QString PostingLogPath(const QString& dataFolder, const QDateTime& started);

// What a run posts, as the window's boxes choose it and the log's header
// records it.
struct PostingChoices {
    bool payments = false;
    bool restitution = false;
    bool schedules = false;
    bool clear = false;
    bool checkDates = false;
    QString startYearText;
    QString endYearText;
};

class PostingLog : public core::RunLog {
public:
    // Creates (or empties) the file and writes the header; false when the
    // file cannot be created or written (see failure()).
    bool open(const QString& path, const QDateTime& started, const PostingChoices& choices);
    // The footer, then the file is closed; false when it cannot be written.
    // `held`: rows left for the next run because windows elsewhere held them.
    bool close(const QDateTime& completed, long errorCount, long held = 0);
};

} // namespace posting
