// The requests the report criteria dialogs hand to the report window, from
// what was entered.
#include "reports/CriteriaRequests.h"

#include <gtest/gtest.h>

namespace {

using namespace reports;

// The range is the whole of January, with the typed text and the date in agreement, so these tests
// do not tell which of the two a title is made from.
const DateEntry kStart{QStringLiteral("1/1/2024"), QDate(2024, 1, 1)};
const DateEntry kEnd{QStringLiteral("1/31/2024"), QDate(2024, 1, 31)};

// Compares the requests only and runs no report. The options are chosen so that titles come out
// bare: with both flags false, the records check gets no (Paid) or (No Date Checked) after its
// title.
TEST(CriteriaRequests, EachDialogNamesItsReportTitleFileAndTables)
{
    // Filled by position, so the order of the fields is the order within each row.
    const struct {
        ReportRequest request;
        const char* title;
        const char* file;
        const char* tables;
    } cases[] = {
        {PoliceRecordsCheckRequest(false, QString()), "Police Records Check", "cvr008.rpt", "[Cases],[Clients]"},
        {DailyFeeReceiptsRequest(kStart, kEnd), "Daily Fee Receipts Listing", "cvr010.rpt",
         "[Cases],[Clients],[Payments Received],[Payment_Types]"},
        {ReferralsByJurisdictionTypeRequest(kStart, kEnd, CaseDate::Created), "Referrals by Jurisdiction Types Listing",
         "cvr012.rpt", "[Cases]"},
        {CaseNoticeDatesRequest(kStart, kEnd), "Case Notice Dates Listing", "cvr014.rpt",
         "[Case Notice Dates], [Cases], [Clients]"},
        {DailyRestitutionReceiptsRequest(kStart, kEnd), "Daily Restitution Receipts Listing", "cvr018.rpt",
         "[Cases],[Restitution Received]"},
        {RestitutionSummaryRequest(kStart, kEnd), "Restitution Summary Listing", "cvr019.rpt", "[Cases],[Restitution Received]"},
        {CasesByCountyRequest(kStart, kEnd, CaseDate::Referred), "Cases by County and Jurisdictions Listing", "cvr020.rpt",
         "[Cases]"},
        {ReferralSourceByCountyRequest(kStart, kEnd, CaseDate::Registered), "Referrals Source by County Listing", "cvr021.rpt",
         "[Cases],[Jurisdictions],[Clients]"},
        {ReceiptBookRequest(kStart, kEnd), "Fee Receipt Book Listing", "cvr022.rpt",
         "[Receipts],[Payments Received],[Cases],[Clients]"},
        {WorkSchedulesDueRequest(kEnd), "Work Schedules Due Listing", "cvr025.rpt",
         "[Work Schedules],[Cases],[Clients],[Agencies]"},
        {RecordsCheckByCasesRequest(kStart, kEnd, CaseDate::Created, false, false), "Records Check by Cases Listing",
         "cvr027.rpt", "[Cases],[Jurisdictions],[Clients]"},
        {RegistrationsByInterviewerRequest(kStart, kEnd, SsnStatus::Ignore), "Registrations by Interviewer Listing",
         "cvrRegistrationsByInterviewer.rpt", "[Cases],[Clients]"},
        {UnregisteredByJurisdictionRequest({}, {}, kStart, kEnd), "Unregistered by Jurisdiction Listing",
         "cvrUnregisteredByJurisdiction.rpt", "[Cases],[Clients],[Jurisdictions],[Jurisdiction Types]"},
        {NewCaseProofRequest(kStart, kEnd), "New Case Proof Listing", "cvrNewCaseProofing.rpt",
         "[Cases],[Clients],[Jurisdictions],[Ethnicities]"},
    };
    for (const auto& c : cases) {
        // Each row has its own file name, so the name is enough to tell which dialog failed.
        SCOPED_TRACE(c.file);
        EXPECT_EQ(c.request.ReportTitle, QString::fromLatin1(c.title));
        // The slash makes the whole file name count: a path ending in xcvr008.rpt would not pass
        // for cvr008.rpt. The directory in front is left open.
        EXPECT_TRUE(c.request.ReportSource.endsWith(u'/' + QString::fromLatin1(c.file))) << c.request.ReportSource.toStdString();
        // Compared exactly, so the blanks after the commas in the notice dates list are part of
        // what is expected.
        EXPECT_EQ(c.request.Tables, QString::fromLatin1(c.tables));
    }
}

// Both ends of a range count; the proofing dialog's range runs from the first
// second of its first day to the last of its last.
TEST(CriteriaRequests, RangesIncludeBothEnds)
{
    // The field goes in as passed, braces included, once for each limit. Month and day get no
    // leading zero: 1 January becomes Date(2024,1,1).
    EXPECT_EQ(DateRangeSelection(QStringLiteral("{Cases.Date Created}"), kStart.date, kEnd.date),
              QStringLiteral("{Cases.Date Created} >= Date(2024,1,1) AND {Cases.Date Created} <= Date(2024,1,31)"));
    // The creation date carries a time. With the end at 23:59:59, a case created at 15:00 on 31
    // January still falls inside, which an end at midnight would cut off.
    EXPECT_EQ(NewCaseProofRequest(kStart, kEnd).SelectInfo,
              QStringLiteral(
                  "{Cases.Date Created} >= DateTime(2024,1,1,0,0,0) AND {Cases.Date Created} <= DateTime(2024,1,31,23,59,59)"));
    // Choosing the referral date changes only the field; the limits are the same as for the
    // creation date above.
    EXPECT_EQ(CasesByCountyRequest(kStart, kEnd, CaseDate::Referred).SelectInfo,
              QStringLiteral("{Cases.Date Referred} >= Date(2024,1,1) AND {Cases.Date Referred} <= Date(2024,1,31)"));
}

} // namespace
