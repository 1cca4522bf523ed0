#pragma once
// The case date check: every case's completion, assigned completion,
// continuance, registration and referral dates are checked against the
// valid years (the assigned completion may lie up to three years after the
// last one), and a case without a referral date is reported. Each finding
// is an error entry; nothing is changed. Reads on a connection of its own.
#include "posting/PostingContext.h"

namespace posting {

// When the database cannot be opened or read, that is reported as one error
// entry ("The case dates could not be checked ...") and the check ends.
void CheckCaseDates(const PostingYears& years, PostingErrors& errors, const PostingFeedback& feedback);

} // namespace posting
