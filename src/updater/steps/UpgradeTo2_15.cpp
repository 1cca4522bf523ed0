// Step 2.15: the rebuild schedule, private and public limitations (the old
// Limitations moved into the public one), and the disqualification queue.
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/db/NamedRow.h"
#include "updater/RunContext.h"
#include "updater/SchemaToolkit.h"
#include "updater/steps/StepPattern.h"
#include "updater/steps/StepTables.h"
#include "updater/steps/Steps.h"

#include <algorithm>

namespace updater {

namespace {

// The width of the limitations columns in a new installation.
constexpr int kLimitationsWidth = 45;

// A date column: adDBTimeStamp on the server, adDate on the file data source
// (both a date and time here).
int dateType() { return core::session().IsAccess ? adDate : adDBTimeStamp; }

// Public_Limitations with every Limitations text copied whole, and then
// Limitations removed, as one change. A text longer than the column a new
// installation has widens the new column to the longest one (no window
// edits it, and nothing is cut), and the upgrade log names those clients.
void AddPublicLimitations(RunContext& run)
{
    int width = kLimitationsWidth;
    QStringList longer;
    if (FieldPresent(run.db(), kClients, QStringLiteral("Limitations"))) {
        const db::ResultTable clients =
            run.db().Query(QStringLiteral("SELECT ID, LEN(Limitations) AS [Length] FROM Clients WHERE LEN(Limitations) > ? "
                                          "ORDER BY ID"),
                           {db::Value(kLimitationsWidth)});
        const db::Column id(clients, u"ID"), length(clients, u"Length");
        for (const auto& r : clients.rows) {
            width = std::max(width, int(length(r).toLong()));
            longer << QStringLiteral("Client ") + id(r).toString() + QStringLiteral(": ") + length(r).toString()
                          + QStringLiteral(" characters");
        }
    }
    run.message(AddFieldText(kClients, QStringLiteral("Public_Limitations")));
    run.change([&](db::Connection& c) {
        c.AddColumn(kClients, AdoColumn(QStringLiteral("Public_Limitations"), adVarWChar, width));
        if (!c.FieldExists(kClients, QStringLiteral("Limitations")))
            return;
        run.message(QStringLiteral("Copying [Limitations] to [Public_Limitations]. Please wait..."));
        c.Execute(QStringLiteral("UPDATE Clients SET Public_Limitations = Limitations WHERE Limitations IS NOT NULL"));
        run.message(QStringLiteral("Removing [Limitations] from [Clients]. Please wait..."));
        c.DropColumn(kClients, QStringLiteral("Limitations"));
    });
    if (!longer.isEmpty()) {
        run.note(QStringLiteral("[Clients].[Public_Limitations] was made ") + QString::number(width)
                 + QStringLiteral(" characters wide (a new installation has ") + QString::number(kLimitationsWidth)
                 + QStringLiteral("), so that these [Limitations] texts were kept whole:\r\n")
                 + longer.join(QStringLiteral("\r\n")));
    }
    run.pause(1000);
    run.message(QString());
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
