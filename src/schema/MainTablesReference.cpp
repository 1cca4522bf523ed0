// Reference tables: jurisdictions, court charges, probation officers, office
// locations and skills.
#include "schema/MainTables.h"
#include "schema/TableBuilder.h"

namespace schema::detail {

// Describes the lists of places, people, charges and skills that other tables point to by ID. Each
// function returns its own finished TableSpec from one chain of builder calls and depends on no
// other. Tables of the oldest layout use blank-separated names and audit(), while those added
// later pass their first version and spell out underscored stamps.
TableSpec jurisdictionsTable()
{
    // The address columns are listed one by one, without the address() call that Clients and
    // Agencies use, so a change to that call does not reach this table.
    return TableBuilder(Database::Main, "Jurisdictions")
        .id()
        .text("Office Name")
        .text("Sort Name")
        .longInt("Type")
        .yesNo("Active")
        .longInt("Country ID")
        .text("Contact's Name")
        .text("Contact's Title")
        .text("Address Line 1")
        .text("Address Line 2")
        .text("City")
        .text("State")
        .text("Postal Code")
        .text("Phone Number")
        .text("Fax Number")
        .memo("Notes")
        .audit()
        .since({2, 0})
        .text("County", 30);
}

TableSpec jurisdictionTypesTable()
{
    return TableBuilder(Database::Main, "Jurisdiction Types")
        .id()
        .text("Description")
        .memo("Notes")
        .audit();
}

TableSpec courtChargesTable()
{
    // The five flags come at 2.3, together with the No_..._Offenders flags of Agencies. Sex, drug,
    // violent and theft each have a counterpart there; Alcohol_Related has none.
    return TableBuilder(Database::Main, "Court Charges")
        .id()
        .text("Description")
        .text("State")
        .text("Local Jurisdiction")
        .text("Section")
        .memo("Notes")
        .yesNo("Forces Rejection From Service")
        .audit()
        .since({2, 3})
        .yesNo("Alcohol_Related")
        .yesNo("Sex_Crime")
        .yesNo("Drug_Related")
        .yesNo("Violent_Crime")
        .yesNo("Theft_Related");
}

TableSpec probationOfficersTable()
{
    // Step 2.2 makes rows here from the free text in Cases, so the table must exist before that
    // text is converted and its column removed.
    return TableBuilder(Database::Main, "Probation_Officers", {2, 2})
        .id()
        .text("Title", 20)
        .text("First_Name", 30)
        .text("Last_Name", 30)
        .text("Post_Title", 20)
        .text("Organization", 30)
        .text("Address_Line_1", 30)
        .text("Address_Line_2", 30)
        .text("Phone_Number", 20)
        .text("Cell_Number", 15)
        .text("Fax_Number", 15)
        .text("City", 20)
        .text("State", 30)
        .text("Postal_Code", 11)
        .longInt("Country_ID")
        .yesNo("Inactive")
        .memo("E_Mail")
        .memo("Notes")
        .dateTime("Date_Created")
        .text("Created_By", 20)
        .dateTime("Last_Updated")
        .text("Updated_By", 20)
        .index("Alphabetical", {"Last_Name", "First_Name", "ID"});
}

TableSpec officeLocationsTable()
{
    // Added at 2.20 with Office_Location_ID in Cases. Mail Merge Notices gets its location columns
    // in the same version with equal widths, 40 for the name and 30 for an address line; widening
    // one side alone would let text outgrow the other.
    return TableBuilder(Database::Main, "Office_Locations", {2, 20})
        .id()
        .text("Location_Name", 40)
        .text("Address_Line_1", 30)
        .text("Address_Line_2", 30)
        .longInt("Country_ID")
        .text("City", 20)
        .text("State", 20)
        .text("Postal_Code", 9)
        .text("Phone_Number", 15)
        .memo("Notes")
        .text("Created_By", 20)
        .dateTime("Date_Created")
        .text("Updated_By", 20)
        .dateTime("Last_Updated")
        .index("Office_Locations_Alphabetically", {"Location_Name", "ID"});
}

TableSpec skillsTable()
{
    // Both cross-reference tables, for clients and for agencies, point here through Skill ID.
    return TableBuilder(Database::Main, "Skills")
        .id()
        .text("Description")
        .memo("Notes")
        .audit();
}

} // namespace schema::detail
