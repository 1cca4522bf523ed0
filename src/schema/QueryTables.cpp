// The select-and-sort database: saved report queries and their lines.
#include "schema/MainTables.h"
#include "schema/TableBuilder.h"

namespace schema::detail {

namespace {

// Stamps in the order of these tables: creator first.
TableBuilder& stamps(TableBuilder& t)
{
    // audit() puts each date before its name, so it cannot give these tables their column order;
    // the four stamps are spelled out here instead.
    return t.text("Created By").dateTime("Date Created").text("Updated By").dateTime("Last Updated");
}

} // namespace

// stamps() wraps a builder instead of being one of its methods, so each builder is a named
// variable that can be passed to it and then listed in the result. It is called last on each one,
// which puts the stamp columns at the end of the table.
QList<TableSpec> queryTables()
{
    TableBuilder queries(Database::Query, "Select and Sort Queries");
    queries.id().text("Primary Table").text("Description").yesNo("Permanent");
    stamps(queries);

    TableBuilder selection(Database::Query, "Selection Criteria");
    selection.id()
        .longInt("Query ID")
        .integer("Line Number")
        .text("Table Name")
        .text("Field Name")
        .text("Field Function")
        .text("Comparison Operator")
        .text("Value")
        .yesNo("Get Value at Runtime")
        .text("Runtime Value Prompt")
        .text("Connector")
        .text("Open Parentheses")
        .text("Close Parentheses");
    stamps(selection);

    TableBuilder sort(Database::Query, "Sort Criteria");
    sort.id()
        .longInt("Query ID")
        .integer("Line Number")
        .text("Table Name")
        .text("Field Name")
        .text("Ascending or Descending");
    stamps(sort);

    return {queries, selection, sort};
}

} // namespace schema::detail
