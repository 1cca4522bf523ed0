// The shapes the description gives for particular tables and versions, drawn
// from the upgrade steps' history.
#include "schema/Schema.h"

#include <gtest/gtest.h>

using schema::Database;
using schema::Version;

namespace {

// A table missing from the description is recorded as a failure and yields an empty shape, so
// callers can go on. EXPECT is used because ASSERT returns without a value and so works only in
// void functions.
db::TableDef shape(Database db, const char* table, Version v)
{
    const schema::TableSpec* t = schema::findTable(db, QString::fromUtf8(table));
    EXPECT_NE(t, nullptr) << table;
    return t ? schema::tableAt(*t, v) : db::TableDef{};
}

// Compares exact spelling, unlike column() on a table's description, which ignores case. A table
// not yet created has an empty shape and gives false here.
bool hasColumn(const db::TableDef& t, const char* column)
{
    for (const auto& c : t.columns)
        if (c.name == QString::fromUtf8(column))
            return true;
    return false;
}

// As strict about case as hasColumn; a shape without indexes gives false.
bool hasIndex(const db::TableDef& t, const char* index)
{
    for (const auto& i : t.indexes)
        if (i.name == QString::fromUtf8(index))
            return true;
    return false;
}

} // namespace

TEST(SchemaHistory, TableCountsPerDatabase)
{
    // tables() lists what the description knows at any version, databaseAt() only what exists at
    // the given one. The two counts of 43 agree because no table ever goes away: 25 at 1.x plus
    // the 5 of 2.0 make 30, and later steps bring the other 13.
    EXPECT_EQ(schema::tables(Database::Main).size(), 43);
    EXPECT_EQ(schema::databaseAt(Database::Main, schema::Base).size(), 25);   // the delivered initial database
    EXPECT_EQ(schema::databaseAt(Database::Main, Version{2, 0}).size(), 30);
    EXPECT_EQ(schema::databaseAt(Database::Main, schema::Current).size(), 43);
    EXPECT_EQ(schema::tables(Database::Users).size(), 4);
    EXPECT_EQ(schema::tables(Database::Query).size(), 3);
    EXPECT_EQ(schema::tables(Database::System).size(), 4);
    EXPECT_EQ(schema::fileName(Database::Main), QStringLiteral("CV.MDB"));
    EXPECT_EQ(schema::fileName(Database::Users), QStringLiteral("CV_USERS.MDB"));
    EXPECT_EQ(schema::fileName(Database::Query), QStringLiteral("CV_SANDS.MDB"));
    EXPECT_EQ(schema::fileName(Database::System), QStringLiteral("VTSYS.MDB"));
}

TEST(SchemaHistory, ColumnCountsAtCurrentVersion)
{
    struct Case { Database db; const char* table; int columns; };
    // The counts include the ID column and leave out dropped ones: the 36 of "Cases" don't contain
    // "Probation Officer", which went at 2.2. A step that adds or drops a column has to adjust its
    // table's number here.
    const Case cases[] = {
        {Database::Main, "Parameters", 34}, {Database::Main, "Clients", 49}, {Database::Main, "Cases", 36},
        {Database::Main, "Agencies", 68}, {Database::Main, "Work Schedules", 30},
        {Database::Main, "Work Schedule Line Items", 4}, {Database::Main, "Payments Received", 15},
        {Database::Main, "Receipts", 11}, {Database::Main, "Daily Receipts", 5},
        {Database::Main, "Restitution Orders", 12}, {Database::Main, "Restitution Received", 14},
        {Database::Main, "Case Notice Dates", 10}, {Database::Main, "Mail Merge Notices", 35},
        {Database::Main, "Blacklist", 9}, {Database::Main, "Disqualifications_Queue", 7},
        {Database::Main, "CV_Lock_Queue", 6}, {Database::Main, "Waiting_List", 9},
        {Database::Main, "Clients_Processed_Stats", 9}, {Database::Main, "Agency Hours Summary", 10},
        {Database::Main, "Agency Hours Report Table", 11}, {Database::Main, "Client Criminal History", 9},
        {Database::Main, "Clients/Skills Cross Reference", 8}, {Database::Main, "Agency/Skills Cross Reference", 8},
        {Database::Main, "Jurisdictions", 21}, {Database::Main, "Jurisdiction Types", 7},
        {Database::Main, "Court Charges", 16}, {Database::Main, "Probation_Officers", 22},
        {Database::Main, "Office_Locations", 14}, {Database::Main, "Skills", 7}, {Database::Main, "Case Types", 11},
        {Database::Main, "Client Types", 8}, {Database::Main, "Completion Codes", 8},
        {Database::Main, "Sentencing Types", 7}, {Database::Main, "Restitution Types", 7},
        {Database::Main, "Notice Types", 11}, {Database::Main, "Ethnicities", 7}, {Database::Main, "Payment_Types", 7},
        {Database::Main, "Case_Classifications", 7}, {Database::Main, "Waiting_List_Purposes", 6},
        {Database::Main, "Case_Document_Types", 8}, {Database::Main, "Case_Document_Log", 5},
        {Database::Users, "Application User List", 9}, {Database::Users, "Application Workstation List", 9},
        {Database::Users, "Access Log", 8}, {Database::Users, "Activity Log", 7},
        {Database::Query, "Select and Sort Queries", 8}, {Database::Query, "Selection Criteria", 17},
        {Database::Query, "Sort Criteria", 10},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shape(c.db, c.table, schema::Current).columns.size(), c.columns) << c.table;
}

TEST(SchemaHistory, ColumnsAppearAndDisappearWithTheirSteps)
{
    struct Case { const char* table; const char* column; Version at; bool present; };
    // To pin a change to one version, rows pair the last version before a step with the step
    // itself: "Limitations" is there at 2.14 and gone at 2.15, where "Public_Limitations" appears.
    // The version before 2.0 is schema::Base.
    const Case cases[] = {
        {"Clients", "Limitations", {2, 14}, true},
        {"Clients", "Limitations", {2, 15}, false},
        {"Clients", "Public_Limitations", {2, 14}, false},
        {"Clients", "Public_Limitations", {2, 15}, true},
        {"Clients", "Middle_Name", {2, 20}, false},
        {"Clients", "Middle_Name", {2, 21}, true},
        {"Clients", "No_SSN", {2, 18}, false},
        {"Clients", "No_SSN", {2, 19}, true},
        {"Clients", "County", {2, 2}, false},
        {"Clients", "County", {2, 3}, true},
        {"Cases", "Probation Officer", schema::Base, true},
        {"Cases", "Probation Officer", {2, 1}, true},
        {"Cases", "Probation Officer", {2, 2}, false},
        {"Cases", "Probation_Officer_ID", {2, 2}, true},
        {"Cases", "Sentencing Type ID", schema::Base, false},
        {"Cases", "Sentencing Type ID", {2, 0}, true},
        {"Cases", "Office_Location_ID", {2, 19}, false},
        {"Cases", "Office_Location_ID", {2, 20}, true},
        {"Agencies", "Status", {2, 2}, true},
        {"Agencies", "Status", {2, 3}, false},
        {"Agencies", "Inactive", {2, 2}, false},
        {"Agencies", "Inactive", {2, 3}, true},
        {"Agencies", "E_Mail", {2, 0}, false},
        {"Agencies", "E_Mail", {2, 1}, true},
        {"Jurisdictions", "County", schema::Base, false},
        {"Jurisdictions", "County", {2, 0}, true},
        {"Restitution Received", "Order ID", schema::Base, false},
        {"Restitution Received", "Order ID", {2, 0}, true},
        {"Receipts", "Receipt_Date", {2, 1}, false},
        {"Receipts", "Receipt_Date", {2, 2}, true},
        {"Completion Codes", "Failure", {2, 3}, false},
        {"Completion Codes", "Failure", {2, 4}, true},
        {"Work Schedules", "Total_Minutes", {2, 16}, false},
        {"Work Schedules", "Total_Minutes", {2, 17}, true},
        {"Parameters", "Major Version Number", schema::Base, true},
        {"Parameters", "Data Initialized", schema::Base, false},
        {"Parameters", "Data Initialized", {2, 0}, true},
        {"Parameters", "Agency_Name", {2, 22}, false},
        {"Parameters", "Agency_Name", {2, 23}, true},
        {"Waiting_List", "Extra_Info", {2, 11}, false},
        {"Waiting_List", "Extra_Info", {2, 12}, true},
        {"Clients_Processed_Stats", "Purpose", {2, 9}, false},
        {"Clients_Processed_Stats", "Purpose", {2, 10}, true},
    };
    // An absent column and a misspelled one both give false, so an absent row needs a present row
    // with the same name to mean anything.
    for (const auto& c : cases)
        EXPECT_EQ(hasColumn(shape(Database::Main, c.table, c.at), c.column), c.present)
            << c.table << "." << c.column << " at " << c.at.toString().toStdString();
}

TEST(SchemaHistory, TablesAppearWithTheirSteps)
{
    struct Case { const char* table; Version created; };
    // The second value is the first version that has the table. "Clients" and "Special Projects"
    // belong to the initial database, so there is no earlier version to test for them.
    const Case cases[] = {
        {"Clients", schema::Base}, {"Special Projects", schema::Base}, {"Client Types", {2, 0}},
        {"Receipts", {2, 0}}, {"Probation_Officers", {2, 2}}, {"Blacklist", {2, 3}}, {"Waiting_List", {2, 6}},
        {"Waiting_List_Purposes", {2, 7}}, {"Clients_Processed_Stats", {2, 9}},
        {"Disqualifications_Queue", {2, 15}}, {"Ethnicities", {2, 18}}, {"Office_Locations", {2, 20}},
        {"CV_Lock_Queue", {2, 22}}, {"Case_Document_Log", {2, 23}},
    };
    for (const auto& c : cases) {
        // Looks the table up directly and not through shape(), because the version it was added at
        // is read from the description.
        const schema::TableSpec* t = schema::findTable(Database::Main, QString::fromUtf8(c.table));
        ASSERT_NE(t, nullptr) << c.table;
        EXPECT_EQ(t->added, c.created) << c.table;
        if (c.created != schema::Base) {
            // The version just before: 2.9 gives 2.8, and 2.0 gives schema::Base because no 2.x
            // comes before it.
            const Version before = c.created.minor > 0 ? Version{2, c.created.minor - 1} : schema::Base;
            // Asking for a version before the table's creation must give an empty shape, not an
            // error.
            EXPECT_TRUE(schema::tableAt(*t, before).columns.isEmpty()) << c.table;
        }
        // Together with the check before, this shows that the table starts at exactly this
        // version.
        EXPECT_FALSE(schema::tableAt(*t, c.created).columns.isEmpty()) << c.table;
    }
}

TEST(SchemaHistory, WidthsFollowRebuildsAndAlters)
{
    struct Case { const char* table; const char* column; Version at; int width; };
    // A width of 0 means that no limit is enforced. "Employer Phone" grows from 10 to 15 at 2.0,
    // while "Name" of "Mail Merge Notices" goes from no limit at 2.20 to 72 at 2.21. The rows for
    // "Other Phone" fix its first width and that of 2.23, not the step between.
    const Case cases[] = {
        {"Clients", "Employer Phone", schema::Base, 10}, {"Clients", "Employer Phone", {2, 0}, 15},
        {"Clients", "Other Phone", schema::Base, 10}, {"Clients", "Other Phone", {2, 23}, 15},
        {"Agencies", "County", schema::Base, 15}, {"Agencies", "County", {2, 0}, 30},
        {"Mail Merge Notices", "Name", {2, 20}, 0}, {"Mail Merge Notices", "Name", {2, 21}, 72},
        {"Mail Merge Notices", "Sort Name", {2, 20}, 0}, {"Mail Merge Notices", "Sort Name", {2, 21}, 73},
        {"Agencies", "Alternate_Phone_Number", {2, 18}, 14}, {"Clients", "Public_Limitations", {2, 15}, 45},
        {"Clients", "Last Name", schema::Current, 0},   // no width is known, so none is enforced
    };
    for (const auto& c : cases) {
        // The shape is held in a local so that the pointer from column() stays valid through the
        // checks below; on a temporary it would dangle.
        const db::TableDef t = shape(Database::Main, c.table, c.at);
        const db::ColumnDef* col = t.column(QString::fromUtf8(c.column));
        ASSERT_NE(col, nullptr) << c.table << "." << c.column;
        EXPECT_EQ(col->width, c.width) << c.table << "." << c.column << " at " << c.at.toString().toStdString();
    }
}

TEST(SchemaHistory, IndexesFollowTheirSteps)
{
    struct Case { const char* table; const char* index; Version at; bool present; };
    // At 2.21 "Alphabetical" of "Clients" gives way to "Clients_Alphabetically", so both names are
    // tested on both sides of that step.
    const Case cases[] = {
        {"Clients", "Alphabetical", {2, 20}, true},
        {"Clients", "Alphabetical", {2, 21}, false},
        {"Clients", "Clients_Alphabetically", {2, 20}, false},
        {"Clients", "Clients_Alphabetically", {2, 21}, true},
        {"Cases", "By_Creation_Date", {2, 0}, false},
        {"Cases", "By_Creation_Date", {2, 1}, true},
        {"Payments Received", "Payments_By_Type_ID", {2, 17}, false},
        {"Payments Received", "Payments_By_Type_ID", {2, 18}, true},
        {"Restitution Received", "By Order ID", {2, 0}, true},
        // the port's own: in the current shape only, made by the upgrade run after its last step
        {"Agencies", "By_Name", {2, 22}, false},
        {"Agencies", "By_Name", schema::Current, true},
        {"Daily Receipts", "By_Date", schema::Current, true},
        {"Agency Hours Summary", "By_Agency_Year_Type", schema::Current, true},
        {"Disqualifications_Queue", "Disqualifications_Queue_By_Table_ID", {2, 22}, false},
        {"Disqualifications_Queue", "Disqualifications_Queue_By_Table_ID", schema::Current, true},
        {"Work Schedules", "By_When_Posted", {2, 22}, false},
        {"Work Schedules", "By_When_Posted", schema::Current, true},
        {"Client Criminal History", "By_Client_ID", {2, 22}, false},
        {"Client Criminal History", "By_Client_ID", schema::Current, true},
        {"Work Schedules", "By_Completed_Agency_Date_Ending", {2, 22}, false},
        {"Work Schedules", "By_Completed_Agency_Date_Ending", schema::Current, true},
        {"Cases", "By_Date_Referred", schema::Current, true},
        {"Work Schedules", "By_Date_Ending_Completed_Agency", {2, 22}, false},
        {"Work Schedules", "By_Date_Ending_Completed_Agency", schema::Current, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hasIndex(shape(Database::Main, c.table, c.at), c.index), c.present)
            << c.table << " " << c.index << " at " << c.at.toString().toStdString();

    const db::TableDef received = shape(Database::Main, "Restitution Received", schema::Current);
    for (const auto& ix : received.indexes)
        if (ix.name == QStringLiteral("By Order ID")) {
            // The order of the columns is part of the rule: rows of one order come together,
            // newest first, and ID settles equal dates.
            EXPECT_EQ(ix.columns, (QStringList{"Order ID", "Date Received", "ID"}));
            EXPECT_EQ(ix.descending, (QList<bool>{false, true, false}));
        }
}

TEST(SchemaHistory, CanonicalColumnOrder)
{
    const db::TableDef clients = shape(Database::Main, "Clients", schema::Current);
    QStringList names;
    for (const auto& c : clients.columns)
        names.append(c.name);
    EXPECT_EQ(names.mid(0, 4), (QStringList{"ID", "Type", "Last Name", "First Name"}));
    // Columns added by steps follow the base columns, in step order.
    EXPECT_LT(names.indexOf("Date Created"), names.indexOf("Alert_Message"));
    EXPECT_LT(names.indexOf("Alert_Message"), names.indexOf("Photo_ID"));
    EXPECT_LT(names.indexOf("Private_Limitations"), names.indexOf("Public_Limitations"));
    // New columns go to the end, so a step that adds one to "Clients" has to change this name.
    EXPECT_EQ(names.last(), QStringLiteral("Nickname"));

    QStringList agencies;
    // The loop binds to a data member of the returned shape, which keeps the whole temporary alive
    // until the loop ends.
    for (const auto& c : shape(Database::Main, "Agencies", schema::Current).columns)
        agencies.append(c.name);
    // Later positions are counted from this one, so the number of columns before Sunday does not
    // matter.
    const qsizetype sunday = agencies.indexOf("Open_On_Sunday");
    // Without the column indexOf gives -1, and the offsets below would mean nothing.
    ASSERT_GE(sunday, 0);
    // Sunday takes three columns, the open flag, start and end, so the fourth name already belongs
    // to Monday.
    EXPECT_EQ(agencies.mid(sunday, 4),
              (QStringList{"Open_On_Sunday", "Sunday_Start_Time", "Sunday_End_Time", "Open_On_Monday"}));
    // Seven days of three columns make 21, at offsets 0 to 20, so Saturday's end time comes last.
    // value() gives an empty string past the end of the list, so a shorter list shows up as a
    // plain mismatch.
    EXPECT_EQ(agencies.value(sunday + 20), QStringLiteral("Saturday_End_Time"));
}

TEST(SchemaHistory, StructureCheckListsAreTheCurrentOnes)
{
    struct Case { const char* table; QStringList names; };
    // The lists are compared with their order, and the names are sorted by character code: the
    // space comes before the underscore, so "By SIC Code" precedes "By_Name". Each list includes
    // PrimaryKey but no dropped index; "Alphabetical" remains for "Agencies" and is gone for
    // "Clients".
    const Case cases[] = {
        {"Agencies", {"Alphabetical", "By SIC Code", "By_Name", "PrimaryKey"}},
        {"Cases",
         {"By Case Type", "By Completion Code", "By Court Charge", "By Docket Number", "By File Number", "By People ID",
          "By Sentencing Type", "By_Actual_Completion_Date", "By_Creation_Date", "By_Date_Referred", "By_Next_Visit_Date",
          "By_Probation_Officer_ID", "By_Registration_Date", "Cases_By_Class_ID", "Cases_By_Office_Location", "PrimaryKey"}},
        {"Clients", {"By Social Security Number", "By Type", "Clients_Alphabetically", "Clients_By_Ethnicity_ID", "PrimaryKey"}},
        {"Payments Received",
         {"By Case ID", "By Client ID", "By Payment Date", "By Receipt Number", "By_When_Posted", "Payments_By_Type_ID",
          "PrimaryKey"}},
        {"Case Notice Dates", {"By Case ID", "By Notice Type ID", "By_Notice_Date", "PrimaryKey"}},
        {"Restitution Orders", {"By Case ID", "By Client ID", "By Type ID", "PrimaryKey"}},
        {"Restitution Received",
         {"By Case ID", "By Client ID", "By Order ID", "By Payment Date", "By_When_Posted", "PrimaryKey"}},
        {"Work Schedules",
         {"By Agency ID", "By Case Number", "By Client ID", "By Project", "By_Completed_Agency_Date_Ending",
          "By_Date_Ending_Completed_Agency", "By_When_Posted", "By_Work_Ended_Date", "PrimaryKey"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(schema::expectedIndexes(Database::Main, QString::fromUtf8(c.table)), c.names) << c.table;
    // An unknown table gives an empty list. A table that exists has at least PrimaryKey, so the
    // two cases can be told apart.
    EXPECT_TRUE(schema::expectedIndexes(Database::Main, u"No Such Table").isEmpty());
}

TEST(SchemaHistory, TablesAreFoundWithoutRegardToCase)
{
    // The lookup ignores case but hands back the description's own spelling, which the exact
    // comparisons elsewhere need.
    const schema::TableSpec* t = schema::findTable(Database::Main, u"agency/skills CROSS reference");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->name, QStringLiteral("Agency/Skills Cross Reference"));
    // column() follows the same rule within a table. The ASSERT guards the dereference in the next
    // check.
    ASSERT_NE(t->column(u"notes"), nullptr);
    EXPECT_EQ(t->column(u"notes")->def.name, QStringLiteral("Notes"));
    // A search covers one database only: "Clients" is in Main, so asking Users for it gives null.
    EXPECT_EQ(schema::findTable(Database::Users, u"Clients"), nullptr);
    EXPECT_NE(schema::findTable(Database::System, u"postal codes"), nullptr);
}
