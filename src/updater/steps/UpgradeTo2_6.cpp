// Step 2.6: the waiting-list switch and the Waiting_List table.
#include "updater/RunContext.h"
#include "updater/SchemaToolkit.h"
#include "updater/steps/StepPattern.h"
#include "updater/steps/Steps.h"

namespace updater {

namespace {

// Only describes the table; nothing reaches the database until CreateTableItem is given the
// result.
db::TableDef waitingListTable()
{
    db::TableDef t = NewADOTable(QStringLiteral("Waiting_List"), {{"Last_Name", adVarWChar, 25},
                                                                  {"First_Name", adVarWChar, 20},
                                                                  {"Purpose", adVarWChar, 30},
                                                                  {"Waiting_For", adVarWChar, 20},
                                                                  {"Client_ID", adInteger},
                                                                  {"Check_In_Time", adDate}});
    // ID comes second in both indexes, so entries with the same time still have a fixed order. It
    // is not in the column list above, so the indexes count on NewADOTable to bring it.
    AddIndex(t, QStringLiteral("Waiting_List_By_Time"), {QStringLiteral("Check_In_Time"), QStringLiteral("ID")});
    AddIndex(t, QStringLiteral("Waiting_List_By_Client_ID"), {QStringLiteral("Client_ID"), QStringLiteral("ID")});
    return t;
}

} // namespace

// The switch and the table are checked separately, so a database that has one of them still gets
// the other.
bool UpgradeTo2_6(RunContext& run)
{
    // Yes/No is False in every row on both engines: the waiting list starts off
    CheckColumnItem(run, QStringLiteral("Parameters"), AdoColumn(QStringLiteral("Use_Waiting_List"), adBoolean));
    // The definition is built only when the table is to be added.
    if (TableToAdd(run, QStringLiteral("Checking for [Waiting_List] table..."), QStringLiteral("Waiting_List")))
        CreateTableItem(run, QStringLiteral("Creating [Waiting_List] Table... Please wait..."), waitingListTable());
    return run.complete();
}

} // namespace updater
