/*
 * Fills in the report requests for one agency: the report file, its tables, titles, record
 * selection and sort order. Nothing is queried or shown here; the functions only build text and
 * return it in a ReportRequest. agencyRequest sets what the requests share, and the two worker
 * lists put their selection together from the same agency condition, with a condition on
 * completion in front where the option calls for one.
 */
#include "reports/AgencyReports.h"

#include "core/GeneralDate.h"
#include "core/Session.h"
#include "core/SettingsReaders.h"
#include "platform/report/ReportFiles.h"

namespace reports {

namespace {

ReportRequest agencyRequest(const char* file, const char* tables)
{
    ReportRequest r;
    r.ReportSource = report::ReportFilePath(QString::fromLatin1(file));
    r.Tables = QString::fromLatin1(tables);
    r.ConnectionString = core::session().MainConnectionString;
    return r;
}

// For agency 12 this gives "{Work_Schedules.Agency ID} = 12". It fits only reports that read the
// work schedules.
QString ofAgency(qint32 agencyId) { return QStringLiteral("{Work_Schedules.Agency ID} = ") + QString::number(agencyId); }

// Ends in AND, so it must be followed by another condition and cannot stand alone.
const QString NotCompleted = QStringLiteral("{Work_Schedules.Completed} = False AND ");

} // namespace

QString ScheduleOptionTitle(ScheduleOption option)
{
    // Active shares the default branch, so a value without a case of its own is also titled
    // "Active Workers".
    switch (option) {
    case ScheduleOption::All: return QStringLiteral("All Workers");
    case ScheduleOption::Complete: return QStringLiteral("Completed Schedules");
    default: return QStringLiteral("Active Workers");
    }
}

ReportRequest AgencyDirectionsRequest(qint32 agencyId)
{
    ReportRequest r = agencyRequest("cvr016.rpt", "[Agencies]");
    r.UseAddress = 1;
    r.ReportTitle = core::SettingOrShown(QStringLiteral("Agency"), core::GetAgencyTerm) + QStringLiteral(" Directions");
    // This report reads the Agencies table and not the schedules, so the condition is written out
    // here instead of taken from ofAgency.
    r.SelectInfo = QStringLiteral("{Agencies.ID} = ") + QString::number(agencyId);
    return r;
}

ReportRequest AgencyWorkersRequest(qint32 agencyId, ScheduleOption option)
{
    ReportRequest r = agencyRequest("cvr013.rpt", "[Work Schedules]");
    r.ReportTitle = QStringLiteral("Active Workers by Listing");
    // the title stays whatever the option: All and Complete list every schedule
    r.SelectInfo = (option == ScheduleOption::Active ? NotCompleted : QString()) + ofAgency(agencyId);
    // The selection holds a single agency, so in effect the clients' last and first names decide
    // the order.
    r.SortInfo = QStringLiteral("{Agencies.Name},{Clients.Last Name},{Clients.First Name}");
    return r;
}

ReportRequest AgencyWorkersListingRequest(qint32 agencyId, const QString& agencyName, ScheduleOption option,
                                          const QString& agencyEmail, const QDateTime& now)
{
    ReportRequest r = agencyRequest("AgencyWorkers.rpt", "[Work Schedules],[Cases],[Clients]");
    r.ReportTitle = QStringLiteral("Workers by Agency Listing");
    r.Title3 = agencyName;
    r.Title4 = ScheduleOptionTitle(option);
    // Complete for agency 12 gives "{Work_Schedules.Completed} = True AND {Work_Schedules.Agency
    // ID} = 12". A new option needs its own case here; without one SelectInfo stays empty and does
    // not limit the report to the agency.
    switch (option) {
    case ScheduleOption::Active: r.SelectInfo = NotCompleted + ofAgency(agencyId); break;
    case ScheduleOption::All: r.SelectInfo = ofAgency(agencyId); break;
    case ScheduleOption::Complete:
        r.SelectInfo = QStringLiteral("{Work_Schedules.Completed} = True AND ") + ofAgency(agencyId);
        break;
    }
    r.SortInfo = QStringLiteral("{Cases.Assigned Completion} DESC,{Clients.Last Name},{Clients.First Name}");
    r.EmailTo = agencyEmail;
    // Title4 must be set before this point, because the subject and the message both repeat it.
    // The time comes from the caller, so the same arguments give the same subject.
    r.EmailSubject = r.Title4 + QStringLiteral(" as of ") + core::GeneralDateText(now);
    r.EmailMessage = QStringLiteral("The attached PDF shows the list of ") + r.Title4
        + QStringLiteral(" in decending order of their assigned completion.");
    return r;
}

} // namespace reports
