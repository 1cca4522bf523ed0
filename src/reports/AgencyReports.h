#pragma once
// The report requests of the agency window and the work-schedule window: an
// agency's directions (cvr016.rpt), its workers (cvr013.rpt) and the listing
// of its workers made for e-mail (AgencyWorkers.rpt). The windows hand them
// to the report window (ShowReportWindow), where the person picks the output.
#include "reports/ReportRequest.h"

#include <QDateTime>
#include <QString>

namespace reports {

// The option chosen on the agency window's Work Schedules tab (optSchedule).
enum class ScheduleOption { Active = 0, All = 1, Complete = 2 };

// "Active Workers", "All Workers" or "Completed Schedules".
QString ScheduleOptionTitle(ScheduleOption option);

// The agency's directions under the letterhead: the agency term + "
// Directions", "{Agencies.ID} = " + the ID, no sort.
ReportRequest AgencyDirectionsRequest(qint32 agencyId);

// "Active Workers by Listing" of one agency: active schedules, or every
// schedule of the agency with All and Complete; sorted by agency name and
// client.
ReportRequest AgencyWorkersRequest(qint32 agencyId, ScheduleOption option);

// "Workers by Agency Listing": title line 3 the agency's name, line 4 the
// option's wording; sorted by assigned completion (latest first) and client;
// addressed to the agency's e-mail with the subject "<option> as of <now>".
ReportRequest AgencyWorkersListingRequest(qint32 agencyId, const QString& agencyName, ScheduleOption option,
                                          const QString& agencyEmail, const QDateTime& now);

} // namespace reports
