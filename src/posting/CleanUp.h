#pragma once
// The clean-up before posting: empty cases whose client is gone, skill
// entries of clients that are gone, and fee payments of $0.00 with no date,
// description or notes are deleted, with the information boxes that tell
// the user so. An empty orphan case that something is attached to stays,
// and the box names what is attached.
#include "posting/PostingContext.h"
#include "platform/db/Value.h"

namespace posting {

// The counts of what was deleted.
struct CleanUpCounts {
    long cases = 0;
    long clientSkills = 0;
    long zeroPayments = 0;
    long held = 0; // rows left for a later run: open in a window elsewhere
};

// Runs on the posting connection; each pass deletes in one transaction,
// leaving the rows that windows elsewhere hold (claimed or record-locked)
// for a later run. The count boxes come after each pass's deletion.
// Throws db::DbError when a pass cannot be done (nothing of it is deleted).
CleanUpCounts CleanUpBeforePosting(db::Connection& connection, const PostingFeedback& feedback);

// An orphan case is empty when its docket number, notes, referral and
// assigned completion dates are Null and its totals, hours, court charge and
// completion code are 0 (a Null there is not 0).
struct OrphanCase {
    db::Value docketNumber, notes, dateReferred, assignedCompletion;
    db::Value totalFee, totalRestitution, hoursAssigned, courtCharge, completionCode;
    bool isEmpty() const;
};

} // namespace posting
