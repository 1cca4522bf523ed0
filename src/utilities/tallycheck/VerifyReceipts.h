#pragma once
// The receipt verification: every [Receipts] row checked against the fee or
// restitution payment it belongs to, in two passes (receipts with a receipt
// date, then those without, which get the date of their fee payment), the
// findings written to a log in the data folder, and the log offered when
// something was found.
#include "utilities/tallycheck/VerifyTypes.h"

#include <QString>

namespace tallycheck {

struct VerifyResult {
    bool ran = false; // the database opened and the log was made
    bool stopped = false; // a database error ended the passes early (said in a box)
    long verified = 0; // receipts of the first pass
    long undated = 0; // receipts of the second pass
    long dated = 0; // of those, given their fee payment's date
    long held = 0; // of those, left alone: a window elsewhere holds them (logged)
    long errors = 0; // entries of the log
    QString logPath;
};

// Runs both passes on the session's main database, showing their progress
// on `display` (the progress line once per group of receipts) with the
// hourglass. Each receipt found wrong, and each receipt of the second pass
// left without its date because a window elsewhere holds it, is an entry of
// the log and raises the error count. At the end the log gets its tail and,
// when it holds entries, the question whether to view it: Yes opens it in
// the text editor.
VerifyResult VerifyReceipts(const VerifyDisplay& display, const VerifyOptions& options = {});

} // namespace tallycheck
