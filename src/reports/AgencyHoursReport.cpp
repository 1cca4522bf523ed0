/*
 * Fills a work table with one user's rows for a year and case type and then requests the report
 * that reads them. RunAgencyHoursReport controls the sequence: it opens a connection, has
 * CopyAgencyHours replace the user's rows, closes the connection and hands the request to the
 * report window. The user name links the two halves, since the rows are stored under it and the
 * report selects by it. Database errors in the copy come back as an outcome, which is turned into
 * a message here.
 */
#include "reports/AgencyHoursReport.h"

#include "core/Connections.h"
#include "core/Session.h"
#include "core/SettingsReaders.h"
#include "platform/db/Connection.h"
#include "platform/db/NamedRow.h"
#include "platform/report/Formula.h"
#include "platform/report/ReportFiles.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"
#include "reports/frmCrystalXI.h"

namespace reports {

namespace {

// Whole hours and the minutes beyond them as hours; Null when either is.
db::Value fractionalHours(const db::Value& hours, const db::Value& minutes)
{
    // An unknown part makes the whole time unknown; treating Null as 0 would show a total that is
    // too low.
    if (hours.isNull() || minutes.isNull())
        return db::Value();
    // Dividing by 60.0 keeps the fraction, which a whole-number division would drop. The sum is
    // rounded to single precision and then widened: 7 hours 30 minutes give exactly 7.5, 7 hours
    // 20 minutes about 7.3333335.
    return db::Value(double(float(double(hours.toLong()) + double(minutes.toLong()) / 60.0)));
}

} // namespace

AgencyHoursCopy CopyAgencyHours(db::Connection& c, const QString& user, int year, const QString& caseType)
{
    AgencyHoursCopy out;
    try {
        // The transaction opened here stays open into the second try block, so the delete and the
        // inserts take effect together or not at all.
        c.BeginTransaction();
        c.Execute(QStringLiteral("DELETE FROM [Agency Hours Report Table] WHERE [User] = ?"), {user});
    } catch (const db::DbError& e) {
        // BeginTransaction may itself have failed, and then there is nothing to roll back.
        if (c.InTransaction())
            c.RollbackTransaction();
        out.outcome = AgencyHoursCopy::Outcome::ClearFailed;
        out.error = e.description();
        return out;
    }
    // A separate try block, so that the caller can tell a failed copy from a failed clearing.
    try {
        // A row with 0 hours and 15 minutes counts. A comparison with Null is not true, so Null
        // hours with 0 minutes are left out, while Null hours with 30 minutes are copied with a
        // Null Time_Completed.
        const db::ResultTable summary = c.Query(
            QStringLiteral("SELECT [Agency ID], [Year], [Type], [Hours Assigned], [Minutes_Assigned], [Hours Completed], "
                           "[Minutes_Completed] FROM [Agency Hours Summary] "
                           "WHERE [Year] = ? AND [Type] = ? AND ([Hours Completed] <> 0 OR [Minutes_Completed] <> 0)"),
            {year, caseType});
        std::vector<db::Params> rows;
        rows.reserve(summary.rows.size());
        const db::Column agency(summary, u"Agency ID"), summaryYear(summary, u"Year"), summaryType(summary, u"Type"),
            hoursAssigned(summary, u"Hours Assigned"), minutesAssigned(summary, u"Minutes_Assigned"),
            hoursCompleted(summary, u"Hours Completed"), minutesCompleted(summary, u"Minutes_Completed");
        // The ten values must stand in the order of the ten columns in the INSERT below; each
        // computed time follows the hours and minutes it is made from.
        for (const auto& s : summary.rows)
            rows.push_back({user, agency(s), summaryYear(s), summaryType(s), hoursAssigned(s), minutesAssigned(s),
                            fractionalHours(hoursAssigned(s), minutesAssigned(s)), hoursCompleted(s), minutesCompleted(s),
                            fractionalHours(hoursCompleted(s), minutesCompleted(s))});
        // With no matching rows the insert is skipped but the delete is still committed: the
        // user's old rows go, and the outcome is Copied with 0 rows.
        if (!rows.empty())
            c.ExecuteBatch(QStringLiteral("INSERT INTO [Agency Hours Report Table] ([User], [Agency ID], [Year], [Type], "
                                          "[Hours Assigned], [Minutes_Assigned], [Time_Assigned], [Hours Completed], "
                                          "[Minutes_Completed], [Time_Completed]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                           rows);
        c.CommitTransaction();
        // Set after the commit, so a failed commit leaves the count at 0.
        out.rows = int(rows.size());
    } catch (const db::DbError& e) {
        if (c.InTransaction())
            c.RollbackTransaction();
        out.outcome = AgencyHoursCopy::Outcome::CopyFailed;
        out.error = e.description();
    }
    return out;
}

ReportRequest AgencyHoursReportRequest(const QString& user, const QString& yearText, const QString& caseTypeDescription)
{
    ReportRequest r;
    r.ReportTitle = core::SettingOrShown(QStringLiteral("Agency"), core::GetAgencyTerm) + QStringLiteral(" Hours Worked Listing");
    r.Title3 = yearText + QStringLiteral(" - ") + caseTypeDescription;
    r.ReportSource = report::ReportFilePath(QStringLiteral("cvr004.rpt"));
    r.Tables = QStringLiteral("[Agency Hours Report Table]");
    // The work table holds rows of several users, so without this filter the report would mix
    // them. The name is quoted because it becomes text inside a formula.
    r.SelectInfo = QStringLiteral("{Agency_Hours_Report_Table.User} = ") + report::quoteFormulaString(user);
    r.SortInfo = QStringLiteral("{Agencies.Sort Name}");
    r.ConnectionString = core::session().MainConnectionString;
    return r;
}

bool RunAgencyHoursReport(const QString& yearText, const QString& caseType, const QString& caseTypeDescription)
{
    ui::WaitCursor hourglass;
    // Read once, so that the rows are written and selected under the same name.
    const QString user = core::session().CurrentUserName;
    db::Connection c;
    if (!core::OpenConnection(c, core::session().MainConnectionString))
        return false;
    // yearText must be a plain number, because toInt gives 0 for other text.
    const AgencyHoursCopy copy = CopyAgencyHours(c, user, yearText.toInt(), caseType);
    // The connection is not needed any more: the copy is committed or rolled back, and the report
    // request carries its own connection string.
    core::CloseConnection(c);
    switch (copy.outcome) {
    case AgencyHoursCopy::Outcome::ClearFailed:
        ui::MsgBox(QStringLiteral("Unable to clear [Agency Hours Report Table] for user '") + user
                       + QStringLiteral("' at this time. Try again later."),
                   ui::vbInformation);
        return false;
    case AgencyHoursCopy::Outcome::CopyFailed:
        ui::MsgBox(QStringLiteral("Unable to fill [Agency Hours Report Table] for user '") + user
                       + QStringLiteral("' at this time. Nothing was changed; try again later.\n\n") + copy.error,
                   ui::vbExclamation);
        return false;
    // Also reached when no rows were copied; the report is then requested for an empty selection.
    case AgencyHoursCopy::Outcome::Copied:
        break;
    }
    try {
        ShowReportWindow(AgencyHoursReportRequest(user, yearText, caseTypeDescription));
    } catch (const db::DbError& e) {
        ui::MsgBox(e.description(), ui::vbCritical);
        return false;
    }
    return true;
}

} // namespace reports
