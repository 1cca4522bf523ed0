// Step 2.2: receipt dates from their payments, alert messages for clients
// and cases, and the free-text probation officers of the cases turned into
// rows of [Probation_Officers] that the cases point at.
#include "platform/db/Connection.h"
#include "platform/ui/MousePointer.h"
#include "updater/OfficerConversion.h"
#include "updater/RunContext.h"
#include "updater/SchemaToolkit.h"
#include "updater/TableBuilders.h"
#include "updater/steps/StepChecks.h"
#include "updater/steps/StepTables.h"
#include "updater/steps/Steps.h"

namespace updater {

namespace {

const QString kReceipts = QStringLiteral("Receipts");
const QString kOfficerText = QStringLiteral("Probation Officer");

bool checkColumn(RunContext& run, const QString& table, const QString& column)
{
    return CheckNeedsChange(
        run, QStringLiteral("Checking for [") + table + QStringLiteral("].[") + column + QStringLiteral("] field..."),
        [&] { return FieldPresent(run.db(), table, column); });
}

// A column with its index (which ends with ID), as one change.
void AddColumnWithIndex(RunContext& run, const QString& table, const QString& column, int daoType, const QString& index,
                        const QStringList& indexColumns)
{
    run.message(QStringLiteral("Adding [") + column + QStringLiteral("] to [") + table + QStringLiteral("]. Please wait..."));
    run.change([&](db::Connection& c) {
        AddDAOField(c, table, column, daoType);
        run.message(QStringLiteral("Adding [") + index + QStringLiteral("] Index to [") + table
                    + QStringLiteral("]. Please wait..."));
        db::IndexDef def;
        def.name = index;
        def.columns = indexColumns;
        def.unique = true;
        c.CreateIndex(table, def);
    });
    run.pause(1000);
    run.message(QString());
}

void AddAlertMessage(RunContext& run, const QString& table)
{
    run.change(QStringLiteral("Adding [Alert_Message] to [") + table + QStringLiteral("]. Please wait..."),
               [&](db::Connection& c) { AddDAOField(c, table, QStringLiteral("Alert_Message"), dbMemo); });
}

// Every receipt still without a date takes it from its fee payment, or,
// when it has none, from its restitution payment; a payment that is gone
// gives none (and a fee payment's receipt never looks at restitution).
void InitializeReceiptDates(RunContext& run)
{
    run.status(QStringLiteral("Initializing [Receipts].[Receipt_Date] field..."));
    if (!FieldPresent(run.db(), kReceipts, QStringLiteral("Receipt_Date")))
        return;
    ui::setMousePointer(ui::vbHourglass);
    run.change([](db::Connection& c) {
        c.Execute(QStringLiteral("UPDATE Receipts SET Receipt_Date = (SELECT [Payment Date] FROM [Payments Received] WHERE "
                                 "[Payments Received].ID = Receipts.[Fee Payment ID]) WHERE Receipt_Date IS NULL AND [Fee "
                                 "Payment ID] <> 0"));
        c.Execute(QStringLiteral("UPDATE Receipts SET Receipt_Date = (SELECT [Date Received] FROM [Restitution Received] WHERE "
                                 "[Restitution Received].ID = Receipts.[Restitution Payment ID]) WHERE Receipt_Date IS NULL "
                                 "AND ([Fee Payment ID] IS NULL OR [Fee Payment ID] = 0) AND [Restitution Payment ID] <> 0"));
    });
    ui::setMousePointer(ui::vbDefault);
}

// Blanks cut at both ends, then three passes that make each pair of blanks
// one (a run of up to eight blanks becomes one).
void TidyOfficerTexts(RunContext& run)
{
    run.change([](db::Connection& c) {
        const QString tidy =
            QStringLiteral("REPLACE(REPLACE(REPLACE(TRIM([Probation Officer]), '  ', ' '), '  ', ' '), '  ', ' ')");
        c.Execute(QStringLiteral("UPDATE Cases SET [Probation Officer] = ") + tidy
                  + QStringLiteral(" WHERE [Probation Officer] IS NOT NULL AND [Probation Officer] <> '' AND [Probation "
                                   "Officer] <> ")
                  + tidy);
    });
}

const QString kTextsLeft = QStringLiteral("SELECT DISTINCT [Probation Officer] FROM Cases WHERE [Probation Officer] IS NOT "
                                          "NULL AND [Probation Officer] <> '' ORDER BY [Probation Officer]");

} // namespace

bool UpgradeTo2_2(RunContext& run)
{
    if (checkColumn(run, kReceipts, QStringLiteral("Receipt_Date")))
        AddColumnWithIndex(run, kReceipts, QStringLiteral("Receipt_Date"), dbDate, QStringLiteral("By_Receipt_Date"),
                           {QStringLiteral("Receipt_Date"), QStringLiteral("ID")});
    for (const QString& table : {QStringLiteral("Clients"), kCases})
        if (checkColumn(run, table, QStringLiteral("Alert_Message")))
            AddAlertMessage(run, table);
    InitializeReceiptDates(run);
    if (CheckNeedsChange(run, QStringLiteral("Checking for [Probation_Officers] table..."),
                         [&] { return TablePresent(run.db(), QStringLiteral("Probation_Officers")); }))
        CreateProbationOfficersTable(run);
    if (checkColumn(run, kCases, QStringLiteral("Probation_Officer_ID")))
        AddColumnWithIndex(run, kCases, QStringLiteral("Probation_Officer_ID"), dbLong, QStringLiteral("By_Probation_Officer_ID"),
                           {QStringLiteral("Probation_Officer_ID"), QStringLiteral("Date Referred"), QStringLiteral("ID")});

    const bool hasText = [&] { return FieldPresent(run.db(), kCases, kOfficerText); }();
    run.status(QStringLiteral("Stripping extra spaces in [Cases].[Probation_Officer_ID] field..."));
    if (hasText)
        TidyOfficerTexts(run);

    run.status(QStringLiteral("Initializing [Cases].[Probation_Officer_ID] field..."));
    // the conversion needs what the checks before may have left out for want of a backup
    const bool canConvert = hasText && TablePresent(run.db(), QStringLiteral("Probation_Officers"))
                            && FieldPresent(run.db(), kCases, QStringLiteral("Probation_Officer_ID"))
                            && FieldPresent(run.db(), kCases, QStringLiteral("Alert_Message"));
    if (canConvert) {
        const db::ResultTable texts = run.db().Query(kTextsLeft);
        if (!texts.rows.empty())
            ui::setMousePointer(ui::vbHourglass);
        for (const auto& r : texts.rows)
            ConvertProbationOfficerText(run, r[0].toString());
        ui::setMousePointer(ui::vbDefault);
    }

    // The column goes only when every text was converted (the step is not
    // complete while one is left) and no case holds an empty one.
    run.status(QStringLiteral("Removing for [Cases].[Probation Officer] field..."));
    if (hasText) {
        if (!run.db().Query(kTextsLeft).rows.empty()) {
            run.leaveIncomplete();
        } else if (run.db().QueryValue(QStringLiteral("SELECT TOP 1 ID FROM Cases WHERE [Probation Officer] = ''")).isNull()) {
            ui::setMousePointer(ui::vbHourglass);
            run.change([](db::Connection& c) { c.DropColumn(kCases, kOfficerText); });
            ui::setMousePointer(ui::vbDefault);
        }
    }

    // Relations are join definitions only, which neither engine keeps: none
    // is ever found on the old table name.
    run.status(QStringLiteral("Updating Relationships in Corvane..."));
    return run.complete();
}

} // namespace updater
