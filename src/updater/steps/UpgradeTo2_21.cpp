// Step 2.21: middle names and nicknames, the clients' alphabetical index
// with the middle name, and the notices' wider name columns.
#include "platform/db/Connection.h"
#include "schema/Schema.h"
#include "updater/RunContext.h"
#include "updater/SchemaToolkit.h"
#include "updater/steps/StepChecks.h"
#include "updater/steps/StepPattern.h"
#include "updater/steps/Steps.h"

namespace updater {

namespace {

const schema::Version k2_21{2, 21};

// A text column.
void textColumn(RunContext& run, const QString& table, const QString& column)
{
    if (!ColumnToAdd(run, fieldCheckText(table, column), table, column))
        return;
    SqlAddItem(run, AddFieldText(table, column),
               [&](db::Connection& c, QString&) { c.AddColumn(table, AddedColumn(k2_21, table, column)); });
}

// A column's shape at 2.21 (a widened one).
db::ColumnDef shapeAt2_21(const QString& table, const QString& column)
{
    return *schema::tableAt(*schema::findTable(schema::Database::Main, table), k2_21).column(column);
}

} // namespace

bool UpgradeTo2_21(RunContext& run)
{
    const QString clients = QStringLiteral("Clients");
    if (ColumnToAdd(run, fieldCheckText(clients, QStringLiteral("Middle_Name")), clients, QStringLiteral("Middle_Name")))
        SqlAddItem(run, AddFieldText(clients, QStringLiteral("Middle_Name")), [&](db::Connection& c, QString&) {
            c.AddColumn(clients, AddedColumn(k2_21, clients, QStringLiteral("Middle_Name")));
            // dropped only when there, so that the new index is always made
            if (IndexPresent(c, clients, QStringLiteral("Alphabetical")))
                c.DropIndex(clients, QStringLiteral("Alphabetical"));
            c.CreateIndex(clients, AddedIndex(k2_21, clients, QStringLiteral("Clients_Alphabetically")));
        });
    textColumn(run, QStringLiteral("Waiting_List"), QStringLiteral("Middle_Name"));
    textColumn(run, clients, QStringLiteral("Nickname"));

    // the widening runs on every call, without a backup of its own
    const QString notices = QStringLiteral("Mail Merge Notices");
    SqlAddItem(
        run, QStringLiteral("Changing [Mail Merge Notices].[Name],[Sort Name] Lengths. Please wait..."),
        [&](db::Connection& c, QString&) {
            for (const QString& column : {QStringLiteral("Name"), QStringLiteral("Sort Name")})
                c.AlterColumn(notices, shapeAt2_21(notices, column));
        },
        false);
    MakeWhatTheVersionAdds(run, k2_21);
    return run.complete();
}

} // namespace updater
