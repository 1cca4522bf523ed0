#pragma once
// The work-schedule letter to an agency (one schedule of a client) and the
// work-schedule report of a case: both letter-like reports under the
// organisation's letterhead, whose letter fields (Aux1 to Aux6) come from the
// settings row, the case and the jurisdiction that referred it. The
// work-schedule window's and the case window's print buttons call these.
#include "reports/ReportRequest.h"

#include <QStringList>

namespace reports {

// A letter request read from the database, or why there is none.
struct PreparedLetter {
    bool ok = false;
    QString failure;        // the critical message when not ok (empty: already told, as a connection failure)
    QStringList warnings;   // information messages, shown before the report window
    ReportRequest request;
};

// Reads the settings row, the schedule, the case, the schedule's agency and
// client (a missing one: "Unable to retrieve <table> table. Schedule not
// generated."), then the referring jurisdiction. The agency's
// Work_Schedule_Destination and E_Mail choose the output and recipient; the
// subject names the client. The report file is [Parameters].[Work Schedule
// Report] in the reports folder (cvr006.rpt when Null, cvr028.rpt when
// empty); a name with a folder part is refused.
PreparedLetter PrepareWorkScheduleLetter(qint32 scheduleId, qint32 caseId);

// Shows the warnings, then the letter in the report window; or the failure,
// leaving an open report window as it was.
void CreateWorkScheduleLetter(qint32 scheduleId, qint32 caseId);

// The case's schedules in cvr028.rpt with the letter fields (defaults when
// the settings row or the case is missing), the completed total (Aux7,
// "1,234.00") and the last completion date (Aux8); sorted by agency before
// completion date when byAgency, else the other way round.
PreparedLetter PrepareWorkScheduleReport(qint32 caseId, bool byAgency);
void PrintWorkScheduleReport(qint32 caseId, bool byAgency);

} // namespace reports
