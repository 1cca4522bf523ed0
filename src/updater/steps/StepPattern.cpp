/*
 * Supplies the check-then-change pattern the upgrade steps share. A check shows its text, tests
 * for the item and asks the run for leave; the item is then made in one change, either through
 * run.change or, in the Sql forms, through run.tryChange with a box that shows the failed
 * statement. AddedTable, AddedColumn and AddedIndex look shapes up in the schema description of a
 * version. MakeWhatTheVersionAdds joins these to make what a version's description lists and the
 * database still lacks, and it belongs after a step's own items.
 */
#include "updater/steps/StepPattern.h"

#include "core/DatabaseStructure.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"
#include "schema/Schema.h"
#include "schema/SeedRows.h"
#include "updater/RunContext.h"
#include "updater/SchemaToolkit.h"
#include "updater/steps/StepChecks.h"

#include <optional>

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

// With an empty check text the test runs without status or hourglass. Either way leave is asked
// only for a missing column, and false means there or refused.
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
    // The fill shares the change with the new column, so it can write to it at once; an empty one
    // leaves the column as added.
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
    // Shared by both lambdas: the work notes here the statement it is about to run, and the
    // failure handler shows it when the error carries none.
    QString statement;
    return run.tryChange(
        [&](db::Connection& c) {
            // Emptied at the start of the work, so a failure cannot show a statement of an earlier
            // attempt.
            statement.clear();
            work(c, statement);
        },
        [&](const db::DbError& e) { ShowSqlFailed(e.statement().isEmpty() ? statement : e.statement()); });
}

bool SqlAddItem(RunContext& run, const QString& addMessage, const SqlWork& work, bool pauseAndClear)
{
    run.message(addMessage);
    const bool made = SqlItem(run, work);
    // The pause and the clearing follow a failure too; without them the message stays for the
    // caller to clear.
    if (pauseAndClear) {
        run.pause(1000);
        run.message(QString());
    }
    return made;
}

namespace {

// The status a table's check shows.
QString tableCheckText(const QString& table) { return QStringLiteral("Checking for [") + table + QStringLiteral("] table..."); }

} // namespace

// True only when the table was made by this call: present, refused and failed all answer false.
// The rows of fill go in with the table as one item.
bool SqlTableItem(RunContext& run, const db::TableDef& table, const SqlWork& fill)
{
    if (!TableToAdd(run, tableCheckText(table.name), table.name))
        return false;
    return SqlAddItem(
        run, QStringLiteral("Adding [") + table.name + QStringLiteral("] table. Please wait..."),
        [&](db::Connection& c, QString& statement) {
            c.CreateTable(table);
            if (fill)
                fill(c, statement);
        },
        false);
}

namespace {

// Being noreturn, it lets the lookups below end without a return value; a name the description
// lacks stops with an error instead of giving an empty shape.
[[noreturn]] void notAdded(schema::Version v, const QString& what)
{
    throw db::DbError(db::err::Command, QStringLiteral("The description adds no %1 at version %2.").arg(what, v.toString()));
}

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The value a new installation's settings record gives a column; none
// when it gives it none.
std::optional<db::Value> settingOfANewInstallation(const QString& column)
{
    for (const schema::SeedRow& row : schema::seedRows(schema::Database::Main, platform::clock().now()))
        if (sameName(row.table, QStringLiteral("Parameters")))
            if (const db::Value* v = row.value(column))
                return *v;
    return std::nullopt;
}

} // namespace

db::TableDef AddedTable(schema::Version v, const QString& table)
{
    for (const db::TableDef& t : schema::addedAt(schema::Database::Main, v).tables)
        if (sameName(t.name, table))
            return t;
    notAdded(v, QStringLiteral("table ") + table);
}

db::ColumnDef AddedColumn(schema::Version v, const QString& table, const QString& column)
{
    for (const auto& c : schema::addedAt(schema::Database::Main, v).columns)
        if (sameName(c.table, table) && sameName(c.column.name, column))
            return c.column;
    notAdded(v, QStringLiteral("column ") + table + u'.' + column);
}

db::IndexDef AddedIndex(schema::Version v, const QString& table, const QString& index)
{
    for (const auto& i : schema::addedAt(schema::Database::Main, v).indexes)
        if (sameName(i.table, table) && sameName(i.index.name, index))
            return i.index;
    notAdded(v, QStringLiteral("index ") + table + u'.' + index);
}

void InsertStandardRows(db::Connection& c, QString& statement, const db::TableDef& table)
{
    for (const schema::SeedRow& row : schema::seedRows(schema::Database::Main, platform::clock().now())) {
        if (!sameName(row.table, table.name))
            continue;
        // the values of the columns the table has at this version
        QStringList names, marks;
        db::Params values;
        // Names, marks and values grow together, so each ? meets its value. A seed column the
        // table lacks is dropped: a row with ID, Name and Colour going into a table without Colour
        // gives ([ID], [Name]) VALUES (?, ?).
        for (const auto& [column, value] : row.values)
            if (table.column(column)) {
                names << u'[' + column + u']';
                marks << QStringLiteral("?");
                values.push_back(value);
            }
        // Noted before the execution so that a failure can show it.
        statement = QStringLiteral("INSERT INTO [") + table.name + QStringLiteral("] (") + names.join(QStringLiteral(", "))
                    + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + u')';
        c.Execute(statement, values);
    }
}

void MakeWhatTheVersionAdds(RunContext& run, schema::Version v)
{
    // an item of the step failed (its statement was shown): the next run
    // makes what is missing, this too
    if (!run.complete())
        return;
    // what the step's own items made is passed over without a check; a
    // table they did not check is checked, so that a step with no items of
    // its own shows its checks on a second run as every step does
    db::Connection& present = run.db();
    // Tables are made first, then columns, then indexes, as an index needs both.
    const schema::AddedAt added = schema::addedAt(schema::Database::Main, v);
    // shown is asked for the very text SqlTableItem would put up, so the two must stay the same.
    // Only a table just made brings the pause.
    for (const db::TableDef& table : added.tables)
        if (!run.shown(tableCheckText(table.name))
            && SqlTableItem(run, table,
                            [&](db::Connection& c, QString& statement) { InsertStandardRows(c, statement, table); })) {
            run.pause(1000);
            run.message(QString());
        }
    // A column already there is passed over silently; the second test shows its text and asks for
    // leave.
    for (const auto& [table, column] : added.columns) {
        if (FieldPresent(present, table, column.name)
            || !ColumnToAdd(run, QStringLiteral("Checking for [") + table + u'.' + column.name + QStringLiteral("] field..."),
                            table, column.name))
            continue;
        // Only a column of [Parameters] can get a value, the one a new installation has; elsewhere
        // the column is left as added.
        const std::optional<db::Value> setting =
            sameName(table, QStringLiteral("Parameters")) ? settingOfANewInstallation(column.name) : std::nullopt;
        SqlAddItem(run, AddFieldText(table, column.name), [&](db::Connection& c, QString& statement) {
            c.AddColumn(table, column);
            if (!setting)
                return;
            statement = QStringLiteral("UPDATE [Parameters] SET [") + column.name + QStringLiteral("] = ? WHERE [ID] = 1");
            c.Execute(statement, {*setting});
        });
    }
    for (const auto& [table, index] : added.indexes) {
        // An index whose table is missing, as after a refused backup, is passed over; the test
        // below counts a missing table as present for the same reason.
        if (!TablePresent(present, table) || IndexPresent(present, table, index.name))
            continue;
        if (!CheckNeedsChange(
                run, QStringLiteral("Checking for [") + table + QStringLiteral("].[") + index.name + QStringLiteral("] index..."),
                [&] { return !TablePresent(run.db(), table) || IndexPresent(run.db(), table, index.name); }))
            continue;
        SqlAddItem(run,
                   QStringLiteral("Adding [") + index.name + QStringLiteral("] Index to [") + table
                       + QStringLiteral("]. Please wait..."),
                   [&](db::Connection& c, QString&) { c.CreateIndex(table, index); });
    }
}

} // namespace updater
