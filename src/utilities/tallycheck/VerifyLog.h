#pragma once
// The receipt verification log: a plain-text file in the data folder with a
// head, one entry per receipt found wrong and a tail with their count.
// UTF-8, every line ending with CR LF.
#include "core/RunLog.h"

#include <QDateTime>
#include <QString>

namespace tallycheck {

// "Verify Receipts Log " + the general date text of `when` with every "/"
// and ":" turned into "_" + ".log", in `dataFolder` (which ends with "/"
// and is left as it is).
QString VerifyLogPath(const QString& dataFolder, const QDateTime& when);

class VerifyLog : public core::RunLog {
public:
    // Creates (or empties) the file and writes the head: "Verify Receipts
    // Log", an empty line, "Started at " and the time, an empty line, the
    // rule. False, after the box that says why, when it cannot be created.
    bool open(const QString& path, const QDateTime& started);
    // An empty line, then the entry (which may hold a CR LF of its own).
    void write(const QString& entry) { writeEntry(entry); }
    // An empty line, the rule, "Completed at " and the time, "Total of n
    // error(s) reported.", the rule; then the file closes.
    void close(const QDateTime& completed, long errors) { RunLog::close(completed, errors, {}); }
};

} // namespace tallycheck
