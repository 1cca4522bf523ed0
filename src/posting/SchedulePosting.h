#pragma once
// Work schedule posting: every unposted completed schedule whose agency,
// case and client exist, with a date in the valid years, is stamped as
// posted with its decimal hours (Time_Assigned, Time_Completed) and its hours
// and minutes are added to the [Agency Hours Summary] row of its agency, its
// case's case type and the year of its ending (else starting) date.
//
// Error entries: "Unable to find Agency ..." (a schedule whose agency is not
// on file, agency 0 included), missing dates with hours, the ending date
// before the starting date, a year too early or too late; "Total Hours blank
// ..." and "Total Minutes blank ..." go with a schedule that is posted all
// the same. Rejected without a word: no agency ID, a missing case, a case
// with client 0, no dates and no hours.
#include "posting/PostingContext.h"

namespace posting {

// Posts the unposted completed work schedules (see ItemPass.h). Throws as
// ProcessPayments does.
PassCounts ProcessWorkSchedules(PostingContext& context);

} // namespace posting
