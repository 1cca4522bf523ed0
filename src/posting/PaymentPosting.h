#pragma once
// Fee payment posting: every unposted fee payment whose case has a client
// and whose date lies in the valid years is stamped as posted (with its
// case's client), added to the [Daily Receipts] total of its date, case type
// and user, and its case's [Fee Balance Due] becomes the total fee less every
// fee payment recorded on the case, posted or not.
//
// Rejected without an entry: a payment whose case is missing or has client 0.
// Rejected with an error entry: no payment date ("Unknown Payment date."), a
// year outside the valid ones ("Payment date of ... has a bad year."), no
// amount ("Unknown Payment amount.").
#include "posting/PostingContext.h"

namespace posting {

// Posts the unposted fee payments (see ItemPass.h for how items are written).
// Throws db::DbError when the pass cannot go on, RunStopped when the log
// cannot be written.
PassCounts ProcessPayments(PostingContext& context);

} // namespace posting
