// Step 2.0: nineteen checks in two halves. The first gives the client and
// case types their tables, brings in restitution orders and adds or widens
// columns; the second widens [Other Phone], adds the three switches and the
// sentencing type, and builds [Sentencing Types], [Receipts] and the SSN
// index. The compaction that ends the step in the old format has nothing to
// do here: the run's rebuild leaves a fresh file.
#include "platform/db/Catalog.h"
#include "platform/db/Connection.h"
#include "platform/ui/MsgBox.h"
#include "updater/RunContext.h"
#include "updater/SchemaToolkit.h"
#include "updater/steps/StepChecks.h"
#include "updater/steps/StepTables.h"
#include "updater/steps/Steps.h"
#include "updater/steps/UpgradeTo2_0Items.h"

namespace updater {

namespace {

// The width of a text column; 0 when it is unbounded, -1 when it is missing.
int textWidth(db::Connection& c, const QString& table, const QString& column)
{
    // A missing table gives -1 just as a missing column does.
    const db::CatalogTable* t = c.catalog().table(table);
    const db::CatalogColumn* col = t ? t->column(column) : nullptr;
    return col ? col->width : -1;
}

// Only widths above 0 count, so unbounded (0) and missing (-1) both answer false. For a wanted
// width of 30, a column of 20 answers true, one of 30 or 50 false.
bool narrower(db::Connection& c, const QString& table, const QString& column, int width)
{
    const int current = textWidth(c, table, column);
    return current > 0 && current < width;
}

// A check of one column; `add` makes it.
template <class Add> void checkColumn(RunContext& run, const QString& text, const QString& table, const QString& column, Add add)
{
    if (CheckNeedsChange(run, text, [&] { return FieldPresent(run.db(), table, column); }))
        add();
}

// The presence test is turned round: "not narrower" counts as already done. A missing column
// therefore passes as done and is not created here.
void checkWidening(RunContext& run, const QString& text, const QString& message, const QString& table, const QString& column,
                   int width)
{
    if (CheckNeedsChange(run, text, [&] { return !narrower(run.db(), table, column, width); }))
        WidenTextColumn(run, message, table, column, width);
}

// A Yes/No switch of the settings record with its value in row 1.
void addSwitch(RunContext& run, const QString& column, bool value)
{
    // Counted inside the change and read after it, so the box opens once the change is over. With
    // no row of ID 1 the column is still added; only its value is not written.
    long long rows = 0;
    run.change(QStringLiteral("Adding [") + column + QStringLiteral("] to [Parameters]. Please wait..."), [&](db::Connection& c) {
        // The column comes first because the UPDATE names it. Its name is joined into the SQL text
        // since a placeholder can stand only for a value.
        AddDAOField(c, kParameters, column, dbBoolean);
        rows = c.Execute(QStringLiteral("UPDATE [Parameters] SET [") + column + QStringLiteral("] = ? WHERE [ID] = 1"),
                         {db::Value(value)});
    });
    if (rows == 0)
        ui::MsgBox(QStringLiteral("Unable to retrieve Parameters record."), ui::vbCritical);
}

// A column already there is left alone with whatever value row 1 holds, so a later run does not
// overwrite a setting.
void checkSwitch(RunContext& run, const QString& column, bool value)
{
    checkColumn(run, QStringLiteral("Checking for [") + column + QStringLiteral("] Field in Parameters"), kParameters, column,
                [&] { addSwitch(run, column, value); });
}

// Apart from the first, the items test the database itself rather than a record of past runs, so a
// repeated run passes over what an earlier one made.
void firstHalf(RunContext& run)
{
    // Relations are join definitions only, which neither engine keeps: one
    // counts as present, so a [Client Types] is never removed for want of it.
    CheckNeedsChange(run, QStringLiteral("Verifying Client Types set up Correctly"), [] { return true; });

    // Only [Restitution Types] is looked for, though the builder makes more than that table. It
    // makes them as one change, so this table's presence stands for the rest.
    if (CheckNeedsChange(run, QStringLiteral("Checking for Restitution Types"),
                         [&] { return TablePresent(run.db(), QStringLiteral("Restitution Types")); }))
        CreateRestitutionTables(run);
    if (CheckNeedsChange(run, QStringLiteral("Checking for Client Types"),
                         [&] { return TablePresent(run.db(), QStringLiteral("Client Types")); }))
        CreateClientTypesTable(run);

    checkColumn(run, QStringLiteral("Checking for [Data Intitialized] Field in Parameters"), kParameters,
                QStringLiteral("Data Initialized"), [&] { addSwitch(run, QStringLiteral("Data Initialized"), true); });
    checkColumn(run, QStringLiteral("Checking for County field in Jurisdictions"), QStringLiteral("Jurisdictions"),
                QStringLiteral("County"), [&] {
                    run.change(QStringLiteral("Adding [County] to [Jurisdictions]. Please wait..."), [](db::Connection& c) {
                        AddDAOTextField(c, QStringLiteral("Jurisdictions"), QStringLiteral("County"), 30);
                    });
                });
    checkColumn(run, QStringLiteral("Checking for [Next Scheduled Visit] in Cases"), kCases,
                QStringLiteral("Next Scheduled Visit"), [&] {
                    run.change(QStringLiteral("Adding [Next Scheduled Visit] to [Cases]. Please wait..."),
                               [](db::Connection& c) { AddDAOField(c, kCases, QStringLiteral("Next Scheduled Visit"), dbDate); });
                });
    const QString notices = QStringLiteral("Mail Merge Notices");
    checkColumn(
        run, QStringLiteral("Verifying Mail Merge Notices Fields"), notices, QStringLiteral("Jurisdiction Address 1"), [&] {
            run.change(QStringLiteral("Adding [Jurisdiction Address Lines] to [Mail Merge Notices]. Please wait..."),
                       [&](db::Connection& c) {
                           for (const char* line : {"Jurisdiction Address 1", "Jurisdiction Address 2", "Jurisdiction Address 3"})
                               if (!FieldPresent(c, notices, QString::fromLatin1(line)))
                                   AddDAOTextField(c, notices, QString::fromLatin1(line), 30);
                           if (!FieldPresent(c, notices, QStringLiteral("Next Scheduled Visit")))
                               AddDAOField(c, notices, QStringLiteral("Next Scheduled Visit"), dbDate);
                       });
        });
    checkWidening(run, QStringLiteral("Checking for County Field in Agencies"),
                  QStringLiteral("Updating [County] in [Agencies] to 30 characters. Please wait..."), QStringLiteral("Agencies"),
                  QStringLiteral("County"), 30);
    checkWidening(run, QStringLiteral("Verifying [Employer Phone] in Clients"),
                  QStringLiteral("Expanding [Client.Employer Phone] to 15 characters. Please wait..."), kClients,
                  QStringLiteral("Employer Phone"), 15);
    // the index stands for the relation the engines do not keep
    if (CheckNeedsChange(run, QStringLiteral("Checking for Relationship between Case Types and Cases"),
                         [&] { return IndexPresent(run.db(), kCases, QStringLiteral("By Case Type")); }))
        AddCaseTypeIndex(run);

    // This item turns on rows, not on presence. The table is tested first because && stops there,
    // which keeps the count from running on a missing table. While [Cases] has no rows the fill
    // adds nothing, the count stays 0 and the next run comes here again.
    run.status(QStringLiteral("Verifying Case Types Defined"));
    if (TablePresent(run.db(), QStringLiteral("Case Types"))
        && run.db().QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Case Types]")).toLong() == 0)
        FillCaseTypes(run);
}

void secondHalf(RunContext& run)
{
    checkWidening(run, QStringLiteral("Verifying [Other Phone] in Clients"),
                  QStringLiteral("Expanding [Client.Other Phone] to 15 characters. Please wait..."), kClients,
                  QStringLiteral("Other Phone"), 15);
    checkSwitch(run, QStringLiteral("Use Social Security Number"), true);
    checkSwitch(run, QStringLiteral("Auto Assign Receipts"), false);
    checkSwitch(run, QStringLiteral("Use File Number"), true);
    // Added before the [Sentencing Types] item, whose builder also makes the By Sentencing Type
    // index on [Cases]. No value is written to existing cases here.
    checkColumn(run, QStringLiteral("Checking for [Sentencing Type ID] Field in Cases"), kCases,
                QStringLiteral("Sentencing Type ID"), [&] {
                    run.change(QStringLiteral("Adding [Sentencing Type ID] to [Cases]. Please wait..."),
                               [](db::Connection& c) { AddDAOField(c, kCases, QStringLiteral("Sentencing Type ID"), dbLong); });
                });
    if (CheckNeedsChange(run, QStringLiteral("Checking for Sentencing Types"),
                         [&] { return TablePresent(run.db(), QStringLiteral("Sentencing Types")); }))
        CreateSentencingTypesTable(run);
    // The table's presence also stands for the receipts of old fee payments, which the builder
    // writes in the same change.
    if (CheckNeedsChange(run, QStringLiteral("Checking for Receipts"),
                         [&] { return TablePresent(run.db(), QStringLiteral("Receipts")); }))
        CreateReceiptsTable(run);
    if (CheckNeedsChange(run, QStringLiteral("Checking for Clients.By Social Security Number index"),
                         [&] { return IndexPresent(run.db(), kClients, QStringLiteral("By Social Security Number")); }))
        AddClientsSSNIndex(run);
}

} // namespace

// Measures the column again inside the change, so it can be called without an earlier check: with
// nothing to widen it alters nothing and answers false. checkWidening does not use the answer.
bool WidenTextColumn(RunContext& run, const QString& message, const QString& table, const QString& column, int width)
{
    bool widened = false;
    run.change(message, [&](db::Connection& c) {
        widened = narrower(c, table, column, width);
        // narrower answered true, so the table and column are known to be in the catalog and these
        // lookups give no null. The name is taken from the catalog, which keeps the stored
        // spelling should the caller's differ from it.
        if (widened)
            c.AlterColumn(table, DaoColumn(c.catalog().table(table)->column(column)->name, dbText, width));
    });
    return widened;
}

// The halves return nothing; whether the step completed is read from the run's own state after
// both have run.
bool UpgradeTo2_0(RunContext& run)
{
    firstHalf(run);
    secondHalf(run);
    return run.complete();
}

} // namespace updater
