#pragma once
// Restitution posting: every unposted restitution payment whose case has a
// client and whose date lies in the valid years is stamped as posted (with
// its case's client), and its case's [Restitution Balance Due] becomes the
// total restitution less every restitution payment recorded on the case.
//
// A payment without a case is told in an information box of its own (not an
// error entry): "Restitution of <amount> does not have a valid case ID." or
// "Restitution has a no payment and no case ID.". Rejected without a word: a
// missing case, a case with client 0. Error entries: "Unknown Restitution
// date.", "Restitution date of ... has a bad year.".
#include "posting/PostingContext.h"

namespace posting {

// Posts the unposted restitution payments (see ItemPass.h). Throws as
// ProcessPayments does.
PassCounts ProcessRestitution(PostingContext& context);

} // namespace posting
