// Step 2.18: agency alternates, ethnicity tracking, and the ethnicities,
// payment types and case classifications with the keys that point at them.
#include "platform/db/Connection.h"
#include "platform/ui/MsgBox.h"
#include "updater/RunContext.h"
#include "updater/steps/PaymentClassification.h"
#include "updater/steps/StepPattern.h"
#include "updater/steps/StepTables.h"
#include "updater/steps/Steps.h"

namespace updater {

namespace {

// Used for the agency columns only; keyColumn builds its own text, which says "field".
QString checkFieldsText(const QString& table, const QString& column)
{
    return QStringLiteral("Checking for [") + table + QStringLiteral("].[") + column + QStringLiteral("] fields...");
}

// The key under which AddedColumn, AddedTable and AddedIndex are asked for definitions. Types and
// widths are therefore not spelled out in this step, and a name passed to them has to match the
// definition exactly.
const schema::Version k2_18{2, 18};

// An agency column.
void agencyColumn(RunContext& run, const QString& column, const std::function<void(db::Connection&)>& fill = {})
{
    if (!ColumnToAdd(run, checkFieldsText(kAgencies, column), kAgencies, column))
        return;
    // The fill runs in the same callback, directly after the column is added, so it can count on
    // the column being there. It does not run when the column already existed.
    SqlAddItem(run, AddFieldText(kAgencies, column), [&](db::Connection& c, QString&) {
        c.AddColumn(kAgencies, AddedColumn(k2_18, kAgencies, column));
        if (fill)
            fill(c);
    });
}

void AddTrackEthnicity(RunContext& run)
{
    // Asked before the item starts, so that no database work is under way while the dialog is
    // open. The answer reaches the callback through the capture.
    const bool track = ui::MsgBox(QStringLiteral("Do you want to track your clients' ethnicity? "), ui::vbYesNo,
                                  QStringLiteral("Updating the Corvane Database"))
                       == ui::vbYes;
    const QString parameters = QStringLiteral("Parameters");
    SqlAddItem(run, AddFieldText(parameters, QStringLiteral("Track_Ethnicity")), [&](db::Connection& c, QString& statement) {
        c.AddColumn(parameters, AddedColumn(k2_18, parameters, QStringLiteral("Track_Ethnicity")));
        // The column is added whatever the answer; a No just leaves it as the addition made it.
        if (!track)
            return;
        // The text is set before Execute runs, so it already names the statement at work if the
        // call throws.
        statement = QStringLiteral("UPDATE [Parameters] SET Track_Ethnicity = ? WHERE [ID] = 1");
        c.Execute(statement, {db::Value(true)});
    });
}

// A code table with its standard rows.
void createList(RunContext& run, const QString& table)
{
    // A table that is not to be added gets no standard rows either, so a list the users have
    // edited is not filled a second time.
    if (!TableToAdd(run, QStringLiteral("Checking for [") + table + QStringLiteral("] table..."), table))
        return;
    SqlAddItem(run, QStringLiteral("Adding [") + table + QStringLiteral("] table. Please wait..."),
               [&](db::Connection& c, QString& statement) {
                   // One definition serves both the creation and the standard rows, which keeps
                   // the rows in line with the columns.
                   const db::TableDef made = AddedTable(k2_18, table);
                   c.CreateTable(made);
                   run.message(QStringLiteral("Adding standard [") + table + QStringLiteral("] records. Please wait..."));
                   InsertStandardRows(c, statement, made);
               });
}

// A key column with its index and its first values.
void keyColumn(RunContext& run, const QString& table, const QString& column, const QString& index, const QString& initializing,
               const SqlWork& fill)
{
    const QString checkText =
        QStringLiteral("Checking for [") + table + QStringLiteral("].[") + column + QStringLiteral("] field...");
    // Leaving here skips the fill as well. That matters because the fills of clients and cases
    // overwrite every row and would wipe out keys chosen since.
    if (!ColumnToAdd(run, checkText, table, column))
        return;
    // The order is fixed: the index needs the column, and the fill needs it too. All three steps
    // belong to one item.
    SqlAddItem(run, AddFieldText(table, column), [&](db::Connection& c, QString& statement) {
        c.AddColumn(table, AddedColumn(k2_18, table, column));
        c.CreateIndex(table, AddedIndex(k2_18, table, index));
        run.message(initializing);
        fill(c, statement);
    });
}

} // namespace

bool UpgradeTo2_18(RunContext& run)
{
    // State is copied only where a first alternate county is given. An agency whose
    // Alternate_County_1 is Null or empty keeps the new column as it was added.
    agencyColumn(run, QStringLiteral("Alternate_State"), [&](db::Connection& c) {
        run.message(QStringLiteral("Populating [Agencies.Alternate_State]. Please wait..."));
        c.Execute(QStringLiteral("UPDATE Agencies SET Alternate_State = State WHERE Alternate_County_1 IS NOT "
                                 "NULL AND LEN(Alternate_County_1) > 0"));
    });
    agencyColumn(run, QStringLiteral("Alternate_Contact_Name"));
    agencyColumn(run, QStringLiteral("Alternate_Phone_Number"));
    agencyColumn(run, QStringLiteral("Alternate_Phone_Extension"));
    if (ColumnToAdd(run, CheckFieldText(QStringLiteral("Parameters"), QStringLiteral("Track_Ethnicity")),
                    QStringLiteral("Parameters"), QStringLiteral("Track_Ethnicity")))
        AddTrackEthnicity(run);

    // Each list is created before the key column that points at it, so that the rows exist when
    // the keys get their values. Keep these pairs in this order.
    createList(run, QStringLiteral("Ethnicities"));
    keyColumn(run, QStringLiteral("Clients"), QStringLiteral("Ethnicity_ID"), QStringLiteral("Clients_By_Ethnicity_ID"),
              QStringLiteral("Initializing Clients.Ethnicity_ID. Please wait..."), [](db::Connection& c, QString& statement) {
                  // No WHERE is needed: the fill runs only right after the column was added, when
                  // no client has a chosen value yet.
                  statement = QStringLiteral("UPDATE Clients SET Ethnicity_ID = 1");
                  c.Execute(statement);
              });
    createList(run, QStringLiteral("Payment_Types"));
    keyColumn(run, QStringLiteral("Payments Received"), QStringLiteral("Type_ID"), QStringLiteral("Payments_By_Type_ID"),
              QStringLiteral("Initializing [Payments Received].Type_ID. Please wait..."),
              [](db::Connection& c, QString& statement) {
                  // This text is not executed here. It only fills in the statement for the item,
                  // while ClassifyPayments does the work on the same connection.
                  statement = QStringLiteral("UPDATE [Payments Received] SET Type_ID = ?, Description = ? WHERE ID = ?");
                  ClassifyPayments(c);
              });
    createList(run, QStringLiteral("Case_Classifications"));
    // The index name shortens the column's name, unlike the other two, and has to stay as it is
    // because AddedIndex looks it up by this name.
    keyColumn(run, QStringLiteral("Cases"), QStringLiteral("Classification_ID"), QStringLiteral("Cases_By_Class_ID"),
              QStringLiteral("Initializing Caess.Classification_ID. Please wait..."), [](db::Connection& c, QString& statement) {
                  statement = QStringLiteral("UPDATE Cases SET Classification_ID = 1");
                  c.Execute(statement);
              });
    // Runs last, after the items above that need questions, messages or fills of their own.
    MakeWhatTheVersionAdds(run, k2_18);
    return run.complete();
}

} // namespace updater
