// The clients and what hangs on them: criminal history, skills, the waiting
// list and its statistics.
#include "schema/MainTables.h"
#include "schema/TableBuilder.h"

namespace schema::detail {

// Describes the clients and the tables that refer to them by a client ID column. The functions are
// independent chains of builder calls, each returning a finished TableSpec. Columns of the oldest
// layout come first and later versions follow in since sections, while a table that is itself
// younger passes its first version to the builder. Old entries stay listed with the version that
// drops or widens them, so that databases of earlier versions are still described.
TableSpec clientsTable()
{
    // Two replacements depend on matching versions. Limitations goes at 2.15, the version that
    // adds Private_Limitations and Public_Limitations, so its text must be copied after the new
    // columns exist and before the old one is removed. The index Alphabetical goes at 2.21, when
    // Clients_Alphabetically takes over with Middle_Name in its key; that index stands behind the
    // column it uses. Both phone columns start at 10 characters and have 15 from 2.0 on.
    return TableBuilder(Database::Main, "Clients")
        .id()
        .text("Type", 1)
        .text("Last Name")
        .text("First Name")
        .text("Gender")
        .dateTime("Birthdate")
        .text("Social Security Number")
        .integer("Education Level")
        .text("Limitations").dropped({2, 15})   // copied into Public_Limitations first
        .memo("Notes")
        .address()
        .text("Home Phone Number")
        .text("Other Phone", 10).widened({2, 0}, 15)
        .text("Other Phone Description")
        .yesNo("Unlisted Phone")
        .text("Employer")
        .text("Employer Phone", 10).widened({2, 0}, 15)
        .text("Employer Phone Extension")
        .binary("Photograph")
        .audit()
        .index("Alphabetical", {"Last Name", "First Name"}).dropped({2, 21})
        .since({2, 0})
        .index("By Type", {"Type", "ID"})
        .index("By Social Security Number", {"Social Security Number", "ID"})
        .since({2, 2})
        .memo("Alert_Message")
        .since({2, 3})
        .binary("Photo_ID")
        .yesNo("No_Personal_Transportation")
        .text("County", 30)
        .text("Alt_County_1", 30)
        .text("Alt_County_2", 30)
        .text("Alt_County_3", 30)
        .since({2, 5})
        .memo("Address_Audit_Log")
        .memo("Phone_Audit_Log")
        .dateTime("Last_Records_Check_Date")
        .since({2, 10})
        .yesNo("Archived")
        .yesNo("Deceased")
        .since({2, 15})
        .text("Private_Limitations", 45)
        .text("Public_Limitations", 45)
        .since({2, 18})
        .longInt("Ethnicity_ID")
        .index("Clients_By_Ethnicity_ID", {"Ethnicity_ID", "ID"})
        .since({2, 19})
        .yesNo("No_SSN")
        .yesNo("Unknown_SSN")
        .since({2, 20})
        .text("Alt_State_1", 30)
        .text("Alt_State_2", 30)
        .text("Alt_State_3", 30)
        .since({2, 21})
        .text("Middle_Name", 25)
        .index("Clients_Alphabetically", {"Last Name", "First Name", "Middle_Name", "ID"})
        .text("Nickname", 25);
}

// One client can have many entries, each pointing to a court charge by its ID.
TableSpec clientCriminalHistoryTable()
{
    // With Client ID leading the key, the entries of clients 100 to 199, say, lie next to each
    // other in By_Client_ID, and ID puts those of one client in a fixed order.
    return TableBuilder(Database::Main, "Client Criminal History")
        .id()
        .longInt("Client ID")
        .longInt("Court Charge ID")
        .dateTime("Date")
        .memo("Notes")
        .audit()
        .since({2, 23})   // this program's own indexes, made by step 2.23
        // the disqualification rules read a range of clients' entries
        .ownIndex("By_Client_ID", {"Client ID", "ID"});
}

// Links clients to skills, one link to a row. No index is declared on the pair, so the table
// itself does not stop the same client and skill from appearing twice.
TableSpec clientSkillsTable()
{
    return TableBuilder(Database::Main, "Clients/Skills Cross Reference")
        .id()
        .longInt("Client ID")
        .longInt("Skill ID")
        .memo("Notes")
        .audit();
}

// The table begins at 2.6 and grows at 2.12 and 2.21. It has name columns of its own beside
// Client_ID.
TableSpec waitingListTable()
{
    // Waiting_List_By_Time gives the order of arrival; two people checked in at the same time are
    // ordered by ID.
    return TableBuilder(Database::Main, "Waiting_List", {2, 6})
        .id()
        .text("Last_Name", 25)
        .text("First_Name", 20)
        .text("Purpose", 30)
        .text("Waiting_For", 20)
        .longInt("Client_ID")
        .dateTime("Check_In_Time")
        .index("Waiting_List_By_Time", {"Check_In_Time", "ID"})
        .index("Waiting_List_By_Client_ID", {"Client_ID", "ID"})
        .since({2, 12})
        .text("Extra_Info", 30)
        .since({2, 21})
        .text("Middle_Name", 25);
}

// Shares several columns with Waiting_List, but they were added at other versions: Extra_Info is
// there from 2.12 and here from 2.13, so a database at 2.12 has it in one table only.
TableSpec clientsProcessedStatsTable()
{
    // Two index names are the same as in Waiting_List, so an index has to be looked up together
    // with its table, not by name alone.
    return TableBuilder(Database::Main, "Clients_Processed_Stats", {2, 9})
        .id()
        .longInt("Client_ID")
        .dateTime("Check_In_Time")
        .dateTime("Start_Time")
        .longInt("Seconds_Waiting")
        .text("Employee_Name", 20)
        .text("Workstation_Name", 20)
        .index("Waiting_List_By_Time", {"Check_In_Time", "ID"})
        .index("Waiting_List_By_Person", {"Employee_Name", "Check_In_Time", "ID"})
        .index("Waiting_List_By_Client_ID", {"Client_ID", "ID"})
        .since({2, 10})
        .text("Purpose", 30)
        .since({2, 13})
        .text("Extra_Info", 30);
}

} // namespace schema::detail
