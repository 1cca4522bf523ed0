// Step 2.18: agency alternates, ethnicity tracking, and the ethnicities,
// payment types and case classifications with the keys that point at them.
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/ui/MsgBox.h"
#include "updater/RunContext.h"
#include "updater/steps/PaymentClassification.h"
#include "updater/steps/StepPattern.h"
#include "updater/steps/Steps.h"

namespace updater {

namespace {

const QString kAgencies = QStringLiteral("Agencies");

QString checkFieldsText(const QString& table, const QString& column)
{
    return QStringLiteral("Checking for [") + table + QStringLiteral("].[") + column + QStringLiteral("] fields...");
}

// An agency column of its own statement.
void agencyColumn(RunContext& run, const db::ColumnDef& column, const QString& sqlType,
                  const std::function<void(db::Connection&)>& fill = {})
{
    if (!ColumnToAdd(run, checkFieldsText(kAgencies, column.name), kAgencies, column.name))
        return;
    SqlAddItem(run, AddFieldText(kAgencies, column.name), [&](db::Connection& c, QString& statement) {
        statement = QStringLiteral("ALTER TABLE Agencies ADD ") + column.name + u' ' + sqlType;
        c.AddColumn(kAgencies, column);
        if (fill)
            fill(c);
    });
}

void AddTrackEthnicity(RunContext& run)
{
    const bool track = ui::MsgBox(QStringLiteral("Do you want to track your clients' ethnicity? "), ui::vbYesNo,
                                  QStringLiteral("Updating the Corvane Database"))
                       == ui::vbYes;
    SqlAddItem(run, AddFieldText(QStringLiteral("Parameters"), QStringLiteral("Track_Ethnicity")),
               [&](db::Connection& c, QString& statement) {
                   statement = QStringLiteral("ALTER TABLE [Parameters] ADD Track_Ethnicity BIT");
                   c.AddColumn(QStringLiteral("Parameters"), AdoColumn(QStringLiteral("Track_Ethnicity"), adBoolean));
                   if (!track)
                       return;
                   statement = QStringLiteral("UPDATE [Parameters] SET Track_Ethnicity = ")
                               + (core::session().IsAccess ? QStringLiteral("TRUE") : QStringLiteral("1"))
                               + QStringLiteral(" WHERE [ID] = 1");
                   c.Execute(QStringLiteral("UPDATE [Parameters] SET Track_Ethnicity = ? WHERE [ID] = 1"), {db::Value(true)});
               });
}

// A code table with its standard rows.
void createList(RunContext& run, const QString& table, const QStringList& rows)
{
    if (!TableToAdd(run, QStringLiteral("Checking for [") + table + QStringLiteral("] table..."), table))
        return;
    SqlAddItem(run, QStringLiteral("Adding [") + table + QStringLiteral("] table. Please wait..."),
               [&](db::Connection& c, QString& statement) {
                   statement = StandardListCreateText(table);
                   c.CreateTable(StandardListTable(table));
                   run.message(QStringLiteral("Adding standard [") + table + QStringLiteral("] records. Please wait..."));
                   AddStandardRows(c, statement, table, rows);
               });
}

// A key column with its index and its first values.
void keyColumn(RunContext& run, const QString& table, const QString& sqlTable, const QString& column, const QString& index,
               const QString& initializing, const SqlWork& fill)
{
    const QString checkText =
        QStringLiteral("Checking for [") + table + QStringLiteral("].[") + column + QStringLiteral("] field...");
    if (!ColumnToAdd(run, checkText, table, column))
        return;
    SqlAddItem(run, AddFieldText(table, column), [&](db::Connection& c, QString& statement) {
        statement = QStringLiteral("ALTER TABLE ") + sqlTable + QStringLiteral(" ADD ") + column + QStringLiteral(" INT NULL");
        c.AddColumn(table, AdoColumn(column, adInteger));
        statement = QStringLiteral("CREATE INDEX ") + index + QStringLiteral(" ON ") + sqlTable + QStringLiteral(" (") + column
                    + QStringLiteral(", ID)");
        db::IndexDef i;
        i.name = index;
        i.columns = QStringList{column, QStringLiteral("ID")};
        c.CreateIndex(table, i);
        run.message(initializing);
        fill(c, statement);
    });
}

} // namespace

bool UpgradeTo2_18(RunContext& run)
{
    agencyColumn(run, AdoColumn(QStringLiteral("Alternate_State"), adVarWChar, 30), QStringLiteral("NVARCHAR(30)"),
                 [&](db::Connection& c) {
                     run.message(QStringLiteral("Populating [Agencies.Alternate_State]. Please wait..."));
                     c.Execute(QStringLiteral("UPDATE Agencies SET Alternate_State = State WHERE Alternate_County_1 IS NOT "
                                              "NULL AND LEN(Alternate_County_1) > 0"));
                 });
    agencyColumn(run, AdoColumn(QStringLiteral("Alternate_Contact_Name"), adVarWChar, 30), QStringLiteral("NVARCHAR(30)"));
    agencyColumn(run, AdoColumn(QStringLiteral("Alternate_Phone_Number"), adVarWChar, 14), QStringLiteral("NVARCHAR(14)"));
    agencyColumn(run, AdoColumn(QStringLiteral("Alternate_Phone_Extension"), adInteger), QStringLiteral("INT"));
    if (ColumnToAdd(run, CheckFieldText(QStringLiteral("Parameters"), QStringLiteral("Track_Ethnicity")),
                    QStringLiteral("Parameters"), QStringLiteral("Track_Ethnicity")))
        AddTrackEthnicity(run);

    createList(run, QStringLiteral("Ethnicities"),
               {"Unknown", "No Response", "Other", "Caucasian", "Hispanic", "African-American"});
    keyColumn(run, QStringLiteral("Clients"), QStringLiteral("Clients"), QStringLiteral("Ethnicity_ID"),
              QStringLiteral("Clients_By_Ethnicity_ID"), QStringLiteral("Initializing Clients.Ethnicity_ID. Please wait..."),
              [](db::Connection& c, QString& statement) {
                  statement = QStringLiteral("UPDATE Clients SET Ethnicity_ID = 1");
                  c.Execute(statement);
              });
    createList(run, QStringLiteral("Payment_Types"),
               {"Cash", "Money Order", "Cashier Check", "Bank Check", "Fee Waived", "Other", "Credit Card", "Debit Card"});
    keyColumn(run, QStringLiteral("Payments Received"), QStringLiteral("[Payments Received]"), QStringLiteral("Type_ID"),
              QStringLiteral("Payments_By_Type_ID"), QStringLiteral("Initializing [Payments Received].Type_ID. Please wait..."),
              [](db::Connection& c, QString& statement) {
                  statement = QStringLiteral("UPDATE [Payments Received] SET Type_ID = ?, Description = ? WHERE ID = ?");
                  ClassifyPayments(c);
              });
    createList(run, QStringLiteral("Case_Classifications"), {"None"});
    keyColumn(run, QStringLiteral("Cases"), QStringLiteral("Cases"), QStringLiteral("Classification_ID"),
              QStringLiteral("Cases_By_Class_ID"), QStringLiteral("Initializing Caess.Classification_ID. Please wait..."),
              [](db::Connection& c, QString& statement) {
                  statement = QStringLiteral("UPDATE Cases SET Classification_ID = 1");
                  c.Execute(statement);
              });
    return run.complete();
}

} // namespace updater
