// Each report criteria dialog's request, whole, from what was entered, run
// through its report file on a small office on both engines: the file loads
// against the schema, renders, and lists the rows the selection asks for.
#include "OfficeFixture.h"

#include "platform/report/Document.h"
#include "reports/CriteriaRequests.h"
#include "support/BuildPaths.h"

#include <gmock/gmock.h>

using namespace reports;

namespace {

// The typed text and the parsed date are given apart, so a case can make them differ. The receipt
// book is entered as 1-1-2024 and its title must still read 1/1/2024, so that title is made from
// the date and not from the typing.
DateEntry at(const char* text, int y, int m, int d) { return {QString::fromLatin1(text), QDate(y, m, d)}; }

// The January and March limits are shared by the cases below. The rows in SetUp are dated around
// them, so moving a limit means checking which rows then fall in or out.
const DateEntry kJan1 = at("1/1/2024", 2024, 1, 1);
const DateEntry kJan31 = at("1/31/2024", 2024, 1, 31);
const DateEntry kMar1 = at("3/1/2024", 2024, 3, 1);
const DateEntry kMar31 = at("3/31/2024", 2024, 3, 31);
// The agency's ID follows its name, city and state, so two agencies alike in all three still sort
// apart before the client names are compared.
const char* const kAgencySort =
    "{Agencies.Sort Name},{Agencies.City},{Agencies.State},{Agencies.ID},{Clients.Last Name},{Clients.First Name}";

// Adds to the office the dates, fees and restitution that the criteria select on. The rows lie
// inside and outside the ranges asked for, so a selection that is too wide shows up as a row that
// should be hidden.
class CriteriaReports : public OfficeTest {
protected:
    // Runs before the test body, so the requests built there already see these rows and the agency
    // word.
    void SetUp() override
    {
        // The base must run first: the updates below change cases 10 to 12 and client 1, which are
        // not inserted here. An UPDATE that finds no row changes nothing and raises no SQL error,
        // so the loss would only show later as missing report rows.
        OfficeTest::SetUp();
        // This word opens the title of the hours reports, which the cases expect as Worksite Hours
        // Worked Detail.
        exec(QStringLiteral("UPDATE [Parameters] SET Agency_Name = 'Worksite' WHERE ID = 1"));
        // case 10: created on the last day of January in the afternoon,
        // registered, checked for records, fees paid; case 11 completed in
        // January, created in February; case 12 open and unregistered
        exec(QStringLiteral("UPDATE Cases SET [Date Created] = ?, [Registration Date] = ?, Interviewer = 'ANN', "
                            "[Records Check Code] = 'N', [Fee Balance Due] = 0 WHERE ID = 10"),
             {QDateTime(QDate(2024, 1, 31), QTime(15, 0)), QDate(2024, 1, 10)});
        // Case 11 carries docket D-2. Created at 9:00 on 1 February, it falls just past the
        // January creation range, yet its completion on 25 January puts it in the January list of
        // completed cases. The balance of 5 fails the paid condition, which asks for 0.
        exec(QStringLiteral("UPDATE Cases SET [Date Created] = ?, [Date Completed] = ?, [Fee Balance Due] = 5 WHERE ID = 11"),
             {QDateTime(QDate(2024, 2, 1), QTime(9, 0)), QDate(2024, 1, 25)});
        // The docket number is set here because the lists are searched for J-12. The creation date
        // lies inside January but not on its last day, so the proofing list of the month shows
        // this case and that of 31 January alone hides it.
        exec(QStringLiteral("UPDATE Cases SET [Date Created] = ?, [Docket Number] = 'J-12' WHERE ID = 12"),
             {QDateTime(QDate(2024, 1, 5), QTime(8, 0))});
        // The police records check asks for a birthdate after 1 January 1800, which a null would
        // not meet. The false flag puts client 1, who is on case 10, among the known SSNs and out
        // of the list of unknown ones.
        exec(QStringLiteral("UPDATE Clients SET Birthdate = ?, Unknown_SSN = ? WHERE ID = 1"), {QDate(1980, 5, 1), false});
        // There is no WHERE, so every jurisdiction gets the county. The restitution summary and
        // the referral source list are both searched for it.
        exec(QStringLiteral("UPDATE Jurisdictions SET County = 'Sangamon'"));
        // The type goes in before the payments that carry its ID. The daily fee receipts must
        // print its description, so the report has to follow Type_ID to this row.
        insert("Payment_Types", {"ID", "Description"}, {1, "Money Order"});
        const QStringList payment = {"ID", "Case ID", "Client ID", "Payment Date", "Payment Amount", "Receipt Number", "Type_ID"};
        // Payment 1 lies in January and payment 2 in February. Their receipt numbers serve as
        // markers: a January list must contain 501 and must not contain 502.
        insert("Payments Received", payment, {1, 10, 1, QDate(2024, 1, 15), db::Currency::fromUnits(250000), 501, 1});
        insert("Payments Received", payment, {2, 11, 2, QDate(2024, 2, 15), db::Currency::fromUnits(300000), 502, 1});
        // The receipts repeat the number and date of their payments because the two fee reports
        // select on different tables: the receipt book on Receipt_Date here, the daily receipts on
        // Payment Date above. Change a date in both places, or the two reports will disagree on
        // the same receipt.
        insert("Receipts", {"ID", "Receipt Number", "Fee Payment ID", "Receipt_Date"}, {1, 501, 1, QDate(2024, 1, 15)});
        insert("Receipts", {"ID", "Receipt Number", "Fee Payment ID", "Receipt_Date"}, {2, 502, 2, QDate(2024, 2, 15)});
        // The restitution summary must print Damages, which it can reach only through the order's
        // Type ID.
        insert("Restitution Types", {"ID", "Description"}, {1, "Damages"});
        // Both restitution rows below carry Order ID 1, so this order has to exist for the report
        // to find a type for them.
        insert("Restitution Orders", {"ID", "Client ID", "Case ID", "Type ID", "Total"},
               {1, 1, 10, 1, db::Currency::fromUnits(1000000)});
        const QStringList restitution = {"ID", "Client ID", "Case ID", "Date Received", "Amount Received", "Order ID"};
        // Received on 20 January for case 10: the January summary lists 2004-117, and the March
        // receipts must leave it out.
        insert("Restitution Received", restitution, {1, 1, 10, QDate(2024, 1, 20), db::Currency::fromUnits(400000), 1});
        // Received on 1 March, the first day of the March range, so the daily restitution receipts
        // list D-2 only if the lower limit itself counts.
        insert("Restitution Received", restitution, {2, 2, 11, QDate(2024, 3, 1), db::Currency::fromUnits(150000), 1});
        insert("Ethnicities", {"ID", "Description"}, {1, "Unstated"});
    }
};

// One dialog's request and what is expected of it. The rows of the table are filled by position,
// so a new field or a changed order here means changing each row there.
struct Case {
    const char* what;
    // Held by value: the request is built as the table is filled and is later both compared and
    // run.
    ReportRequest request;
    // what the request must hold
    const char* title;
    // The bare file name; the test puts the build's report directory in front of it.
    const char* file;
    const char* tables;
    // The whole formula as the report file will read it. Text is compared exactly, down to spaces
    // and the case of AND, so a harmless rewording of a selection still has to be repeated here.
    const char* select;
    const char* sort;
    // Needs four entries even where the last are empty, because it is compared with a list of four
    // and lists of different length are never equal.
    QStringList titles; // Title1 to Title4
    // It is 1 for the two police records checks and 0 for the other dialogs.
    int useAddress;
    // the rows the report lists, and those it must not
    QStringList shows, hides;
};

// Builds all the requests first, then for each one compares the fields, runs the report and
// searches its text. The EXPECT checks let the loop go on after a mismatch, but a failed ASSERT
// ends the test and leaves the later cases unchecked.
TEST_P(CriteriaReports, EachDialogsRequestIsWholeAndItsReportListsTheRowsItSelects)
{
    // The organisation's name, which is not the agency word set in SetUp: some requests put the
    // one in a title line while the hours title uses the other.
    const QString org = QStringLiteral("Acme Community Service");
    // For requests that leave the first two title lines empty. A null QString equals an empty one,
    // so it does not matter which of the two a request holds.
    const auto rangeTitles = [](const char* t3, const char* t4 = "") {
        return QStringList{QString(), QString(), QString::fromLatin1(t3), QString::fromLatin1(t4)};
    };
    // Some rows pin a rule. The type B' becomes 'B''', its quote doubled inside the literal. With
    // no type chosen, the hours title still starts with the separator. A jurisdiction chosen along
    // with its type replaces the type in the selection, though both appear in the titles. Case 10
    // was created at 15:00 on 31 January and must be listed under <= Date(2024,1,31), so a date
    // without a time has to cover its whole day. Rows with an empty shows list check a selection
    // that finds nothing they name.
    const Case cases[] = {
        {"receipt book",
         ReceiptBookRequest(at("1-1-2024", 2024, 1, 1), kJan31),
         "Fee Receipt Book Listing",
         "cvr022.rpt",
         "[Receipts],[Payments Received],[Cases],[Clients]",
         "({Receipts.Receipt_Date} >= Date(2024,1,1) AND {Receipts.Receipt_Date} <= Date(2024,1,31))",
         "{Receipts.Receipt Number} DESC",
         QStringList{"Fee Receipt Book Listing", org, "1/1/2024 - 1/31/2024", ""},
         0,
         {"501", "2004-117"},
         {"502"}},
        {"police records check",
         PoliceRecordsCheckRequest(true, QString()),
         "Police Records Check",
         "cvr008.rpt",
         "[Cases],[Clients]",
         "{Cases.Records Check Code} = 'N' and {Clients.Birthdate} > date(1800,1,1) and {Cases.Registration Date} > "
         "date(1800,1,1)",
         "{Clients.Last Name},{Clients.First Name}",
         rangeTitles(""),
         1,
         {"2004-117"},
         {"D-2", "J-12"}},
        {"police records check of a type",
         PoliceRecordsCheckRequest(false, QStringLiteral("B'")),
         "Police Records Check",
         "cvr008.rpt",
         "[Cases],[Clients]",
         "{Cases.Records Check Code} = 'N' and {Clients.Birthdate} > date(1800,1,1) and {Cases.Case Type} = 'B'''",
         "{Clients.Last Name},{Clients.First Name}",
         rangeTitles(""),
         1,
         {},
         {"2004-117"}},
        {"notice dates",
         CaseNoticeDatesRequest(at("4/1/2024", 2024, 4, 1), at("4/30/2024", 2024, 4, 30)),
         "Case Notice Dates Listing",
         "cvr014.rpt",
         "[Case Notice Dates], [Cases], [Clients]",
         "{Case_Notice_Dates.Date} >= Date(2024,4,1) AND {Case_Notice_Dates.Date} <= Date(2024,4,30)",
         "",
         rangeTitles("4/1/2024 - 4/30/2024"),
         0,
         {"Reminder", "first reminder"},
         {"Warning"}},
        {"cases by county, creation date",
         CasesByCountyRequest(kJan1, kJan31, CaseDate::Created),
         "Cases by County and Jurisdictions Listing",
         "cvr020.rpt",
         "[Cases]",
         "{Cases.Date Created} >= Date(2024,1,1) AND {Cases.Date Created} <= Date(2024,1,31)",
         "{Jurisdictions.County},{Jurisdictions.Office Name},{Jurisdictions.ID}",
         rangeTitles("1/1/2024 - 1/31/2024", "By Creation Date"),
         0,
         {"2004-117", "J-12"},
         {"D-2"}},
        {"hours by finished schedule",
         HoursWorkedDetailRequest(kMar1, kMar31, false, QString(), QString()),
         "Worksite Hours Worked Detail",
         "cvr023.rpt",
         "[Cases],[Agencies],[Clients],[Work Schedules]",
         "{Work_Schedules.Date Ending} >= Date(2024,3,1) AND {Work_Schedules.Date Ending} <= Date(2024,3,31) AND "
         "{Work_Schedules.Completed} = True",
         kAgencySort,
         rangeTitles(" - 3/1/2024 - 3/31/2024", "By Date Work Schedule Completed"),
         0,
         {"Library"},
         {"Food Bank", "Parks"}},
        {"hours by completed case of a type",
         HoursWorkedDetailRequest(kJan1, kJan31, true, QStringLiteral("Adult"), QStringLiteral("A")),
         "Worksite Hours Worked Detail",
         "cvr023.rpt",
         "[Cases],[Agencies],[Clients],[Work Schedules]",
         "{Cases.Date Completed} >= Date(2024,1,1) AND {Cases.Date Completed} <= Date(2024,1,31) AND {Cases.Case Type} = "
         "'A' AND {Cases.Completion Code} > 0",
         kAgencySort,
         rangeTitles("Adult - 1/1/2024 - 1/31/2024", "By Date Case Completed"),
         0,
         {"Parks", "D-2"},
         {"Food Bank", "Library"}},
        {"schedules due",
         WorkSchedulesDueRequest(at("3/15/2024", 2024, 3, 15)),
         "Work Schedules Due Listing",
         "cvr025.rpt",
         "[Work Schedules],[Cases],[Clients],[Agencies]",
         "({Work_Schedules.Date Ending} <= Date(2024,3,15)) AND NOT {Work_Schedules.Completed}",
         kAgencySort,
         QStringList{org, "Work Schedules Due Listing", "Due to Finish by 3/15/2024", ""},
         0,
         {"Food Bank", "Sam Hill"},
         {"Library", "Parks"}},
        {"referrals by jurisdiction type",
         ReferralsByJurisdictionTypeRequest(kJan1, kJan31, CaseDate::Referred),
         "Referrals by Jurisdiction Types Listing",
         "cvr012.rpt",
         "[Cases]",
         "{Cases.Date Referred} >= Date(2024,1,1) AND {Cases.Date Referred} <= Date(2024,1,31)",
         "",
         rangeTitles("1/1/2024 - 1/31/2024", "By Referral Date"),
         0,
         {"2004-117", "Court"},
         {"D-2", "J-12"}},
        {"restitution summary",
         RestitutionSummaryRequest(kJan1, kJan31),
         "Restitution Summary Listing",
         "cvr019.rpt",
         "[Cases],[Restitution Received]",
         "{Restitution_Received.Date Received} >= Date(2024,1,1) AND {Restitution_Received.Date Received} <= "
         "Date(2024,1,31)",
         "{Jurisdictions.County},{Jurisdictions.Sort Name},{Restitution_Received.Date Received}",
         rangeTitles("1/1/2024 - 1/31/2024"),
         0,
         {"Damages", "2004-117", "Sangamon"},
         {"D-2"}},
        {"daily fee receipts",
         DailyFeeReceiptsRequest(kJan1, kJan31),
         "Daily Fee Receipts Listing",
         "cvr010.rpt",
         "[Cases],[Clients],[Payments Received],[Payment_Types]",
         "{Payments_Received.Payment Date} >= Date(2024,1,1) AND {Payments_Received.Payment Date} <= Date(2024,1,31)",
         "",
         rangeTitles("1/1/2024 - 1/31/2024"),
         0,
         {"501", "Money Order"},
         {"502"}},
        {"daily restitution receipts",
         DailyRestitutionReceiptsRequest(kMar1, kMar31),
         "Daily Restitution Receipts Listing",
         "cvr018.rpt",
         "[Cases],[Restitution Received]",
         "{Restitution_Received.Date Received} >= Date(2024,3,1) AND {Restitution_Received.Date Received} <= "
         "Date(2024,3,31)",
         "",
         rangeTitles("3/1/2024 - 3/31/2024"),
         0,
         {"D-2"},
         {"2004-117"}},
        {"records check by cases, paid, no check date",
         RecordsCheckByCasesRequest(kJan1, kJan31, CaseDate::Registered, true, true),
         "Records Check by Cases Listing (Paid) (No Date Checked)",
         "cvr027.rpt",
         "[Cases],[Jurisdictions],[Clients]",
         "{Cases.Registration Date} >= Date(2024,1,1) AND {Cases.Registration Date} <= Date(2024,1,31) AND ({Cases.Fee "
         "Balance Due} = 0) AND (IsDate(cstr({Cases.Records_Check_Date})) = FALSE)",
         "{Jurisdictions.County},{Jurisdictions.Type}",
         rangeTitles("1/1/2024 - 1/31/2024", "By Registration Date"),
         0,
         {"2004-117"},
         {"D-2", "J-12"}},
        {"records check by cases, referral date",
         RecordsCheckByCasesRequest(kJan1, kMar31, CaseDate::Referred, false, false),
         "Records Check by Cases Listing",
         "cvr027.rpt",
         "[Cases],[Jurisdictions],[Clients]",
         "{Cases.Date Referred} >= Date(2024,1,1) AND {Cases.Date Referred} <= Date(2024,3,31)",
         "{Jurisdictions.County},{Jurisdictions.Type}",
         rangeTitles("1/1/2024 - 3/31/2024", "By Referral Date"),
         0,
         {"2004-117", "D-2", "J-12"},
         {}},
        {"referral source by county",
         ReferralSourceByCountyRequest(kJan1, kJan31, CaseDate::Created),
         "Referrals Source by County Listing",
         "cvr021.rpt",
         "[Cases],[Jurisdictions],[Clients]",
         "{Cases.Date Created} >= Date(2024,1,1) AND {Cases.Date Created} <= Date(2024,1,31)",
         "{Jurisdictions.County},{Jurisdictions.Type}",
         rangeTitles("1/1/2024 - 1/31/2024", "By Creation Date"),
         0,
         {"2004-117", "Sangamon"},
         {"D-2"}},
        {"registrations, known SSNs",
         RegistrationsByInterviewerRequest(kJan1, kJan31, SsnStatus::Known),
         "Registrations by Interviewer Listing",
         "cvrRegistrationsByInterviewer.rpt",
         "[Cases],[Clients]",
         "{Cases.Registration Date} >= Date(2024,1,1) AND {Cases.Registration Date} <= Date(2024,1,31) AND "
         "{Clients.Unknown_SSN} = False",
         "{Cases.Interviewer},{Cases.Registration Date}",
         QStringList{"Registrations by Interviewer Listing", org, "1/1/2024 to 1/31/2024", "Verified SSNs"},
         0,
         {"2004-117", "ANN"},
         {"D-2"}},
        {"registrations, unknown SSNs only",
         RegistrationsByInterviewerRequest(kJan1, kJan31, SsnStatus::UnknownOnly),
         "Registrations by Interviewer Listing",
         "cvrRegistrationsByInterviewer.rpt",
         "[Cases],[Clients]",
         "{Cases.Registration Date} >= Date(2024,1,1) AND {Cases.Registration Date} <= Date(2024,1,31) AND "
         "{Clients.Unknown_SSN} = True",
         "{Cases.Interviewer},{Cases.Registration Date}",
         QStringList{"Registrations by Interviewer Listing", org, "1/1/2024 to 1/31/2024", "Unknown SSNs"},
         0,
         {},
         {"2004-117"}},
        {"registrations, SSNs ignored",
         RegistrationsByInterviewerRequest(kJan1, kJan31, SsnStatus::Ignore),
         "Registrations by Interviewer Listing",
         "cvrRegistrationsByInterviewer.rpt",
         "[Cases],[Clients]",
         "{Cases.Registration Date} >= Date(2024,1,1) AND {Cases.Registration Date} <= Date(2024,1,31)",
         "{Cases.Interviewer},{Cases.Registration Date}",
         QStringList{"Registrations by Interviewer Listing", org, "1/1/2024 to 1/31/2024", ""},
         0,
         {"2004-117"},
         {}},
        {"unregistered, nothing chosen",
         UnregisteredByJurisdictionRequest({}, {}, {}, {}),
         "Unregistered by Jurisdiction Listing",
         "cvrUnregisteredByJurisdiction.rpt",
         "[Cases],[Clients],[Jurisdictions],[Jurisdiction Types]",
         "IsNull({Cases.Registration Date}) = True AND {Cases.Completion Code} = 0",
         "{Cases.Referred By},{Cases.Date Referred}",
         QStringList{"Unregistered by Jurisdiction Listing", org, "", ""},
         0,
         {"J-12"},
         {"2004-117", "D-2"}},
        {"unregistered, type and jurisdiction, referred from",
         UnregisteredByJurisdictionRequest({QStringLiteral("Court"), 1}, {QStringLiteral("County Court, Judge Ann Law"), 1},
                                           kMar1, {}),
         "Unregistered by Jurisdiction Listing",
         "cvrUnregisteredByJurisdiction.rpt",
         "[Cases],[Clients],[Jurisdictions],[Jurisdiction Types]",
         "IsNull({Cases.Registration Date}) = True AND {Cases.Completion Code} = 0 AND {Cases.Referred By} = 1 AND "
         "{Cases.Date Referred} >= Date(2024,3,1)",
         "{Cases.Referred By},{Cases.Date Referred}",
         QStringList{"Unregistered by Jurisdiction Listing", org, "Court", "County Court, Judge Ann Law"},
         0,
         {},
         {"J-12", "2004-117"}},
        {"unregistered, type, referred until",
         UnregisteredByJurisdictionRequest({QStringLiteral("Court"), 1}, {}, {}, kMar31),
         "Unregistered by Jurisdiction Listing",
         "cvrUnregisteredByJurisdiction.rpt",
         "[Cases],[Clients],[Jurisdictions],[Jurisdiction Types]",
         "IsNull({Cases.Registration Date}) = True AND {Cases.Completion Code} = 0 AND {Jurisdictions.Type} = 1 AND "
         "{Cases.Date Referred} <= Date(2024,3,31)",
         "{Cases.Referred By},{Cases.Date Referred}",
         QStringList{"Unregistered by Jurisdiction Listing", org, "Court", ""},
         0,
         {},
         {"J-12"}},
        {"new case proofing of one day",
         NewCaseProofRequest(kJan31, kJan31),
         "New Case Proof Listing",
         "cvrNewCaseProofing.rpt",
         "[Cases],[Clients],[Jurisdictions],[Ethnicities]",
         "{Cases.Date Created} >= DateTime(2024,1,31,0,0,0) AND {Cases.Date Created} <= DateTime(2024,1,31,23,59,59)",
         "{Cases.Date Created}",
         QStringList{"New Case Proof Listing", org, "1/31/2024", ""},
         0,
         {"2004-117"},
         {"J-12", "D-2"}},
        {"new case proofing of a month",
         NewCaseProofRequest(kJan1, kJan31),
         "New Case Proof Listing",
         "cvrNewCaseProofing.rpt",
         "[Cases],[Clients],[Jurisdictions],[Ethnicities]",
         "{Cases.Date Created} >= DateTime(2024,1,1,0,0,0) AND {Cases.Date Created} <= DateTime(2024,1,31,23,59,59)",
         "{Cases.Date Created}",
         QStringList{"New Case Proof Listing", org, "1/1/2024 to 1/31/2024", ""},
         0,
         {"2004-117", "J-12"},
         {"D-2"}},
    };
    for (const Case& c : cases) {
        // All cases fail on the same lines, so only this text tells which dialog a failure belongs
        // to.
        SCOPED_TRACE(c.what);
        const ReportRequest& r = c.request;
        EXPECT_EQ(r.ReportTitle, QString::fromLatin1(c.title));
        // The macro has to be a string literal to join with the one after it. The joined path is a
        // temporary that lives until the end of the full expression, so the pointer taken from it
        // stays valid during the call.
        EXPECT_EQ(r.ReportSource, testenv::buildPath(QByteArray(QByteArray(CORVANE_SHARE_DIR "/reports/") + c.file).constData()));
        EXPECT_EQ(r.Tables, QString::fromLatin1(c.tables));
        EXPECT_EQ(r.SelectInfo, QString::fromLatin1(c.select));
        EXPECT_EQ(r.SortInfo, QString::fromLatin1(c.sort));
        // The outer parentheses are needed: the preprocessor does not group by braces, so the
        // commas in the list would otherwise split it into several macro arguments.
        EXPECT_EQ((QStringList{r.Title1, r.Title2, r.Title3, r.Title4}), c.titles);
        EXPECT_EQ(r.UseAddress, c.useAddress);
        // The connection comes from the session and not from what was entered, so one comparison
        // serves all the cases.
        EXPECT_EQ(r.ConnectionString, core::session().MainConnectionString);
        // This and the next two fields must stay 0 whatever was entered in the dialog.
        EXPECT_EQ(r.OutputDestination, 0);
        EXPECT_EQ(r.QueryID, 0);
        EXPECT_EQ(r.SupercedeSort, 0);

        // Runs the very request compared above, so a formula can match its expected text and still
        // fail here if the report file or the engine does not accept it.
        const std::shared_ptr<report::Document> doc = run(r);
        // Has to be fatal, since the pointer is dereferenced from the next line on.
        ASSERT_NE(doc, nullptr);
        // Holds for a selection without rows too: the police records check of type B' expects no
        // listed row but still a page.
        ASSERT_GE(doc->pageCount(), 1);
        const QStringList t = texts(*doc);
        // One string is searched so that a value is found inside a longer text as well, such as a
        // docket number within a line. The bar keeps two neighbouring texts from forming a match
        // together.
        const QString all = t.join(u'|');
        // Only presence is tested, not order or place. An empty list makes no check.
        for (const QString& s : c.shows)
            EXPECT_TRUE(all.contains(s)) << s.toStdString() << " in " << all.toStdString();
        // A hidden string must be absent from the whole document, titles included, so choose one
        // that no heading or other row contains.
        for (const QString& s : c.hides)
            EXPECT_FALSE(all.contains(s)) << s.toStdString() << " in " << all.toStdString();
    }
}

// A parameterised suite has no tests to run until it is instantiated; this gives it one run for
// each engine.
INSTANTIATE_ENGINE_TESTS(CriteriaReports);

} // namespace
