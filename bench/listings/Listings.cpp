/*
 * Builds the report requests to be measured, in a fixed order, without running any of them. It
 * first looks up a busy agency, a busy case and one of its schedules, then writes the menu and
 * window requests by hand with those IDs in their selections. The criteria requests come from the
 * reports functions, called with dates in criteriaYear(). Both kinds end in add, which names the
 * listing and notes its report file. The database should already hold the rows of addListingRows,
 * since several selections aim at them, and the session is left pointing at cs afterwards.
 */
#include "listings/Listings.h"

#include "listings/ListingRows.h"

#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/report/Formula.h"
#include "platform/report/ReportFiles.h"
#include "reports/CriteriaRequests.h"

#include <QFileInfo>

namespace benchlistings {

namespace {

// Fills in the fields the hand-written requests share and leaves the others at their defaults. The
// file comes as a bare name and is resolved by ReportFilePath; the selection is a QString because
// it often holds a value looked up at run time.
reports::ReportRequest request(const QString& title, const char* file, const char* tables, const QString& select,
                               const char* sort, const QString& cs)
{
    reports::ReportRequest r;
    r.ReportTitle = title;
    r.ReportSource = report::ReportFilePath(QString::fromLatin1(file));
    r.Tables = QString::fromLatin1(tables);
    r.SelectInfo = select;
    r.SortInfo = QString::fromLatin1(sort);
    r.ConnectionString = cs;
    return r;
}

} // namespace

std::vector<Listing> shippedListings(const QString& cs)
{
    // the busiest agency and case of the office
    db::Connection c;
    c.Open(cs);
    // Busiest means the most work schedule rows. The ID as second sort key settles ties: if
    // agencies 4 and 9 both have 50 schedules, 4 is taken each time, so runs over the same data
    // stay comparable.
    const qint64 agency =
        c
            .QueryValue(QStringLiteral(
                "SELECT TOP 1 [Agency ID] FROM [Work Schedules] GROUP BY [Agency ID] ORDER BY COUNT(*) DESC, [Agency ID]"))
            .toLong();
    // Counted independently of the agency, so this case need not have a schedule there.
    const qint64 theCase =
        c.QueryValue(
             QStringLiteral("SELECT TOP 1 [Case ID] FROM [Work Schedules] GROUP BY [Case ID] ORDER BY COUNT(*) DESC, [Case ID]"))
            .toLong();
    // Depends on theCase, so it must follow that query. The single letter then shows a schedule
    // that is also among those of the case listing.
    const qint64 schedule =
        c.QueryValue(QStringLiteral("SELECT MIN(ID) FROM [Work Schedules] WHERE [Case ID] = ?"), {theCase}).toLong();
    // The three IDs are all this connection is needed for.
    c.Close();
    // For agency 12 this reads {Work_Schedules.Agency ID} = 12. In these formulas a table name has
    // underscores for its spaces while the field name keeps them; the table list uses the
    // bracketed SQL name instead.
    const QString ofAgency = QStringLiteral("{Work_Schedules.Agency ID} = %1").arg(agency);
    const QString notCompleted = QStringLiteral("{Work_Schedules.Completed} = False");

    std::vector<Listing> out;
    const auto add = [&](const char* name, reports::ReportRequest r) {
        // The braces evaluate their items from left to right, so the file name is read from r
        // before r is moved away. Listing the request first would leave the file name to be read
        // from a moved-from object.
        out.push_back({QString::fromLatin1(name), QFileInfo(r.ReportSource).fileName(), std::move(r)});
    };
    // the menu's listings
    add("Skills Listing", request(QStringLiteral("Skills Listing"), "cvr001.rpt", "[Skills]", {}, "{Skills.Description}", cs));
    add("Client Address Listing", request(QStringLiteral("Client Address Listing"), "cvr002.rpt", "[Clients]", {},
                                          "{Clients.Last Name},{Clients.First Name}", cs));
    add("Agency Address Listing",
        request(QStringLiteral("Agency Address Listing"), "cvr003.rpt", "[Agencies]", {}, "{Agencies.Sort Name}", cs));
    add("Jurisdictions Listing",
        request(QStringLiteral("Jurisdictions Listing"), "cvr007.rpt", "[Jurisdictions]", {}, "{Jurisdictions.Sort Name}", cs));
    // Selects the single day that the added receipts carry, Date(2024,6,14). Any other day would
    // miss all 1500 of them.
    add("Daily Receipts by Person",
        request(QStringLiteral("Daily Receipts by Person"), "cvr009.rpt", "[Daily Receipts]",
                QStringLiteral("{Daily_Receipts.Date} = Date(%1,6,14)").arg(receiptsYear()), "{Daily_Receipts.User}", cs));
    // The empty selection puts no condition on the rows, which is what makes this the listing of
    // every case.
    add("Cases Listing, every case",
        request(QStringLiteral("Cases Listing"), "cvr011.rpt",
                "[Cases],[Clients],[Case Notice Dates],[Jurisdictions],[Court Charges]", {}, "{Cases.Docket Number}", cs));
    // Sorted by agency first and by client within it, so the listing runs over all agencies with
    // uncompleted schedules.
    add("Active Workers", request(QStringLiteral("Active Workers by Listing"), "cvr013.rpt",
                                  "[Work Schedules],[Agencies],[Cases],[Clients],[Jurisdictions]", notCompleted,
                                  "{Agencies.Sort Name},{Clients.Last Name},{Clients.First Name}", cs));
    add("Probation Officers Listing",
        request(QStringLiteral("Probation Officers Listing"), "cvr024.rpt", "[Probation_Officers]", {},
                "{Probation_Officers.Last_Name},{Probation_Officers.First_Name},{Probation_Officers.Organization}", cs));
    // the launchers
    add("Daily Action Report", request(QStringLiteral("Daily Action Report"), "cvr005.rpt", "Mail Merge Notices", {}, "", cs));
    // Picks the rows that addListingRows had copied for HoursUser. The name is quoted by
    // quoteFormulaString so that it stands in the formula as a string literal.
    add("Hours Worked Listing",
        request(QStringLiteral("Agency Hours Worked Listing"), "cvr004.rpt", "[Agency Hours Report Table]",
                QStringLiteral("{Agency_Hours_Report_Table.User} = ")
                    + report::quoteFormulaString(QString::fromLatin1(HoursUser)),
                "{Agencies.Sort Name}", cs));
    // the agency window's and the work-schedule window's
    add("Active Workers of an agency", request(QStringLiteral("Active Workers by Listing"), "cvr013.rpt", "[Work Schedules]",
                                               notCompleted + QStringLiteral(" AND ") + ofAgency,
                                               "{Agencies.Name},{Clients.Last Name},{Clients.First Name}", cs));
    // DESC belongs to the first key only: the assigned completion runs downwards, and clients with
    // the same value follow in ascending name order.
    add("Workers by Agency Listing",
        request(QStringLiteral("Workers by Agency Listing"), "AgencyWorkers.rpt", "[Work Schedules],[Cases],[Clients]", ofAgency,
                "{Cases.Assigned Completion} DESC,{Clients.Last Name},{Clients.First Name}", cs));
    add("Agency Directions", request(QStringLiteral("Agency Directions"), "cvr016.rpt", "[Agencies]",
                                     QStringLiteral("{Agencies.ID} = %1").arg(agency), "", cs));
    // Shares its title with the next listing but not its report file or selection: this one prints
    // one schedule, the next all schedules of the case. The listing's name tells them apart in the
    // results.
    add("Work schedule letter", request(QStringLiteral("Work Schedule Report"), "cvr006.rpt", "[Work Schedules]",
                                        QStringLiteral("{Work_Schedules.ID} = %1").arg(schedule), "", cs));
    add("Work schedules of a case", request(QStringLiteral("Work Schedule Report"), "cvr028.rpt", "[Work Schedules]",
                                            QStringLiteral("{Work_Schedules.Case ID} = %1").arg(theCase),
                                            "{Work_Schedules.Case ID},{Agencies.Sort Name},{Work_Schedules.Date_Completed}", cs));
    // the report criteria dialogs', over a year of the office (or as much as a
    // person asks for at once); the requests read the session's database
    core::session().MainConnectionString = cs;
    using reports::CaseDate;
    using reports::DateEntry;
    // The dates are passed as month/day/year text, so with 2023 the long range is 1/1/2023 to
    // 12/31/2023 and the short one 6/1/2023 to 6/30/2023. Both lie in the year for which
    // addListingRows made case notice dates and fee receipts.
    const int y = criteriaYear();
    const DateEntry from = DateEntry::of(QStringLiteral("1/1/%1").arg(y));
    const DateEntry to = DateEntry::of(QStringLiteral("12/31/%1").arg(y));
    const DateEntry june = DateEntry::of(QStringLiteral("6/1/%1").arg(y));
    const DateEntry juneEnd = DateEntry::of(QStringLiteral("6/30/%1").arg(y));
    // Sets cs on the finished request, whatever connection string it came with, so that these
    // listings run on the same database as the ones above.
    const auto criteria = [&](const char* name, reports::ReportRequest r) {
        r.ConnectionString = cs;
        add(name, std::move(r));
    };
    criteria("Police Records Check", reports::PoliceRecordsCheckRequest(false, {}));
    criteria("Daily Fee Receipts, a month", reports::DailyFeeReceiptsRequest(june, juneEnd));
    criteria("Referrals by Jurisdiction Types, a year",
             reports::ReferralsByJurisdictionTypeRequest(from, to, CaseDate::Referred));
    // Has 30000 added rows to draw on, spread over the whole of the criteria year.
    criteria("Case Notice Dates, a year", reports::CaseNoticeDatesRequest(from, to));
    criteria("Daily Restitution Receipts, a month", reports::DailyRestitutionReceiptsRequest(june, juneEnd));
    criteria("Restitution Summary, a year", reports::RestitutionSummaryRequest(from, to));
    criteria("Cases by County, a year", reports::CasesByCountyRequest(from, to, CaseDate::Registered));
    criteria("Referral Source by County, a year", reports::ReferralSourceByCountyRequest(from, to, CaseDate::Referred));
    // Reads a month of the receipts that were made from the year's fee payments, one for each
    // payment.
    criteria("Fee Receipt Book, a month", reports::ReceiptBookRequest(june, juneEnd));
    criteria("Hours Worked Detail, a year", reports::HoursWorkedDetailRequest(from, to, false, {}, {}));
    // Takes a single date instead of a range, here the last day of the criteria year.
    criteria("Work Schedules Due", reports::WorkSchedulesDueRequest(to));
    criteria("Records Check by Cases, a year", reports::RecordsCheckByCasesRequest(from, to, CaseDate::Registered, false, false));
    criteria("New Case Proof, a month", reports::NewCaseProofRequest(june, juneEnd));
    criteria("Registrations by Interviewer, a year",
             reports::RegistrationsByInterviewerRequest(from, to, reports::SsnStatus::Ignore));
    // Gets four empty arguments and not the year's range: the cases that addListingRows leaves
    // unregistered were referred from 1 November 2024 on, outside the criteria year.
    criteria("Unregistered by Jurisdiction", reports::UnregisteredByJurisdictionRequest({}, {}, {}, {}));
    return out;
}

} // namespace benchlistings
