/*
 * Turns a menu report ID into what a report run needs: title, file path, tables, selection, sort
 * order and connection string. menuReportRequest fills these from a fixed table and computes the
 * two parts that vary, while menuReportAvailable builds the same request just to test that its
 * file exists.
 */
#include "mainwindow/ReportRequests.h"

#include "core/Session.h"
#include "core/SettingsReaders.h"
#include "platform/report/ReportFiles.h"

#include <QFileInfo>

namespace mainwindow {

QString dailyReceiptsSelection(const QDate& date)
{
    // The numbers go in without leading zeros. An invalid date, which is the default in
    // menuReportRequest, gives Date(0,0,0).
    return QStringLiteral("{Daily_Receipts.Date} = Date(") + QString::number(date.year()) + u','
        + QString::number(date.month()) + u',' + QString::number(date.day()) + u')';
}

QString reportSource(const QString& fileName) { return report::ReportFilePath(fileName); }

bool menuReportAvailable(const QString& id)
{
    if (hasMenuTarget(id))
        return true;
    // Only the file path of this request is used, so the default date does not matter for R4. An
    // unknown ID has an empty path, which does not exist, and so answers false.
    return menuTargets().reportRunner() && QFileInfo::exists(menuReportRequest(id).ReportSource);
}

ReportRequest menuReportRequest(const QString& id, const QDate& receiptsDate)
{
    struct Def {
        const char* id;
        const char* title;
        const char* file;
        const char* tables;
        const char* select;
        const char* sort;
    };
    // R7 has no title and R4 no select here because both are worked out below. The braced names
    // write a space in a table name as an underscore, so [Work Schedules] becomes
    // {Work_Schedules.Completed}.
    static const Def defs[] = {
        {"R1", "Active Workers by Listing", "cvr013.rpt", "[Work Schedules],[Agencies],[Cases],[Clients],[Jurisdictions]",
         "{Work_Schedules.Completed} = False", "{Agencies.Sort Name},{Clients.Last Name},{Clients.First Name}"},
        {"R2", "Cases Listing", "cvr011.rpt", "[Cases],[Clients],[Case Notice Dates],[Jurisdictions],[Court Charges]",
         "", "{Cases.Docket Number}"},
        {"R3", "Jurisdictions Listing", "cvr007.rpt", "[Jurisdictions]", "", "{Jurisdictions.Sort Name}"},
        {"R4", "Daily Receipts by Person", "cvr009.rpt", "[Daily Receipts]", "", "{Daily_Receipts.User}"},
        {"R5", "Probation Officers Listing", "cvr024.rpt", "[Probation_Officers]", "",
         "{Probation_Officers.Last_Name},{Probation_Officers.First_Name},{Probation_Officers.Organization}"},
        {"R6", "Skills Listing", "cvr001.rpt", "[Skills]", "", "{Skills.Description}"},
        {"R7", "", "cvr003.rpt", "[Agencies]", "", "{Agencies.Sort Name}"},
        {"R8", "Client Address Listing", "cvr002.rpt", "[Clients]", "", "{Clients.Last Name},{Clients.First Name}"},
    };
    ReportRequest r;
    for (const Def& d : defs) {
        if (id != QLatin1StringView(d.id))
            continue;
        r.ReportTitle = id == u"R7" ? core::SettingOrShown(QStringLiteral("Agency"), core::GetAgencyTerm) + QStringLiteral(" Address Listing")
                                     : QString::fromLatin1(d.title);
        r.ReportSource = reportSource(QString::fromLatin1(d.file));
        r.Tables = QString::fromLatin1(d.tables);
        r.SelectInfo = id == u"R4" ? dailyReceiptsSelection(receiptsDate) : QString::fromLatin1(d.select);
        r.SortInfo = QString::fromLatin1(d.sort);
        r.ConnectionString = core::session().MainConnectionString;
        break;
    }
    return r;
}

} // namespace mainwindow
