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
    db::TableDef t;
    t.name = QStringLiteral("CV_Lock_Queue");
    AddCounterColumn(t, QStringLiteral("ID"));
    // 60 wide, as the record locks need it: a lock's table name can be the
    // agency word followed by "/Skills Cross Reference"
    AddTextColumn(t, QStringLiteral("Table_Name"), 60);
    AddColumn(t, QStringLiteral("Table_ID"), adInteger);
    AddTextColumn(t, QStringLiteral("User_Name"), 20);
    AddTextColumn(t, QStringLiteral("Workstation_Name"), 20);
    AddColumn(t, QStringLiteral("Date_Locked"), adDate);
    return t;
}

} // namespace

bool UpgradeTo2_22(RunContext& run)
{
    if (!TableToAdd(run, QStringLiteral("Checking for [CV_Lock_Queue] table..."), QStringLiteral("CV_Lock_Queue")))
        return run.complete();
    SqlAddItem(
        run, QStringLiteral("Adding [CV_Lock_Queue] table. Please wait..."),
        [](db::Connection& c, QString& statement) {
            statement = QStringLiteral("CREATE TABLE CV_Lock_Queue (ID INT IDENTITY(1,1) PRIMARY KEY, Table_Name NVARCHAR(30) "
                                       "NULL, Table_ID INT NULL, User_Name NVARCHAR(20) NULL, Workstation_Name NVARCHAR(20) "
                                       "NULL, Date_Locked DATETIME NULL)");
            c.CreateTable(lockQueueTable());
            statement = QStringLiteral("CREATE INDEX CV_Lock_Queue_Entry ON CV_Lock_Queue (Table_Name, Table_ID)");
            db::IndexDef i;
            i.name = QStringLiteral("CV_Lock_Queue_Entry");
            i.columns = QStringList{QStringLiteral("Table_Name"), QStringLiteral("Table_ID")};
            c.CreateIndex(QStringLiteral("CV_Lock_Queue"), i);
        },
        false);
    return run.complete();
}

} // namespace updater
