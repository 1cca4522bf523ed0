// Step 2.21: middle names and nicknames, the clients' alphabetical index
// with the middle name, and the notices' wider name columns.
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "updater/RunContext.h"
#include "updater/SchemaToolkit.h"
#include "updater/steps/StepPattern.h"
#include "updater/steps/Steps.h"

namespace updater {

namespace {

QString checkText(const QString& table, const QString& column)
{
    return QStringLiteral("Checking for [") + table + u'.' + column + QStringLiteral("] field...");
}

// A text column of its own statement.
void textColumn(RunContext& run, const QString& table, const QString& sqlTable, const QString& column, int width)
{
    if (!ColumnToAdd(run, checkText(table, column), table, column))
        return;
    SqlAddItem(run, AddFieldText(table, column), [&](db::Connection& c, QString& statement) {
        statement = QStringLiteral("ALTER TABLE ") + sqlTable + QStringLiteral(" ADD ") + column + QStringLiteral(" NVARCHAR(")
                    + QString::number(width) + QStringLiteral(") NULL");
        c.AddColumn(table, AdoColumn(column, adVarWChar, width));
    });
}

} // namespace

bool UpgradeTo2_21(RunContext& run)
{
    const QString clients = QStringLiteral("Clients");
    if (ColumnToAdd(run, checkText(clients, QStringLiteral("Middle_Name")), clients, QStringLiteral("Middle_Name")))
        SqlAddItem(run, AddFieldText(clients, QStringLiteral("Middle_Name")), [&](db::Connection& c, QString& statement) {
            statement = QStringLiteral("ALTER TABLE Clients ADD Middle_Name NVARCHAR(25) NULL");
            c.AddColumn(clients, AdoColumn(QStringLiteral("Middle_Name"), adVarWChar, 25));
            // dropped only when there, so that the new index is always made
            if (IndexPresent(c, clients, QStringLiteral("Alphabetical"))) {
                statement = core::session().IsAccess ? QStringLiteral("DROP INDEX Alphabetical ON Clients")
                                                     : QStringLiteral("DROP INDEX Clients.Alphabetical");
                c.DropIndex(clients, QStringLiteral("Alphabetical"));
            }
            statement =
                QStringLiteral("CREATE INDEX Clients_Alphabetically ON Clients ([Last Name], [First Name], Middle_Name, ID)");
            db::IndexDef i;
            i.name = QStringLiteral("Clients_Alphabetically");
            i.columns = QStringList{QStringLiteral("Last Name"), QStringLiteral("First Name"), QStringLiteral("Middle_Name"),
                                    QStringLiteral("ID")};
            c.CreateIndex(clients, i);
        });
    textColumn(run, QStringLiteral("Waiting_List"), QStringLiteral("[Waiting_List]"), QStringLiteral("Middle_Name"), 25);
    textColumn(run, clients, clients, QStringLiteral("Nickname"), 25);

    // the widening runs on every call, without a backup of its own
    const QString notices = QStringLiteral("Mail Merge Notices");
    SqlAddItem(
        run, QStringLiteral("Changing [Mail Merge Notices].[Name],[Sort Name] Lengths. Please wait..."),
        [&](db::Connection& c, QString& statement) {
            for (const auto& [column, width] :
                 {std::pair{QStringLiteral("Name"), 72}, std::pair{QStringLiteral("Sort Name"), 73}}) {
                statement = QStringLiteral("ALTER TABLE [Mail Merge Notices] ALTER COLUMN ")
                            + (column.contains(u' ') ? u'[' + column + u']' : column) + QStringLiteral(" NVARCHAR(")
                            + QString::number(width) + QStringLiteral(") NULL");
                c.AlterColumn(notices, AdoColumn(column, adVarWChar, width));
            }
        },
        false);
    return run.complete();
}

} // namespace updater
