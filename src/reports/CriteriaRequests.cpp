/*
 * Turns the criteria of each dialog into a ReportRequest: titles, report file, tables, connection
 * string, selection formula and sort order. Every builder starts from base(), directly or through
 * rangeRequest() and caseDateRequest(), and then fills in what its report adds. A DateEntry serves
 * two ends: its text is mostly what the titles show, and its parsed date goes into the formula.
 * Extra conditions are appended with AND, so each one narrows the selection further. The builders
 * do not check their dates, so callers validate the entries first.
 */
#include "reports/CriteriaRequests.h"

#include "core/DateEntry.h"
#include "core/GeneralDate.h"
#include "core/Session.h"
#include "core/SettingsReaders.h"
#include "platform/report/Formula.h"
#include "platform/report/ReportFiles.h"

namespace reports {

namespace {

// The connection string is read from the session at each call, so a request carries the one in
// force when Proceed was pressed. Fields not set here keep their ReportRequest defaults until a
// builder fills them.
ReportRequest base(const char* title, const char* file, const char* tables)
{
    ReportRequest r;
    r.ReportTitle = QString::fromLatin1(title);
    r.ReportSource = report::ReportFilePath(QString::fromLatin1(file));
    r.Tables = QString::fromLatin1(tables);
    r.ConnectionString = core::session().MainConnectionString;
    return r;
}

// Shows the dates as the user typed them, not reformatted: "3/1/2024" and "3/31/2024" joined by "
// - " give "3/1/2024 - 3/31/2024".
QString typed(const DateEntry& start, const DateEntry& end, const char* joint)
{
    return start.text + QString::fromLatin1(joint) + end.text;
}

// The plain date-range request of a report.
ReportRequest rangeRequest(const char* title, const char* file, const char* tables, const char* field, const DateEntry& start,
                           const DateEntry& end)
{
    // The field is named as the formula knows it, braces included, since it goes into the
    // selection unchanged.
    ReportRequest r = base(title, file, tables);
    r.Title3 = typed(start, end, " - ");
    r.SelectInfo = DateRangeSelection(QString::fromLatin1(field), start.date, end.date);
    return r;
}

// The requests whose range applies to a chosen case date.
ReportRequest caseDateRequest(const char* title, const char* file, const char* tables, const char* sort, const DateEntry& start,
                              const DateEntry& end, CaseDate date)
{
    // Title4 and the filtered field both come from the same date choice, so the heading names the
    // date that was really tested.
    ReportRequest r = base(title, file, tables);
    r.Title3 = typed(start, end, " - ");
    r.Title4 = CaseDateTitle(date);
    r.SelectInfo = DateRangeSelection(CaseDateField(date), start.date, end.date);
    r.SortInfo = QString::fromLatin1(sort);
    return r;
}

// Example: 5 March 2024 with 23, 59, 59 gives DateTime(2024,3,5,23,59,59).
QString formulaDateTime(const QDate& d, int h, int m, int s)
{
    return QStringLiteral("DateTime(%1,%2,%3,%4,%5,%6)").arg(d.year()).arg(d.month()).arg(d.day()).arg(h).arg(m).arg(s);
}

} // namespace

// Keeps the text even when it cannot be parsed; the date is then invalid, so callers should test
// it before building a formula.
DateEntry DateEntry::of(const QString& text) { return {text, core::ParseDateEntry(text).value_or(QDate())}; }

// Written as numbers in year, month, day order, so the formula does not depend on the system's
// date format: 5 March 2024 gives Date(2024,3,5). The date must be valid, as an invalid QDate
// yields zeros for all three parts.
QString FormulaDate(const QDate& date)
{
    return QStringLiteral("Date(%1,%2,%3)").arg(date.year()).arg(date.month()).arg(date.day());
}

// Both ends are included. For {Receipts.Receipt_Date} and March 2024 the result is
// "{Receipts.Receipt_Date} >= Date(2024,3,1) AND {Receipts.Receipt_Date} <= Date(2024,3,31)".
// There are no outer parentheses, so a caller that appended an OR clause would have to add them.
QString DateRangeSelection(const QString& field, const QDate& start, const QDate& end)
{
    return field + QStringLiteral(" >= ") + FormulaDate(start) + QStringLiteral(" AND ") + field + QStringLiteral(" <= ")
           + FormulaDate(end);
}

// Registered is handled by the default branch, so a new CaseDate value would silently filter on
// the registration date until it gets a case here and in CaseDateTitle().
QString CaseDateField(CaseDate date)
{
    switch (date) {
    case CaseDate::Created:
        return QStringLiteral("{Cases.Date Created}");
    case CaseDate::Referred:
        return QStringLiteral("{Cases.Date Referred}");
    default:
        return QStringLiteral("{Cases.Registration Date}");
    }
}

QString CaseDateTitle(CaseDate date)
{
    switch (date) {
    case CaseDate::Created:
        return QStringLiteral("By Creation Date");
    case CaseDate::Referred:
        return QStringLiteral("By Referral Date");
    default:
        return QStringLiteral("By Registration Date");
    }
}

// Unlike the other range reports, the title shows the parsed dates in the short date format, so it
// reads the same however they were typed.
ReportRequest ReceiptBookRequest(const DateEntry& start, const DateEntry& end)
{
    ReportRequest r = base("Fee Receipt Book Listing", "cvr022.rpt", "[Receipts],[Payments Received],[Cases],[Clients]");
    r.Title1 = r.ReportTitle;
    r.Title2 = core::session().OrganizationName;
    r.Title3 = core::ShortDateText(start.date) + QStringLiteral(" - ") + core::ShortDateText(end.date);
    r.Title4 = QString();
    r.SelectInfo = u'(' + DateRangeSelection(QStringLiteral("{Receipts.Receipt_Date}"), start.date, end.date) + u')';
    r.SortInfo = QStringLiteral("{Receipts.Receipt Number} DESC");
    return r;
}

// The code and birthdate conditions hold for every request. The other two are optional:
// registeredOnly also asks for a registration date after 1 January 1800, and an empty typeCode
// adds no type clause, so all case types are listed.
ReportRequest PoliceRecordsCheckRequest(bool registeredOnly, const QString& typeCode)
{
    ReportRequest r = base("Police Records Check", "cvr008.rpt", "[Cases],[Clients]");
    r.UseAddress = 1;
    r.SelectInfo = QStringLiteral("{Cases.Records Check Code} = 'N' and {Clients.Birthdate} > date(1800,1,1)");
    if (registeredOnly)
        r.SelectInfo += QStringLiteral(" and {Cases.Registration Date} > date(1800,1,1)");
    // The code goes through quoteFormulaString() because it is a string literal inside the
    // formula.
    if (!typeCode.isEmpty())
        r.SelectInfo += QStringLiteral(" and {Cases.Case Type} = ") + report::quoteFormulaString(typeCode);
    r.SortInfo = QStringLiteral("{Clients.Last Name},{Clients.First Name}");
    return r;
}

ReportRequest CaseNoticeDatesRequest(const DateEntry& start, const DateEntry& end)
{
    return rangeRequest("Case Notice Dates Listing", "cvr014.rpt", "[Case Notice Dates], [Cases], [Clients]",
                        "{Case_Notice_Dates.Date}", start, end);
}

ReportRequest CasesByCountyRequest(const DateEntry& start, const DateEntry& end, CaseDate date)
{
    return caseDateRequest("Cases by County and Jurisdictions Listing", "cvr020.rpt", "[Cases]",
                           "{Jurisdictions.County},{Jurisdictions.Office Name},{Jurisdictions.ID}", start, end, date);
}

// The basis picks the date field together with its matching completion test, so the two must
// change together. By completed case it is {Cases.Date Completed} with a completion code above 0;
// otherwise it is the schedule's ending date with Completed true.
ReportRequest HoursWorkedDetailRequest(const DateEntry& start, const DateEntry& end, bool byCompletedCase,
                                       const QString& typeText, const QString& typeCode)
{
    // The title is left empty here because it starts with the agency term, which is only known at
    // run time.
    ReportRequest r = base("", "cvr023.rpt", "[Cases],[Agencies],[Clients],[Work Schedules]");
    r.ReportTitle = core::GetAgencyTerm() + QStringLiteral(" Hours Worked Detail");
    r.Title3 = typeText + QStringLiteral(" - ") + typed(start, end, " - ");
    r.Title4 = byCompletedCase ? QStringLiteral("By Date Case Completed") : QStringLiteral("By Date Work Schedule Completed");
    // The text decides whether a type was chosen and the code supplies the value. The clause
    // brings its own leading AND, so an empty one drops out of either formula cleanly.
    const QString type =
        typeText.isEmpty() ? QString() : QStringLiteral(" AND {Cases.Case Type} = ") + report::quoteFormulaString(typeCode);
    if (byCompletedCase)
        r.SelectInfo = DateRangeSelection(QStringLiteral("{Cases.Date Completed}"), start.date, end.date) + type
                       + QStringLiteral(" AND {Cases.Completion Code} > 0");
    else
        r.SelectInfo = DateRangeSelection(QStringLiteral("{Work_Schedules.Date Ending}"), start.date, end.date) + type
                       + QStringLiteral(" AND {Work_Schedules.Completed} = True");
    r.SortInfo = QStringLiteral(
        "{Agencies.Sort Name},{Agencies.City},{Agencies.State},{Agencies.ID},{Clients.Last Name},{Clients.First Name}");
    return r;
}

// An upper limit only: unfinished schedules that ended long before the date are listed too, and
// those ending on the date itself are included.
ReportRequest WorkSchedulesDueRequest(const DateEntry& dueBy)
{
    ReportRequest r = base("Work Schedules Due Listing", "cvr025.rpt", "[Work Schedules],[Cases],[Clients],[Agencies]");
    r.Title1 = core::session().OrganizationName;
    r.Title2 = QStringLiteral("Work Schedules Due Listing");
    r.Title3 = QStringLiteral("Due to Finish by ") + dueBy.text;
    r.Title4 = QString();
    r.SelectInfo = QStringLiteral("({Work_Schedules.Date Ending} <= ") + FormulaDate(dueBy.date)
                   + QStringLiteral(") AND NOT {Work_Schedules.Completed}");
    r.SortInfo = QStringLiteral(
        "{Agencies.Sort Name},{Agencies.City},{Agencies.State},{Agencies.ID},{Clients.Last Name},{Clients.First Name}");
    return r;
}

// Passes an empty sort, so SortInfo names no fields.
ReportRequest ReferralsByJurisdictionTypeRequest(const DateEntry& start, const DateEntry& end, CaseDate date)
{
    return caseDateRequest("Referrals by Jurisdiction Types Listing", "cvr012.rpt", "[Cases]", "", start, end, date);
}

// Has the same date field as DailyRestitutionReceiptsRequest, but sets a sort by county,
// jurisdiction and date received.
ReportRequest RestitutionSummaryRequest(const DateEntry& start, const DateEntry& end)
{
    ReportRequest r = rangeRequest("Restitution Summary Listing", "cvr019.rpt", "[Cases],[Restitution Received]",
                                   "{Restitution_Received.Date Received}", start, end);
    r.SortInfo = QStringLiteral("{Jurisdictions.County},{Jurisdictions.Sort Name},{Restitution_Received.Date Received}");
    return r;
}

ReportRequest DailyFeeReceiptsRequest(const DateEntry& start, const DateEntry& end)
{
    return rangeRequest("Daily Fee Receipts Listing", "cvr010.rpt", "[Cases],[Clients],[Payments Received],[Payment_Types]",
                        "{Payments_Received.Payment Date}", start, end);
}

ReportRequest DailyRestitutionReceiptsRequest(const DateEntry& start, const DateEntry& end)
{
    return rangeRequest("Daily Restitution Receipts Listing", "cvr018.rpt", "[Cases],[Restitution Received]",
                        "{Restitution_Received.Date Received}", start, end);
}

// The options are independent, and each extends both title and formula so that the heading tells
// which filter was used. With both set the title ends in "(Paid) (No Date Checked)", and a case
// must have no balance due and a records check date that does not read as a date.
ReportRequest RecordsCheckByCasesRequest(const DateEntry& start, const DateEntry& end, CaseDate date, bool paidUp,
                                         bool noCheckDateOnly)
{
    ReportRequest r = caseDateRequest("Records Check by Cases Listing", "cvr027.rpt", "[Cases],[Jurisdictions],[Clients]",
                                      "{Jurisdictions.County},{Jurisdictions.Type}", start, end, date);
    if (paidUp) {
        r.ReportTitle += QStringLiteral(" (Paid)");
        r.SelectInfo += QStringLiteral(" AND ({Cases.Fee Balance Due} = 0)");
    }
    if (noCheckDateOnly) {
        r.ReportTitle += QStringLiteral(" (No Date Checked)");
        r.SelectInfo += QStringLiteral(" AND (IsDate(cstr({Cases.Records_Check_Date})) = FALSE)");
    }
    return r;
}

ReportRequest ReferralSourceByCountyRequest(const DateEntry& start, const DateEntry& end, CaseDate date)
{
    return caseDateRequest("Referrals Source by County Listing", "cvr021.rpt", "[Cases],[Jurisdictions],[Clients]",
                           "{Jurisdictions.County},{Jurisdictions.Type}", start, end, date);
}

// The SSN choice adds its clause after the date range and names it in Title4. Ignore adds neither,
// so clients with known and unknown numbers are both listed.
ReportRequest RegistrationsByInterviewerRequest(const DateEntry& start, const DateEntry& end, SsnStatus ssn)
{
    ReportRequest r = base("Registrations by Interviewer Listing", "cvrRegistrationsByInterviewer.rpt", "[Cases],[Clients]");
    r.Title1 = r.ReportTitle;
    r.Title2 = core::session().OrganizationName;
    r.Title3 = typed(start, end, " to ");
    r.SelectInfo = DateRangeSelection(QStringLiteral("{Cases.Registration Date}"), start.date, end.date);
    switch (ssn) {
    case SsnStatus::Known:
        r.Title4 = QStringLiteral("Verified SSNs");
        r.SelectInfo += QStringLiteral(" AND {Clients.Unknown_SSN} = False");
        break;
    case SsnStatus::UnknownOnly:
        r.Title4 = QStringLiteral("Unknown SSNs");
        r.SelectInfo += QStringLiteral(" AND {Clients.Unknown_SSN} = True");
        break;
    case SsnStatus::Ignore:
        break;
    }
    r.SortInfo = QStringLiteral("{Cases.Interviewer},{Cases.Registration Date}");
    return r;
}

// Every criterion is optional; with none given, the request lists all unregistered cases whose
// completion code is 0.
ReportRequest UnregisteredByJurisdictionRequest(const ListChoice& type, const ListChoice& jurisdiction, const DateEntry& start,
                                                const DateEntry& end)
{
    ReportRequest r = base("Unregistered by Jurisdiction Listing", "cvrUnregisteredByJurisdiction.rpt",
                           "[Cases],[Clients],[Jurisdictions],[Jurisdiction Types]");
    r.Title1 = r.ReportTitle;
    r.Title2 = core::session().OrganizationName;
    r.Title3 = type.text;
    r.Title4 = jurisdiction.text;
    r.SelectInfo = QStringLiteral("IsNull({Cases.Registration Date}) = True AND {Cases.Completion Code} = 0");
    // A jurisdiction takes precedence and the type is then not tested, though Title3 still shows
    // its text. The type filter applies only when the jurisdiction lacks a text or an id. The id
    // is tested for being present, not for its value, so an id of 0 would still filter.
    if (!jurisdiction.text.isEmpty() && jurisdiction.id)
        r.SelectInfo += QStringLiteral(" AND {Cases.Referred By} = ") + QString::number(*jurisdiction.id);
    else if (!type.text.isEmpty() && type.id)
        r.SelectInfo += QStringLiteral(" AND {Jurisdictions.Type} = ") + QString::number(*type.id);
    // Either end may be left open. The test is on the text, so an entry with text must also hold a
    // valid date, or FormulaDate() would write zeros.
    if (!start.text.isEmpty())
        r.SelectInfo += QStringLiteral(" AND {Cases.Date Referred} >= ") + FormulaDate(start.date);
    if (!end.text.isEmpty())
        r.SelectInfo += QStringLiteral(" AND {Cases.Date Referred} <= ") + FormulaDate(end.date);
    r.SortInfo = QStringLiteral("{Cases.Referred By},{Cases.Date Referred}");
    return r;
}

ReportRequest NewCaseProofRequest(const DateEntry& start, const DateEntry& end)
{
    ReportRequest r = base("New Case Proof Listing", "cvrNewCaseProofing.rpt", "[Cases],[Clients],[Jurisdictions],[Ethnicities]");
    r.Title1 = r.ReportTitle;
    r.Title2 = core::session().OrganizationName;
    // Compares the parsed dates, so one day typed in two ways still counts as a single day and
    // shows only the start text.
    r.Title3 = start.date == end.date ? start.text : typed(start, end, " to ");
    // The range runs from 0:00:00 on the first day to 23:59:59 on the last, so cases created at
    // any hour of the last day are included. For 5 March 2024 alone it goes from
    // DateTime(2024,3,5,0,0,0) to DateTime(2024,3,5,23,59,59).
    r.SelectInfo = QStringLiteral("{Cases.Date Created} >= ") + formulaDateTime(start.date, 0, 0, 0)
                   + QStringLiteral(" AND {Cases.Date Created} <= ") + formulaDateTime(end.date, 23, 59, 59);
    r.SortInfo = QStringLiteral("{Cases.Date Created}");
    return r;
}

} // namespace reports
