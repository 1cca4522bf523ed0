// The users database: users, workstations and the two logs.
#include "schema/MainTables.h"
#include "schema/TableBuilder.h"

namespace schema::detail {

// Each table is one builder chain that turns into a TableSpec through the builder's conversion
// operator, and the order of its calls is the order of its columns. No chain calls since(),
// dropped() or widened(), so these tables are described without any later change.
QList<TableSpec> usersTables()
{
    // The two logs name Last Updated and Updated By themselves, because audit() would also give
    // them Date Created and Created By.
    return {
        TableBuilder(Database::Users, "Application User List")
            .id()
            .text("User Name")
            .text("Password", 255)   // an Argon2id hash string, or Null for none
            .yesNo("Allow Access")
            .yesNo("Administrator")
            .audit(),
        TableBuilder(Database::Users, "Application Workstation List")
            .id()
            .text("Workstation Name")
            .memo("Notes")
            .yesNo("Allow Access")
            .yesNo("Active")
            .audit(),
        TableBuilder(Database::Users, "Access Log")
            .id()
            .longInt("User ID")
            .longInt("Computer ID")
            .dateTime("Time In")
            .dateTime("Time Out")
            .yesNo("Terminated")
            .dateTime("Last Updated")
            .text("Updated By"),
        TableBuilder(Database::Users, "Activity Log")
            .id()
            .longInt("User ID")
            .longInt("Workstation")
            .dateTime("Time")
            .memo("Notes")
            .dateTime("Last Updated")
            .text("Updated By"),
    };
}

} // namespace schema::detail
