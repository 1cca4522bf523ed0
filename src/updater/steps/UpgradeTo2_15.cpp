// Step 2.15: the rebuild schedule, private and public limitations (the old
// Limitations moved into the public one), and the disqualification queue.
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/ui/MsgBox.h"
#include "updater/RunContext.h"
#include "updater/SchemaToolkit.h"
#include "updater/steps/StepPattern.h"
#include "updater/steps/Steps.h"

namespace updater {

namespace {

const QString kClients = QStringLiteral("Clients");

// A date column: adDBTimeStamp on the server, adDate on the file data source
// (both a date and time here).
int dateType() { return core::session().IsAccess ? adDate : adDBTimeStamp; }

// Public_Limitations with every Limitations text copied whole, and then
// Limitations removed: one transaction, and the removal only when every
// text is there.
void AddPublicLimitations(RunContext& run)
{
    // a text that does not fit stays in Limitations, whole: the item waits
    // until it is shortened
    QStringList tooLong;
    if (FieldPresent(run.db(), kClients, QStringLiteral("Limitations")))
        for (const auto& r :
             run.db().Query(QStringLiteral("SELECT ID FROM Clients WHERE LEN(Limitations) > 45 ORDER BY ID")).rows)
            tooLong << r[0].toString();
    if (!tooLong.isEmpty()) {
        ui::MsgBox(QStringLiteral("[Public_Limitations] was not added: the [Limitations] of these clients are longer than 45 "
                                  "characters: ")
                       + tooLong.join(QStringLiteral(", ")) + QStringLiteral(".\r\nContact your System Administrator."),
                   ui::vbCritical);
        run.leaveIncomplete();
        return;
    }
    bool copied = true;
    run.message(AddFieldText(kClients, QStringLiteral("Public_Limitations")));
    run.change([&](db::Connection& c) {
        c.AddColumn(kClients, AdoColumn(QStringLiteral("Public_Limitations"), adVarWChar, 45));
        if (!c.FieldExists(kClients, QStringLiteral("Limitations")))
            return;
        run.message(QStringLiteral("Copying [Limitations] to [Public_Limitations]. Please wait..."));
        c.Execute(QStringLiteral("UPDATE Clients SET Public_Limitations = Limitations WHERE Limitations IS NOT NULL"));
        copied = c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM Clients WHERE Limitations IS NOT NULL AND "
                                             "(Public_Limitations IS NULL OR Public_Limitations <> Limitations)"))
                     .toLong()
                 == 0;
        if (!copied)
            return;
        run.message(QStringLiteral("Removing [Limitations] from [Clients]. Please wait..."));
        c.DropColumn(kClients, QStringLiteral("Limitations"));
    });
    run.pause(1000);
    run.message(QString());
    if (!copied)
        run.leaveIncomplete();
}

db::TableDef disqualificationsQueueTable()
{
    db::TableDef t = NewADOTable(QStringLiteral("Disqualifications_Queue"), {{"Table_Name", adVarWChar, 30},
                                                                             {"Table_ID", adInteger},
                                                                             {"Created_By", adVarWChar, 20},
                                                                             {"Creation_Date", dateType()},
                                                                             {"Updated_By", adVarWChar, 20},
                                                                             {"Last_Updated", dateType()}});
    AddIndex(t, QStringLiteral("Disqualifications_Queue_By_Created_Date"),
             {QStringLiteral("Creation_Date"), QStringLiteral("ID")});
    return t;
}

void CreateDisqualificationsQueueTable(RunContext& run)
{
    run.status(QStringLiteral("Adding [Disqualifications_Queue] table..."));
    CreateTableItem(run, QStringLiteral("Adding [Disqualifications_Queue] table. Please wait..."), disqualificationsQueueTable());
}

} // namespace

bool UpgradeTo2_15(RunContext& run)
{
    const QString parameters = QStringLiteral("Parameters");
    CheckColumnItem(run, parameters, AdoColumn(QStringLiteral("Next_Disqualifications_Rebuild"), dateType()));
    CheckColumnItem(run, parameters, AdoColumn(QStringLiteral("Next_Rebuild_Requested_By"), adInteger));
    CheckColumnItem(run, kClients, AdoColumn(QStringLiteral("Private_Limitations"), adVarWChar, 45));
    if (ColumnToAdd(run, CheckFieldText(kClients, QStringLiteral("Public_Limitations")), kClients,
                    QStringLiteral("Public_Limitations")))
        AddPublicLimitations(run);
    if (TableToAdd(run, QStringLiteral("Checking for [Disqualifications_Queue] table..."),
                   QStringLiteral("Disqualifications_Queue")))
        CreateDisqualificationsQueueTable(run);
    return run.complete();
}

} // namespace updater
