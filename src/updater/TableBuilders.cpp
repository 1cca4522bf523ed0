/*
 * Describes two tables, Probation_Officers and Blacklist, and creates either one as a change of
 * the upgrade run. The shape functions only put a db::TableDef together from a column list and its
 * indexes, so a shape can be had without a run. The Create functions hand such a shape to one
 * shared helper, which shows the message and makes the table under the wait cursor. No test for an
 * existing table is made on this path, so the caller has to make it first.
 */
#include "updater/TableBuilders.h"

#include "platform/db/Connection.h"
#include "platform/ui/MousePointer.h"
#include "updater/RunContext.h"
#include "updater/SchemaToolkit.h"

namespace updater {

namespace {

// The table's name goes into the message and its whole shape into CreateTable, so the two cannot
// differ. The lambda holds the shape by reference; the callers below pass a temporary, which lives
// until this call returns, so the change has to be made inside it.
void build(RunContext& run, const db::TableDef& table)
{
    ui::WaitCursor wait;
    run.change(QStringLiteral("Creating [") + table.name + QStringLiteral("] Table... Please wait..."),
               [&](db::Connection& c) { c.CreateTable(table); });
}

} // namespace

db::TableDef ProbationOfficersTable()
{
    // An entry is a name and a type, with a width for the text columns only. The list has no ID,
    // yet the index below names one, so NewDAOTable has to supply it.
    db::TableDef t = NewDAOTable(QStringLiteral("Probation_Officers"), {{"Title", dbText, 20},
                                                                        {"First_Name", dbText, 30},
                                                                        {"Last_Name", dbText, 30},
                                                                        {"Post_Title", dbText, 20},
                                                                        {"Organization", dbText, 30},
                                                                        {"Address_Line_1", dbText, 30},
                                                                        {"Address_Line_2", dbText, 30},
                                                                        {"Phone_Number", dbText, 20},
                                                                        {"Cell_Number", dbText, 15},
                                                                        {"Fax_Number", dbText, 15},
                                                                        {"City", dbText, 20},
                                                                        {"State", dbText, 30},
                                                                        {"Postal_Code", dbText, 11},
                                                                        {"Country_ID", dbLong},
                                                                        {"Inactive", dbBoolean},
                                                                        {"E_Mail", dbMemo},
                                                                        {"Notes", dbMemo},
                                                                        {"Date_Created", dbDate},
                                                                        {"Created_By", dbText, 20},
                                                                        {"Last_Updated", dbDate},
                                                                        {"Updated_By", dbText, 20}});
    // ending with ID, so unique whatever the names: two officers of one name
    // are both accepted (not flagged unique, as in a new installation)
    AddIndex(t, QStringLiteral("Alphabetical"),
             {QStringLiteral("Last_Name"), QStringLiteral("First_Name"), QStringLiteral("ID")});
    return t;
}

db::TableDef BlacklistTable()
{
    db::TableDef t = NewDAOTable(QStringLiteral("Blacklist"), {{"Agency_ID", dbLong},
                                                               {"Client_ID", dbLong},
                                                               {"Manually_Entered", dbBoolean},
                                                               {"Notes", dbMemo},
                                                               {"Date_Created", dbDate},
                                                               {"Created_By", dbText, 20},
                                                               {"Last_Updated", dbDate},
                                                               {"Updated_By", dbText, 20}});
    // Agency_ID leads, so the rows of one agency lie together, and ID after it sets their order:
    // rows 12 and 3 of agency 7 stand in the index as 3, 12.
    AddIndex(t, QStringLiteral("Blacklist_By_Agency_ID"), {QStringLiteral("Agency_ID"), QStringLiteral("ID")});
    AddIndex(t, QStringLiteral("Blacklist_By_Client_ID"), {QStringLiteral("Client_ID"), QStringLiteral("ID")});
    return t;
}

void CreateProbationOfficersTable(RunContext& run) { build(run, ProbationOfficersTable()); }

void CreateBlacklistTable(RunContext& run) { build(run, BlacklistTable()); }

} // namespace updater
