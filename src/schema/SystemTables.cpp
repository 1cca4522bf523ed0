// The shared system database: countries, their regions and counties, and
// postal codes. CV only reads it; its rows are imported reference data.
#include "schema/MainTables.h"
#include "schema/TableBuilder.h"

namespace schema::detail {

QList<TableSpec> systemTables()
{
    return {
        TableBuilder(Database::System, "Countries")
            .id()
            .text("Name")
            .yesNo("Independent Sovereignty")
            .integer("Postal Code Verify Length"),
        TableBuilder(Database::System, "Postal Codes")
            .id()
            .longInt("Country ID")
            .text("Postal Code")
            .text("City")
            .text("State/Province")
            .index("By Postal Code", {"Country ID", "Postal Code"}),
        TableBuilder(Database::System, "National Administrative Regions")
            .id()
            .longInt("Country ID")
            .text("Abbreviation")
            .text("Name"),
        TableBuilder(Database::System, "Local Administrative Regions")
            .id()
            .longInt("Country ID")
            .longInt("Region ID")
            .text("Name")
            .index("By Region", {"Country ID", "Region ID", "Name"}),
    };
}

} // namespace schema::detail
