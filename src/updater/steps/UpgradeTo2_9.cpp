// Step 2.9: the processing-statistics settings and table.
#include "platform/db/Connection.h"
#include "updater/RunContext.h"
#include "updater/SchemaToolkit.h"
#include "updater/steps/StepPattern.h"
#include "updater/steps/StepTables.h"
#include "updater/steps/Steps.h"

namespace updater {

namespace {

// The column with its value in row 1 (when there is one).
void addSetting(RunContext& run, const QString& column, int adoType, const db::Value& first)
{
    // The lambda captures the column name and value by reference, so it is only valid while this
    // call lasts and must not be kept for later.
    CheckColumnItem(run, kParameters, AdoColumn(column, adoType), [&](db::Connection& c) {
        // A column name cannot be bound as a parameter, so it is joined into the statement and has
        // to be a plain name given by this step. The value goes through the "?".
        c.Execute(QStringLiteral("UPDATE [Parameters] SET [") + column + QStringLiteral("] = ? WHERE ID = 1"), {first});
    });
}

db::TableDef clientsProcessedStatsTable()
{
    // The indexes below name an ID column that this list leaves out, so they count on NewADOTable
    // to provide it.
    db::TableDef t = NewADOTable(QStringLiteral("Clients_Processed_Stats"), {{"Client_ID", adInteger},
                                                                             {"Check_In_Time", adDate},
                                                                             {"Start_Time", adDate},
                                                                             {"Seconds_Waiting", adInteger},
                                                                             {"Employee_Name", adVarWChar, 20},
                                                                             {"Workstation_Name", adVarWChar, 20}});
    // ID comes last in each index, so rows that agree on the leading columns still sort: two
    // check-ins at the same time follow their ID.
    AddIndex(t, QStringLiteral("Waiting_List_By_Time"), {QStringLiteral("Check_In_Time"), QStringLiteral("ID")});
    AddIndex(t, QStringLiteral("Waiting_List_By_Person"),
             {QStringLiteral("Employee_Name"), QStringLiteral("Check_In_Time"), QStringLiteral("ID")});
    AddIndex(t, QStringLiteral("Waiting_List_By_Client_ID"), {QStringLiteral("Client_ID"), QStringLiteral("ID")});
    return t;
}

} // namespace

// The step's answer comes from run.complete() alone, after the three settings and the table have
// been handled.
bool UpgradeTo2_9(RunContext& run)
{
    addSetting(run, QStringLiteral("Track_Processing_Stats"), adBoolean, db::Value(false));
    addSetting(run, QStringLiteral("Days_Of_Stat_History"), adInteger, db::Value(0));
    addSetting(run, QStringLiteral("Date_Stats_Last_Purged"), adDate, db::Value());
    // The table definition is built only when TableToAdd answers true; otherwise nothing is
    // created.
    if (TableToAdd(run, QStringLiteral("Checking for [Clients_Processed_Stats] table..."),
                   QStringLiteral("Clients_Processed_Stats")))
        CreateTableItem(run, QStringLiteral("Creating [Clients_Processed_Stats] Table... Please wait..."),
                        clientsProcessedStatsTable());
    return run.complete();
}

} // namespace updater
