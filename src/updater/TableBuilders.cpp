#include "updater/TableBuilders.h"

#include "platform/db/Connection.h"
#include "platform/ui/MousePointer.h"
#include "updater/RunContext.h"
#include "updater/SchemaToolkit.h"

namespace updater {

namespace {

void build(RunContext& run, const db::TableDef& table)
{
    ui::WaitCursor wait;
    run.change(QStringLiteral("Creating [") + table.name + QStringLiteral("] Table... Please wait..."),
               [&](db::Connection& c) { c.CreateTable(table); });
}

} // namespace

db::TableDef ProbationOfficersTable()
{
    db::TableDef t;
    t.name = QStringLiteral("Probation_Officers");
    AddDAOCounterField(t, QStringLiteral("ID"));
    AddDAOTextField(t, QStringLiteral("Title"), 20);
    AddDAOTextField(t, QStringLiteral("First_Name"), 30);
    AddDAOTextField(t, QStringLiteral("Last_Name"), 30);
    AddDAOTextField(t, QStringLiteral("Post_Title"), 20);
    AddDAOTextField(t, QStringLiteral("Organization"), 30);
    AddDAOTextField(t, QStringLiteral("Address_Line_1"), 30);
    AddDAOTextField(t, QStringLiteral("Address_Line_2"), 30);
    AddDAOTextField(t, QStringLiteral("Phone_Number"), 20);
    AddDAOTextField(t, QStringLiteral("Cell_Number"), 15);
    AddDAOTextField(t, QStringLiteral("Fax_Number"), 15);
    AddDAOTextField(t, QStringLiteral("City"), 20);
    AddDAOTextField(t, QStringLiteral("State"), 30);
    AddDAOTextField(t, QStringLiteral("Postal_Code"), 11);
    AddDAOField(t, QStringLiteral("Country_ID"), dbLong);
    AddDAOField(t, QStringLiteral("Inactive"), dbBoolean);
    AddDAOField(t, QStringLiteral("E_Mail"), dbMemo);
    AddDAOField(t, QStringLiteral("Notes"), dbMemo);
    AddDAOField(t, QStringLiteral("Date_Created"), dbDate);
    AddDAOTextField(t, QStringLiteral("Created_By"), 20);
    AddDAOField(t, QStringLiteral("Last_Updated"), dbDate);
    AddDAOTextField(t, QStringLiteral("Updated_By"), 20);
    // ending with ID, so unique whatever the names: two officers of one name
    // are both accepted (not flagged unique, as in a new installation)
    AddIndex(t, QStringLiteral("Alphabetical"),
             {QStringLiteral("Last_Name"), QStringLiteral("First_Name"), QStringLiteral("ID")});
    return t;
}

db::TableDef BlacklistTable()
{
    db::TableDef t;
    t.name = QStringLiteral("Blacklist");
    AddDAOCounterField(t, QStringLiteral("ID"));
    AddDAOField(t, QStringLiteral("Agency_ID"), dbLong);
    AddDAOField(t, QStringLiteral("Client_ID"), dbLong);
    AddDAOField(t, QStringLiteral("Manually_Entered"), dbBoolean);
    AddDAOField(t, QStringLiteral("Notes"), dbMemo);
    AddDAOField(t, QStringLiteral("Date_Created"), dbDate);
    AddDAOTextField(t, QStringLiteral("Created_By"), 20);
    AddDAOField(t, QStringLiteral("Last_Updated"), dbDate);
    AddDAOTextField(t, QStringLiteral("Updated_By"), 20);
    AddIndex(t, QStringLiteral("Blacklist_By_Agency_ID"), {QStringLiteral("Agency_ID"), QStringLiteral("ID")});
    AddIndex(t, QStringLiteral("Blacklist_By_Client_ID"), {QStringLiteral("Client_ID"), QStringLiteral("ID")});
    return t;
}

void CreateProbationOfficersTable(RunContext& run) { build(run, ProbationOfficersTable()); }

void CreateBlacklistTable(RunContext& run) { build(run, BlacklistTable()); }

} // namespace updater
