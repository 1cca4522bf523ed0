#pragma once
// Clearing the earlier postings of one kind, so that the posting pass of the
// same run rebuilds that kind's figures from every item on file. Each routine
// is one transaction: it clears wholly, or (after a failure, which becomes a
// counted error entry) changes nothing and answers false, and that kind is
// then not posted in this run.
//
// Payments: [Daily Receipts] emptied, every fee payment unstamped, each
// case's [Fee Balance Due] set to its total fee less its fee payments.
// Restitution: every restitution payment unstamped, each case's
// [Restitution Balance Due] set to its total restitution less its payments.
// Work schedules: [Agency Hours Summary] and [Agency Hours Report Table]
// emptied, every schedule unstamped.
#include "posting/PostingContext.h"

namespace posting {

bool ClearPaymentPosting(PostingContext& context);
bool ClearRestitutionPosting(PostingContext& context);
bool ClearWorkSchedulePosting(PostingContext& context);

} // namespace posting
