// The code tables: types, codes and the small lists the windows choose from.
#include "schema/MainTables.h"
#include "schema/TableBuilder.h"

namespace schema::detail {

namespace {

// Description, Notes and the blank-named stamps, as the 2.0 step creates them.
TableSpec describedTable(const QString& name)
{
    // A change here reaches both Sentencing Types and Restitution Types. The blank-named stamps
    // come from audit, called with 20 as in the other tables created at 2.0.
    return TableBuilder(Database::Main, name, {2, 0})
        .id()
        .text("Description", 30)
        .memo("Notes")
        .audit(20)
        .index("By Description", {"Description", "ID"});
}

// The seven columns of a standard list (those of 2.18 and the code tables
// added since), from the version that adds it.
TableSpec standardListTable(const QString& name, Version added)
{
    // The stamps are written out because these tables use underscored names such as Date_Created,
    // where audit() gives Date Created. No index is declared, unlike in describedTable.
    return TableBuilder(Database::Main, name, added)
        .id()
        .text("Description", 30)
        .memo("Notes")
        .text("Created_By", 20)
        .dateTime("Date_Created")
        .text("Updated_By", 20)
        .dateTime("Last_Updated");
}

} // namespace

TableSpec caseTypesTable()
{
    // Code is one character wide, like Case Type in Cases. Auto_Assign_File_Number and
    // Last_File_Number_Assigned arrive together at 2.8, so a database at 2.7 has neither.
    return TableBuilder(Database::Main, "Case Types")
        .id()
        .text("Code", 1)
        .text("Description")
        .yesNo("Verify Docket Number")
        .memo("Notes")
        .audit()
        .since({2, 8})
        .yesNo("Auto_Assign_File_Number")
        .longInt("Last_File_Number_Assigned");
}

TableSpec clientTypesTable()
{
    // These are the columns of describedTable with Code placed before Description, plus an index
    // on it; a change to that helper does not reach this table.
    return TableBuilder(Database::Main, "Client Types", {2, 0})
        .id()
        .text("Code", 1)
        .text("Description", 30)
        .memo("Notes")
        .audit(20)
        .index("By Description", {"Description", "ID"})
        .index("By Code", {"Code", "ID"});
}

TableSpec completionCodesTable()
{
    // Failure exists only from 2.4 on, so a query on an older database cannot name it.
    return TableBuilder(Database::Main, "Completion Codes")
        .id()
        .text("Description")
        .memo("Notes")
        .audit()
        .since({2, 4})
        .yesNo("Failure");
}

TableSpec sentencingTypesTable() { return describedTable("Sentencing Types"); }
TableSpec restitutionTypesTable() { return describedTable("Restitution Types"); }

TableSpec noticeTypesTable()
{
    // Has no since section: its columns are the same in every version described.
    return TableBuilder(Database::Main, "Notice Types")
        .id()
        .text("Name")
        .text("Prompt")
        .text("Date Operator")
        .yesNo("Use Completion Date")
        .memo("SQL Query")
        .memo("Notes")
        .audit();
}

// The three lists start at 2.18, the same version that adds the columns referring to them:
// Ethnicity_ID in Clients, Type_ID in Payments Received and Classification_ID in Cases.
TableSpec ethnicitiesTable() { return standardListTable("Ethnicities", {2, 18}); }
TableSpec paymentTypesTable() { return standardListTable("Payment_Types", {2, 18}); }
TableSpec caseClassificationsTable() { return standardListTable("Case_Classifications", {2, 18}); }

TableSpec waitingListPurposesTable()
{
    // Not a standard list: it has no Notes, and its stamp is Creation_Date, not Date_Created.
    // Purpose is 30 wide, as in Waiting_List, so a chosen purpose fits there uncut.
    return TableBuilder(Database::Main, "Waiting_List_Purposes", {2, 7})
        .id()
        .text("Purpose", 30)
        .text("Created_By", 20)
        .dateTime("Creation_Date")
        .text("Updated_By", 20)
        .dateTime("Last_Updated")
        .index("Waiting_List_Purpose_By_Purpose", {"Purpose", "ID"});
}

TableSpec caseDocumentTypesTable()
{
    // Description leads the index, so types can be listed alphabetically, with ID deciding between
    // equal descriptions.
    return TableBuilder(Database::Main, "Case_Document_Types", {2, 23})
        .id()
        .text("Description", 30)
        .memo("Document_Template")
        .memo("Notes")
        .dateTime("Date_Created")
        .text("Created_By", 20)
        .dateTime("Last_Updated")
        .text("Updated_By", 20)
        .index("Case_Document_Types_Alphabetical", {"Description", "ID"});
}

} // namespace schema::detail
