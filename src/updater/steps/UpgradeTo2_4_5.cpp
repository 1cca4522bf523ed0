// Steps 2.4 and 2.5: the completion codes' Failure flag; the clients' audit
// logs and records-check dates and the cases' records-check date.
#include "platform/db/Connection.h"
#include "platform/ui/MsgBox.h"
#include "updater/RunContext.h"
#include "updater/SchemaToolkit.h"
#include "updater/steps/StepChecks.h"
#include "updater/steps/Steps.h"

namespace updater {

namespace {

// One column as one change with its add message.
void addColumn(RunContext& run, const QString& table, const QString& column, int daoType)
{
    run.change(QStringLiteral("Adding [") + column + QStringLiteral("] to [") + table + QStringLiteral("]. Please wait..."),
               [&](db::Connection& c) { AddDAOField(c, table, column, daoType); });
}

// Text always takes "" here: the setting's message is shown, nothing changes.
void AllowZeroLengthOtherPhone(RunContext& run)
{
    run.message(QStringLiteral("Set [Clients.Other Phone Notes] to Allow Zero-Length. Please wait..."));
    run.pause(1000);
    run.message(QString());
}

} // namespace

bool UpgradeTo2_4(RunContext& run)
{
    const QString table = QStringLiteral("Completion Codes");
    if (CheckNeedsChange(run, QStringLiteral("Checking for [Completion Codes].[Failure] field..."),
                         [&] { return FieldPresent(run.db(), table, QStringLiteral("Failure")); })) {
        addColumn(run, table, QStringLiteral("Failure"), dbBoolean);
        ui::MsgBox(QStringLiteral("Make sure and update Completion Codes to indicate which ones are failures."), ui::vbCritical);
    }
    return run.complete();
}

bool UpgradeTo2_5(RunContext& run)
{
    // the step's one check text stays while the cases are tested too
    run.status(QStringLiteral("Checking for [Clients].[Address_Audit_Log] field..."));
    const QString clients = QStringLiteral("Clients");
    struct Item {
        QString table, column;
        int type;
    };
    const Item clientItems[] = {{clients, QStringLiteral("Address_Audit_Log"), dbMemo},
                                {clients, QStringLiteral("Phone_Audit_Log"), dbMemo},
                                {clients, QStringLiteral("Last_Records_Check_Date"), dbDate}};
    // the three are tested before any of them is added
    bool missing[3];
    for (int i = 0; i < 3; ++i)
        missing[i] = !FieldPresent(run.db(), clientItems[i].table, clientItems[i].column);
    for (int i = 0; i < 3; ++i)
        if (missing[i] && run.mayChange())
            addColumn(run, clientItems[i].table, clientItems[i].column, clientItems[i].type);
    if (!FieldPresent(run.db(), QStringLiteral("Cases"), QStringLiteral("Records_Check_Date")) && run.mayChange())
        addColumn(run, QStringLiteral("Cases"), QStringLiteral("Records_Check_Date"), dbDate);
    AllowZeroLengthOtherPhone(run);
    return run.complete();
}

} // namespace updater
