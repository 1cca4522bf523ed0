#include "updater/steps/StepPattern.h"

#include "core/DatabaseStructure.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"
#include "updater/RunContext.h"
#include "updater/SchemaToolkit.h"
#include "updater/steps/StepChecks.h"

namespace updater {

QString CheckFieldText(const QString& table, const QString& column)
{
    return QStringLiteral("Checking for [") + table + QStringLiteral("].[") + column + QStringLiteral("] field...");
}

QString AddFieldText(const QString& table, const QString& column)
{
    return QStringLiteral("Adding [") + column + QStringLiteral("] to [") + table + QStringLiteral("]. Please wait...");
}

db::ColumnDef AdoColumn(const QString& name, int adoType, int width) { return core::ColumnOfAdoType(name, adoType, width); }

bool ColumnToAdd(RunContext& run, const QString& checkText, const QString& table, const QString& column)
{
    const auto present = [&] { return FieldPresent(run.db(), table, column); };
    if (!checkText.isEmpty())
        return CheckNeedsChange(run, checkText, present);
    return !present() && run.mayChange();
}

bool TableToAdd(RunContext& run, const QString& checkText, const QString& table)
{
    return CheckNeedsChange(run, checkText, [&] { return TablePresent(run.db(), table); });
}

void AddColumnItem(RunContext& run, const QString& table, const db::ColumnDef& column,
                   const std::function<void(db::Connection&)>& fill)
{
    run.change(AddFieldText(table, column.name), [&](db::Connection& c) {
        c.AddColumn(table, column);
        if (fill)
            fill(c);
    });
}

void CheckColumnItem(RunContext& run, const QString& table, const db::ColumnDef& column,
                     const std::function<void(db::Connection&)>& fill)
{
    if (ColumnToAdd(run, CheckFieldText(table, column.name), table, column.name))
        AddColumnItem(run, table, column, fill);
}

void CreateTableItem(RunContext& run, const QString& message, const db::TableDef& table)
{
    ui::WaitCursor wait;
    run.change(message, [&](db::Connection& c) { c.CreateTable(table); });
}

void ShowSqlFailed(const QString& statement)
{
    ui::MsgBox(QStringLiteral("The following SQL Command failed: \r\n") + statement, ui::vbCritical);
}

bool SqlItem(RunContext& run, const SqlWork& work)
{
    QString statement;
    return run.tryChange(
        [&](db::Connection& c) {
            statement.clear();
            work(c, statement);
        },
        [&](const db::DbError&) { ShowSqlFailed(statement); });
}

bool SqlAddItem(RunContext& run, const QString& addMessage, const SqlWork& work, bool pauseAndClear)
{
    run.message(addMessage);
    const bool made = SqlItem(run, work);
    if (pauseAndClear) {
        run.pause(1000);
        run.message(QString());
    }
    return made;
}

void CreateSqlIndex(db::Connection& c, QString& statement, const QString& table, const SqlIndex& index)
{
    statement = QString::fromLatin1(index.text);
    db::IndexDef def;
    def.name = QString::fromLatin1(index.name);
    def.columns = index.columns;
    c.CreateIndex(table, def);
}

bool SqlTableItem(RunContext& run, const db::TableDef& table, const QString& createText, const QList<SqlIndex>& indexes,
                  const SqlWork& fill)
{
    if (!TableToAdd(run, QStringLiteral("Checking for [") + table.name + QStringLiteral("] table..."), table.name))
        return false;
    return SqlAddItem(
        run, QStringLiteral("Adding [") + table.name + QStringLiteral("] table. Please wait..."),
        [&](db::Connection& c, QString& statement) {
            statement = createText;
            c.CreateTable(table);
            for (const SqlIndex& i : indexes)
                CreateSqlIndex(c, statement, table.name, i);
            if (fill)
                fill(c, statement);
        },
        false);
}

db::TableDef StandardListTable(const QString& name)
{
    return NewADOTable(name, {{"Description", adVarWChar, 30},
                              {"Notes", adLongVarWChar},
                              {"Created_By", adVarWChar, 20},
                              {"Date_Created", adDate},
                              {"Updated_By", adVarWChar, 20},
                              {"Last_Updated", adDate}});
}

QString StandardListCreateText(const QString& name)
{
    return QStringLiteral("CREATE TABLE ") + name
           + QStringLiteral(" (ID INT IDENTITY(1,1) PRIMARY KEY, Description NVARCHAR(30) NULL, Notes NTEXT NULL, Created_By "
                            "NVARCHAR(20) NULL, Date_Created DATETIME NULL, Updated_By NVARCHAR(20) NULL, Last_Updated DATETIME "
                            "NULL)");
}

void AddStandardRows(db::Connection& c, QString& statement, const QString& table, const QStringList& descriptions)
{
    const QDateTime now = platform::clock().now();
    statement = QStringLiteral("INSERT INTO ") + table
                + QStringLiteral(" (Description, Created_By, Date_Created) VALUES (?, "
                                 "'System', ?)");
    // a new table numbers its rows 1, 2, ... in this order
    for (const QString& d : descriptions)
        c.Execute(statement, {db::Value(d), db::Value(now)});
}

db::TableDef WithoutIndexes(db::TableDef table)
{
    QList<db::IndexDef> keep;
    for (const db::IndexDef& i : table.indexes)
        if (i.primary)
            keep.append(i);
    table.indexes = keep;
    return table;
}

} // namespace updater
