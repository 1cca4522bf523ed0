#pragma once
// The agency hours worked report: the posted hours of one year and case type
// ([Agency Hours Summary]) copied into the user's own rows of the work table
// [Agency Hours Report Table], which cvr004.rpt lists by agency.
#include "reports/ReportRequest.h"

#include <QString>

namespace db { class Connection; }

namespace reports {

struct AgencyHoursCopy {
    enum class Outcome { Copied, ClearFailed, CopyFailed };
    Outcome outcome = Outcome::Copied;
    int rows = 0;            // rows written
    QString error;           // the database's text of a failure
};

// In one short transaction: deletes the user's rows, then copies every
// summary row of the year and case type with completed time (whole hours or
// minutes not 0), with Time_Assigned and Time_Completed as hours plus
// minutes / 60. A failure rolls back, so the user's earlier rows stay; other
// users' rows are never touched.
AgencyHoursCopy CopyAgencyHours(db::Connection& connection, const QString& user, int year, const QString& caseType);

// cvr004.rpt for the user's rows, sorted by agency: title line 3 is
// "<year> - <case type description>".
ReportRequest AgencyHoursReportRequest(const QString& user, const QString& yearText, const QString& caseTypeDescription);

// Copies the current user's rows and requests the report; a failure is told
// ("Unable to clear ..." or "Unable to fill ...") and requests nothing.
// True when the report window was given the request.
bool RunAgencyHoursReport(const QString& yearText, const QString& caseType, const QString& caseTypeDescription);

} // namespace reports
