// [Parameters], the one-row settings record, and CV_Lock_Queue.
#include "schema/MainTables.h"
#include "schema/TableBuilder.h"

namespace schema::detail {

TableSpec parametersTable()
{
    // The base columns' types are those their readers use; no width is known.
    return TableBuilder(Database::Main, "Parameters")
        .id()
        .text("Licensee")
        .text("Address Line 1")
        .text("Address Line 2")
        .text("Address Line 3")
        .text("Contact Phone")
        .text("Work Schedule Report")
        .text("Officer Title")
        .text("Officer Name")
        .longInt("Failure Notice Type")
        // CV's start-up adds these three when an older file lacks them.
        .integer("Major Version Number")
        .integer("Minor Version Number")
        .integer("Revision Number")
        .since({2, 0})
        .yesNo("Data Initialized")
        .yesNo("Use Social Security Number")
        .yesNo("Auto Assign Receipts")
        .yesNo("Use File Number")
        .since({2, 3})
        .yesNo("Capture_Photos")
        .since({2, 6})
        .yesNo("Use_Waiting_List")
        .since({2, 7})
        .yesNo("Auto_Assign_File_Number")
        .longInt("Last_File_Number_Assigned")
        .since({2, 9})
        .yesNo("Track_Processing_Stats")
        .longInt("Days_Of_Stat_History")
        .dateTime("Date_Stats_Last_Purged")
        .since({2, 11})
        .integer("Receipt_Copies")
        .memo("Word_Template")
        .since({2, 15})
        .dateTime("Next_Disqualifications_Rebuild")
        .longInt("Next_Rebuild_Requested_By")
        .since({2, 17})
        .integer("Work_Increment_Minutes")
        .since({2, 18})
        .yesNo("Track_Ethnicity")
        .since({2, 23})
        .text("Agency_Name", 25)
        .text("Agency_Name_Plural", 25)
        .text("Agency_Name_Menu", 25)
        .text("Agency_Name_Menu_Plural", 25);
}

TableSpec lockQueueTable()
{
    // Table_Name is 60 wide: a lock name can be the agency word (up to 25
    // characters) followed by "/Skills Cross Reference".
    return TableBuilder(Database::Main, "CV_Lock_Queue", {2, 22})
        .id()
        .text("Table_Name", 60)
        .longInt("Table_ID")
        .text("User_Name", 20)
        .text("Workstation_Name", 20)
        .dateTime("Date_Locked")
        .index("CV_Lock_Queue_Entry", {"Table_Name", "Table_ID"});
}

} // namespace schema::detail
