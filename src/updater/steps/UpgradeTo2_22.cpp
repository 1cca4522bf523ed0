// Step 2.22: the record-lock table.
#include "platform/db/Connection.h"
#include "updater/RunContext.h"
#include "updater/SchemaToolkit.h"
#include "updater/steps/StepPattern.h"
#include "updater/steps/Steps.h"

namespace updater {

namespace {

db::TableDef lockQueueTable()
{
    // Table_Name 60 wide, as the record locks need it: a lock's table name
    // can be the agency word followed by "/Skills Cross Reference"
    return NewADOTable(QStringLiteral("CV_Lock_Queue"), {{"Table_Name", adVarWChar, 60},
                                                         {"Table_ID", adInteger},
                                                         {"User_Name", adVarWChar, 20},
                                                         {"Workstation_Name", adVarWChar, 20},
                                                         {"Date_Locked", adDate}});
}

} // namespace

bool UpgradeTo2_22(RunContext& run)
{
    SqlTableItem(run, lockQueueTable(),
                 QStringLiteral("CREATE TABLE CV_Lock_Queue (ID INT IDENTITY(1,1) PRIMARY KEY, Table_Name NVARCHAR(30) "
                                "NULL, Table_ID INT NULL, User_Name NVARCHAR(20) NULL, Workstation_Name NVARCHAR(20) "
                                "NULL, Date_Locked DATETIME NULL)"),
                 {{"CV_Lock_Queue_Entry",
                   "CREATE INDEX CV_Lock_Queue_Entry ON CV_Lock_Queue (Table_Name, Table_ID)",
                   {QStringLiteral("Table_Name"), QStringLiteral("Table_ID")}}});
    return run.complete();
}

} // namespace updater
