#pragma once
// The report requests of the report criteria dialogs, as plain functions of
// what the person entered: the report file, title, tables, selection, sort
// and title lines of each. Dates enter a selection as Date(y,m,d), both ends
// of a range included; texts as formula literals (quotes doubled). Every
// request reads from the session's main database.
#include "reports/ReportRequest.h"

#include <QDate>
#include <QString>

#include <optional>

namespace reports {

// A date box: its text as typed and the date it reads as (invalid when
// empty or no date).
struct DateEntry {
    QString text;
    QDate date;
    static DateEntry of(const QString& text);
};

// "Date(2024,1,5)".
QString FormulaDate(const QDate& date);
// "field >= Date(start) AND field <= Date(end)".
QString DateRangeSelection(const QString& field, const QDate& start, const QDate& end);

// The case date a range is compared with: Option1, Option2, Option3.
enum class CaseDate { Created, Referred, Registered };
QString CaseDateField(CaseDate date); // "{Cases.Date Created}", ...
QString CaseDateTitle(CaseDate date); // "By Creation Date", ...

// frmRptCVR022: fee receipt book (title line 3 in the short date form).
ReportRequest ReceiptBookRequest(const DateEntry& start, const DateEntry& end);
// frmRptCVR008: police records check; typeCode empty: every case type.
ReportRequest PoliceRecordsCheckRequest(bool registeredOnly, const QString& typeCode);
// frmRptCVR014: case notice dates.
ReportRequest CaseNoticeDatesRequest(const DateEntry& start, const DateEntry& end);
// frmRptCVR020: cases by county and jurisdiction.
ReportRequest CasesByCountyRequest(const DateEntry& start, const DateEntry& end, CaseDate date);
// frmRptCVR023: hours worked detail by completed case (or by finished work
// schedule); typeText is the list's text, typeCode the chosen type's code.
ReportRequest HoursWorkedDetailRequest(const DateEntry& start, const DateEntry& end, bool byCompletedCase,
                                       const QString& typeText, const QString& typeCode);
// frmRptCVR025: work schedules due by a date.
ReportRequest WorkSchedulesDueRequest(const DateEntry& dueBy);
// frmRptCVR012: referrals by jurisdiction type.
ReportRequest ReferralsByJurisdictionTypeRequest(const DateEntry& start, const DateEntry& end, CaseDate date);
// frmRptCVR019: restitution summary.
ReportRequest RestitutionSummaryRequest(const DateEntry& start, const DateEntry& end);
// frmRptCVR010: daily fee receipts.
ReportRequest DailyFeeReceiptsRequest(const DateEntry& start, const DateEntry& end);
// frmRptCVR018: daily restitution receipts.
ReportRequest DailyRestitutionReceiptsRequest(const DateEntry& start, const DateEntry& end);
// frmRptCVR027: records checks by cases.
ReportRequest RecordsCheckByCasesRequest(const DateEntry& start, const DateEntry& end, CaseDate date, bool paidUp,
                                         bool noCheckDateOnly);
// frmRptCVR021: referral source by county.
ReportRequest ReferralSourceByCountyRequest(const DateEntry& start, const DateEntry& end, CaseDate date);

// frmRegisteredByInterviewer: the SSN status options.
enum class SsnStatus { Known, UnknownOnly, Ignore };
ReportRequest RegistrationsByInterviewerRequest(const DateEntry& start, const DateEntry& end, SsnStatus ssn);

// frmUnregisteredByJurisdiction: a chosen jurisdiction wins over a chosen
// type; an empty date box leaves its end of the range open.
struct ListChoice {
    QString text; // what the list shows
    std::optional<qint32> id; // the chosen row's ID
};
ReportRequest UnregisteredByJurisdictionRequest(const ListChoice& type, const ListChoice& jurisdiction, const DateEntry& start,
                                                const DateEntry& end);

// frmRptNewCaseProof: cases created from the start of the first day to the
// last second of the last (the boxes' dates only).
ReportRequest NewCaseProofRequest(const DateEntry& start, const DateEntry& end);

} // namespace reports
