// The cases, their notice dates, the generated notices and the case document log.
#include "schema/MainTables.h"
#include "schema/TableBuilder.h"

namespace schema::detail {

// Builds the descriptions of the cases and of the tables that record their notices and generated
// documents. Each function is one chain of builder calls that ends as a TableSpec, with no state
// shared between them. A chain opens with the oldest columns and indexes, and each since call
// starts the section of a later version. Qualifiers such as dropped and widened belong to the
// entry directly before them, so entries cannot be reordered freely.
TableSpec casesTable()
{
    // A new column or index belongs in a section of its own version; put into an older one, it
    // would claim that databases of that version already have it. For example, a database at 2.4
    // has Probation_Officer_ID (2.2) but not yet Records_Check_Date (2.5). The unique date indexes
    // end in ID because several cases can share a date: cases 17 and 18 registered on the same day
    // give two different keys, where the date alone would collide. By_Creation_Date uses Date
    // Created, which no call here spells out; it comes with audit().
    return TableBuilder(Database::Main, "Cases")
        .id()
        .longInt("People ID")
        .text("Case Type", 1)
        .longInt("Court Charge")
        .longInt("Referred By")
        // Free text, turned into Probation_Officers rows by 2.2, which then
        // removes it (2.20 removes it where 2.2 had to keep it).
        .text("Probation Officer").dropped({2, 2})
        .longInt("Completion Code")
        .text("Docket Number")
        .longInt("File Number")
        .longInt("Hours Assigned")
        .longInt("Jail Time")
        .text("Records Check Code", 1)
        .text("Probation Type", 1)
        .text("Interviewer")
        .text("Availability")
        .memo("Notes")
        .currency("Total Fee")
        .currency("Fee Balance Due")
        .currency("Total Restitution")
        .currency("Restitution Balance Due")
        .dateTime("Date Referred")
        .dateTime("Registration Date")
        .dateTime("Assigned Completion")
        .dateTime("Continuance Date")
        .dateTime("Date Completed")
        .audit()
        .index("By Completion Code", {"Completion Code"})
        .index("By Court Charge", {"Court Charge"})
        .index("By Docket Number", {"Docket Number"})
        .index("By File Number", {"File Number"})
        .index("By People ID", {"People ID"})
        .since({2, 0})
        .dateTime("Next Scheduled Visit")
        .index("By Case Type", {"Case Type", "ID"})
        .longInt("Sentencing Type ID")
        .index("By Sentencing Type", {"Sentencing Type ID", "ID"})
        .since({2, 1})
        .uniqueIndex("By_Actual_Completion_Date", {"Date Completed", "ID"})
        .uniqueIndex("By_Registration_Date", {"Registration Date", "ID"})
        .uniqueIndex("By_Creation_Date", {"Date Created", "ID"})
        .uniqueIndex("By_Next_Visit_Date", {"Next Scheduled Visit", "ID"})
        .since({2, 2})
        .memo("Alert_Message")
        .longInt("Probation_Officer_ID")
        .uniqueIndex("By_Probation_Officer_ID", {"Probation_Officer_ID", "Date Referred", "ID"})
        .since({2, 5})
        .dateTime("Records_Check_Date")
        .since({2, 13})
        .yesNo("Release_To_Counsel")
        .since({2, 18})
        .longInt("Classification_ID")
        .index("Cases_By_Class_ID", {"Classification_ID", "ID"})
        .since({2, 20})
        .longInt("Office_Location_ID")
        .index("Cases_By_Office_Location", {"Office_Location_ID", "ID"})
        .since({2, 23})   // this program's own indexes, made by step 2.23
        // the listings of a range of referral dates
        .ownIndex("By_Date_Referred", {"Date Referred", "ID"});
}

// Ties a case to a notice type on a date. A case can have several rows, so the indexes on Case ID
// and Notice Type ID are not unique.
TableSpec caseNoticeDatesTable()
{
    // By_Notice_Date can be unique only through its second column: two notices of one day differ
    // in ID. Removing ID from the key would make the second notice of a day fail.
    return TableBuilder(Database::Main, "Case Notice Dates")
        .id()
        .longInt("Case ID")
        .longInt("Notice Type ID")
        .text("Code", 1)
        .dateTime("Date")
        .memo("Notes")
        .audit()
        .index("By Case ID", {"Case ID"})
        .index("By Notice Type ID", {"Notice Type ID"})
        .since({2, 1})
        .uniqueIndex("By_Notice_Date", {"Date", "ID"});
}

// A row has its own columns for the name, address, docket number, fees and location next to Client
// ID and Notice Type ID. They are separate from the columns in Clients and Cases, so a change of
// width there has to be considered here too.
TableSpec mailMergeNoticesTable()
{
    // Name and Sort Name are widened at 2.21, the version that also adds Middle_Name to Clients.
    // By_Type_Date serves one notice type over a range of dates, since the type leads the key; a
    // search by date alone cannot seek in it.
    return TableBuilder(Database::Main, "Mail Merge Notices")
        .id()
        .longInt("Client ID")
        .longInt("Notice Type ID")
        .dateTime("Notice Date")
        .text("Docket Number")
        .text("Name").widened({2, 21}, 72)
        .text("Sort Name").widened({2, 21}, 73)
        .text("Address Line 1")
        .text("Address Line 2")
        .text("Address Line 3")
        .text("Referred By")
        .dateTime("Date Referred")
        .longInt("Hours Assigned")
        .dateTime("Date Completed")
        .text("Court Officer")
        .longInt("Offense")
        .currency("Total Fee")
        .currency("Fee Balance Due")
        .dateTime("Date Sent")
        .text("Postal Code")
        .audit()
        .since({2, 0})
        .text("Jurisdiction Address 1", 30)
        .text("Jurisdiction Address 2", 30)
        .text("Jurisdiction Address 3", 30)
        .dateTime("Next Scheduled Visit")
        .since({2, 20})
        .text("Probation_Officer", 50)
        .text("Location_Name", 40)
        .text("Location_Address_1", 30)
        .text("Location_Address_2", 30)
        .text("Location_Address_3", 30)
        .single("Hours_Completed")
        .single("Hours_Remaining")
        .since({2, 23})   // this program's own indexes, made by step 2.23
        .ownIndex("By_Type_Date", {"Notice Type ID", "Notice Date", "ID"})
        .ownIndex("By_Sort_Name", {"Sort Name", "ID"});
}

// Arrives at 2.23 together with Case_Document_Types, whose rows Case_Document_Type_ID refers to.
TableSpec caseDocumentLogTable()
{
    // The version given to the builder covers the whole table, so no since section is needed.
    // There are no audit columns; Date_Generated and Generated_By are the only stamps. Each index
    // starts with one of the two references, one for the documents of a case and one for the cases
    // of a document type.
    return TableBuilder(Database::Main, "Case_Document_Log", {2, 23})
        .id()
        .longInt("Case_ID")
        .longInt("Case_Document_Type_ID")
        .dateTime("Date_Generated")
        .text("Generated_By", 20)
        .index("Case_Document_By_Case", {"Case_ID", "ID"})
        .index("Case_Document_By_Document", {"Case_Document_Type_ID", "ID"});
}

} // namespace schema::detail
