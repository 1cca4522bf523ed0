// The agencies, their work schedules, hour summaries and disqualifications.
#include "schema/MainTables.h"
#include "schema/TableBuilder.h"

namespace schema::detail {

TableSpec agenciesTable()
{
    TableBuilder t(Database::Main, "Agencies");
    t.id()
        .text("Name")
        .text("Sort Name")
        .address()
        .text("County", 15).widened({2, 0}, 30)
        .text("Phone Number")
        .text("Phone Extension")
        .text("Fax Number")
        .text("Contact Name")
        .text("FEIN")
        .dateTime("Visit Date")
        // Shown only in the agency list; nothing writes them.
        .dateTime("Follow Up Visiit")
        .text("SIC")
        .memo("Restrictions")
        .text("Status").dropped({2, 3})      // becomes Inactive
        .memo("Directions")
        .memo("Notes")
        .binary("Map")
        .audit()
        .index("Alphabetical", {"Sort Name"})
        .index("By SIC Code", {"SIC"})
        .since({2, 1})
        .memo("E_Mail")
        .since({2, 3})
        .yesNo("Inactive")
        .dateTime("Date_Inactivated")
        .yesNo("Males_Accepted")
        .yesNo("Females_Accepted")
        .yesNo("Adults_Accepted")
        .yesNo("Juveniles_Accepted")
        .yesNo("No_Sex_Offenders")
        .yesNo("No_Drug_Offenders")
        .yesNo("No_Violent_Offenders")
        .yesNo("No_Theft_Offenders")
        .yesNo("On_Bus_Route");
    for (const char* day : {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"}) {
        const QString d = QString::fromLatin1(day);
        t.yesNo("Open_On_" + d).dateTime(d + "_Start_Time").dateTime(d + "_End_Time");
    }
    return t.memo("Special_Work_Criteria")
        .text("Alternate_County_1", 30)
        .text("Alternate_County_2", 30)
        .since({2, 13})
        .memo("Hours_Notes")
        .since({2, 16})
        .integer("Work_Schedule_Destination")
        .since({2, 18})
        .text("Alternate_State", 30)
        .text("Alternate_Contact_Name", 30)
        .text("Alternate_Phone_Number", 14)
        .longInt("Alternate_Phone_Extension")
        .since({2, 23})   // this program's own indexes, made by step 2.23
        // the agency list's search is by the leading part of the name
        .ownIndex("By_Name", {"Name", "ID"});
}

TableSpec agencySkillsTable()
{
    return TableBuilder(Database::Main, "Agency/Skills Cross Reference")
        .id()
        .longInt("Agency ID")
        .longInt("Skill ID")
        .memo("Notes")
        .audit();
}

TableSpec workSchedulesTable()
{
    return TableBuilder(Database::Main, "Work Schedules")
        .id()
        .longInt("Case ID")
        .longInt("Client ID")
        .longInt("Agency ID")
        .longInt("Project ID")
        .integer("Occurance")
        .text("Supervisor")
        .text("Day")
        .text("Starting Time")
        .text("Ending Time")
        .dateTime("Date Starting")
        .dateTime("Date Ending")
        .longInt("Total Hours")
        .yesNo("Completed")
        .memo("Notes")
        .dateTime("When Posted")
        .text("Posted By")
        .audit()
        .index("By Agency ID", {"Agency ID"})
        .index("By Case Number", {"Case ID"})
        .index("By Client ID", {"Client ID"})
        .index("By Project", {"Project ID"})
        .since({2, 1})
        .uniqueIndex("By_Work_Ended_Date", {"Date Ending", "ID"})
        .since({2, 14})
        .memo("Supervisor_Notes")
        .integer("Rating_Attendance")
        .integer("Rating_Attitude")
        .integer("Rating_Punctuality")
        .integer("Rating_Work_Quality")
        .dateTime("Date_Completed")
        .since({2, 17})
        .integer("Total_Minutes")
        .single("Time_Assigned")
        .single("Time_Completed")
        .since({2, 23})   // this program's own indexes, made by step 2.23
        // posting reads the unposted completed schedules
        .ownIndex("By_When_Posted", {"When Posted", "Completed", "ID"})
        // the schedules not completed of an agency by the date they end (the
        // listings of schedules due, by agency)
        .ownIndex("By_Completed_Agency_Date_Ending", {"Completed", "Agency ID", "Date Ending", "ID"})
        // a range of end dates with what its selection and agency join need, so
        // that a listing's schedules without an agency are found from the index alone
        .ownIndex("By_Date_Ending_Completed_Agency", {"Date Ending", "Completed", "Agency ID", "ID"});
}

TableSpec workScheduleLineItemsTable()
{
    // A legacy table; only its keys are known and used.
    return TableBuilder(Database::Main, "Work Schedule Line Items")
        .id()
        .longInt("Case ID")
        .longInt("Client ID")
        .longInt("Agency ID");
}

TableSpec specialProjectsTable()
{
    return TableBuilder(Database::Main, "Special Projects")
        .id()
        .longInt("Agency ID");
}

TableSpec projectSkillsTable()
{
    return TableBuilder(Database::Main, "Project Skills")
        .id()
        .longInt("Agency ID");
}

TableSpec agencyHoursSummaryTable()
{
    return TableBuilder(Database::Main, "Agency Hours Summary")
        .id()
        .longInt("Agency ID")
        .text("Type", 1)
        .integer("Year")
        .hourTotals()
        .since({2, 23})   // this program's own indexes, made by step 2.23
        // posting and unposting find an agency's row of a year and case type
        .ownIndex("By_Agency_Year_Type", {"Agency ID", "Year", "Type", "ID"});
}

TableSpec agencyHoursReportTable()
{
    return TableBuilder(Database::Main, "Agency Hours Report Table")
        .id()
        .text("User")
        .longInt("Agency ID")
        .integer("Year")
        .text("Type", 1)
        .hourTotals();
}

TableSpec blacklistTable()
{
    return TableBuilder(Database::Main, "Blacklist", {2, 3})
        .id()
        .longInt("Agency_ID")
        .longInt("Client_ID")
        .yesNo("Manually_Entered")
        .memo("Notes")
        .dateTime("Date_Created")
        .text("Created_By", 20)
        .dateTime("Last_Updated")
        .text("Updated_By", 20)
        .index("Blacklist_By_Agency_ID", {"Agency_ID", "ID"})
        .index("Blacklist_By_Client_ID", {"Client_ID", "ID"});
}

TableSpec disqualificationsQueueTable()
{
    return TableBuilder(Database::Main, "Disqualifications_Queue", {2, 15})
        .id()
        .text("Table_Name", 30)
        .longInt("Table_ID")
        .text("Created_By", 20)
        .dateTime("Creation_Date")
        .text("Updated_By", 20)
        .dateTime("Last_Updated")
        .index("Disqualifications_Queue_By_Created_Date", {"Creation_Date", "ID"})
        .since({2, 23})   // this program's own indexes, made by step 2.23
        // the agency window and the schedule check look for an agency in the queue
        .ownIndex("Disqualifications_Queue_By_Table_ID", {"Table_ID", "ID"});
}

} // namespace schema::detail
