// The sentencing types, the receipts and the clients' SSN index of step 2.0.
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/ui/MousePointer.h"
#include "updater/RunContext.h"
#include "updater/SchemaToolkit.h"
#include "updater/steps/UpgradeTo2_0Items.h"

namespace updater {

void CreateSentencingTypesTable(RunContext& run)
{
    ui::WaitCursor wait;
    run.change(QStringLiteral("Creating [Sentencing Types] Table... Please wait..."), [](db::Connection& c) {
        c.CreateTable(TableAt2_0(QStringLiteral("Sentencing Types")));
        const QString cases = QStringLiteral("Cases");
        // the index needs its column, which a refused backup can have left out
        if (FieldPresent(c, cases, QStringLiteral("Sentencing Type ID"))
            && !IndexPresent(c, cases, QStringLiteral("By Sentencing Type")))
            c.CreateIndex(cases, IndexAt2_0(cases, QStringLiteral("By Sentencing Type")));
    });
}

void CreateReceiptsTable(RunContext& run)
{
    ui::WaitCursor wait;
    run.message(QStringLiteral("Creating [Receipts] Table... Please wait..."));
    run.change([&](db::Connection& c) {
        c.CreateTable(TableAt2_0(QStringLiteral("Receipts")));
        run.message(QStringLiteral("Building [Receipts] table. Please wait..."));
        // in ascending receipt number; two payments of one number get a receipt each
        c.Execute(QStringLiteral("INSERT INTO [Receipts] ([Receipt Number], [Fee Payment ID], [Restitution Payment ID], "
                                 "[Date Created], [Created By]) SELECT [Receipt Number], [ID], 0, ?, 'CV Upgrade' FROM "
                                 "[Payments Received] WHERE [Receipt Number] > 0 ORDER BY [Receipt Number], [ID]"),
                  {db::Value(platform::clock().now())});
    });
    run.pause(1000);
    run.message(QString());
}

void AddClientsSSNIndex(RunContext& run)
{
    ui::WaitCursor wait;
    run.change(QStringLiteral("Adding [By Social Security Number] Index to [Clients]. Please wait..."), [](db::Connection& c) {
        c.CreateIndex(QStringLiteral("Clients"),
                      IndexAt2_0(QStringLiteral("Clients"), QStringLiteral("By Social Security Number")));
    });
}

} // namespace updater
