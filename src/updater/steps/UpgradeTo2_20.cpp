// Step 2.20: office locations seeded from the settings record, the cases'
// office, the notices' officer and location fields, the clients' alternate
// states, and the free-text probation officer column converted and removed.
#include "core/Geography.h"
#include "platform/db/Connection.h"
#include "platform/db/NamedRow.h"
#include "platform/ui/MsgBox.h"
#include "updater/OfficerConversion.h"
#include "updater/RunContext.h"
#include "updater/SchemaToolkit.h"
#include "updater/steps/StepChecks.h"
#include "updater/steps/StepPattern.h"
#include "updater/steps/StepTables.h"
#include "updater/steps/Steps.h"

namespace updater {

namespace {

// Passed plain to the column helpers; the spaces would need brackets in SQL.
const QString kNotices = QStringLiteral("Mail Merge Notices");

// Selects the definitions that AddedTable, AddedColumn and AddedIndex return for this step.
const schema::Version k2_20{2, 20};

// The letterhead columns the primary office is made from, and the office's
// column each goes into.
struct SettingsText {
    // A column of [Parameters], spaces included, and the key used to read the queried row.
    const char* setting;
    // A column of Office_Locations, whose width in the definition limits the text.
    const char* office;
};
// The order has to match the first three columns of the INSERT in AddOfficeLocations, since the
// values are bound by position.
constexpr SettingsText kSettingsTexts[] = {{"Licensee", "Location_Name"},
                                           {"Address Line 1", "Address_Line_1"},
                                           {"Address Line 2", "Address_Line_2"}};

// A letterhead text cut to the width of the office's column; a text that
// did not fit is noted in `cut` (the settings record keeps it whole).
db::Value fitted(const db::Value& value, const SettingsText& text, const db::TableDef& offices, QStringList& cut)
{
    // The width is read from the definition the table is made from, so the two cannot drift apart.
    // The pointer is used without a check: every office name in kSettingsTexts must be a column of
    // that definition.
    const int width = offices.column(QLatin1String(text.office))->width;
    // Null passes through as Null, and a text of exactly the column's width is not cut. With a
    // width of 40, for instance, 40 characters stay as they are, while 43 lose the last three and
    // add a line to the list.
    if (value.isNull() || value.toString().size() <= width)
        return value;
    cut << QStringLiteral("[Parameters].[") + QLatin1String(text.setting) + QStringLiteral("] (")
               + QString::number(value.toString().size()) + QStringLiteral(" characters, kept whole there): [Office_Locations].[")
               + QLatin1String(text.office) + QStringLiteral("] holds its first ") + QString::number(width)
               + QStringLiteral(" characters");
    return db::Value(value.toString().left(width));
}

// The table, its index and row 1, the primary office, from the letterhead.
void AddOfficeLocations(RunContext& run)
{
    // This flag and the list below are set inside the callback and read after it, so that dialogs
    // and the log note come once the item is over.
    bool noSettings = false;
    QStringList cut;
    const db::TableDef offices = AddedTable(k2_20, QStringLiteral("Office_Locations"));
    const bool made =
        SqlTableItem(run, offices, [&](db::Connection& c, QString& statement) {
            // Starts the list afresh, so that running the callback again would not list a text
            // twice.
            cut.clear();
            const db::ResultTable p = c.Query(QStringLiteral(
                "SELECT Licensee, [Address Line 1], [Address Line 2], [Contact Phone] FROM [Parameters] WHERE [ID] = 1"));
            noSettings = p.rows.empty();
            // No row is inserted and no statement set; the flag tells the code after the item.
            if (noSettings)
                return;
            // The ID is not among the columns, yet AddCaseOfficeLocation later points cases at the
            // literal 1. This therefore has to be the first row the table gets.
            statement = QStringLiteral("INSERT INTO Office_Locations (Location_Name, Address_Line_1, Address_Line_2, "
                                       "Country_ID, Phone_Number) VALUES (?, ?, ?, ?, ?)");
            const db::NamedRow r(p, 0);
            db::Params values;
            for (const SettingsText& text : kSettingsTexts)
                values.push_back(fitted(r[QString::fromLatin1(text.setting)], text, offices, cut));
            // The country is the fourth value and the phone the fifth. Neither is in
            // kSettingsTexts, so both are added by hand after the loop, in the order of the
            // INSERT.
            values.push_back(db::Value(core::GetDefaultCountryID()));
            const db::Value& phone = r[u"Contact Phone"];
            // A Null phone goes in as an empty db::Value rather than as empty text; a longer one
            // keeps its first 15 characters.
            values.push_back(phone.isNull() ? db::Value() : db::Value(phone.toString().left(15)));
            c.Execute(statement, values);
        });
    // When no table was made there is nothing to report, so a run that finds the offices in place
    // shows neither dialog.
    if (!made)
        return;
    if (noSettings) {
        ui::MsgBox(QStringLiteral("Unable to open Parameters table. This should never happen."), ui::vbCritical);
        return;
    }
    if (!cut.isEmpty()) {
        run.note(QStringLiteral("The primary office location was made from texts longer than its columns:\r\n")
                 + cut.join(QStringLiteral("\r\n")));
    }
    ui::MsgBox(QStringLiteral("Remember to go to Administration, Auxiliary Tables, Office Locations to update your primary "
                              "office location."),
               ui::vbInformation);
}

void AddCaseOfficeLocation(RunContext& run)
{
    // Column, index and first values form one item. The index and the UPDATE both need the column,
    // so the addition has to stay first.
    SqlAddItem(run, AddFieldText(kCases, QStringLiteral("Office_Location_ID")), [&](db::Connection& c, QString& statement) {
        c.AddColumn(kCases, AddedColumn(k2_20, kCases, QStringLiteral("Office_Location_ID")));
        c.CreateIndex(kCases, AddedIndex(k2_20, kCases, QStringLiteral("Cases_By_Office_Location")));
        run.status(QStringLiteral("Initializing [Cases.Office_Location_ID] field..."));
        // Sends every case without an office to the primary one, row 1; a case that already has a
        // value keeps it.
        statement = QStringLiteral("UPDATE Cases SET Office_Location_ID = 1 WHERE Office_Location_ID IS NULL");
        c.Execute(statement);
    });
}

// A column.
void addedColumn(RunContext& run, const QString& table, const QString& column, const SqlWork& fill = {})
{
    // With the column already there the fill is skipped too, which decides when the alternate
    // states below are populated.
    if (!ColumnToAdd(run, fieldCheckText(table, column), table, column))
        return;
    SqlAddItem(run, AddFieldText(table, column), [&](db::Connection& c, QString& statement) {
        c.AddColumn(table, AddedColumn(k2_20, table, column));
        if (fill)
            fill(c, statement);
    });
}

// Every remaining officer text converted, then the column dropped; a text
// still left keeps the column and the run incomplete.
void RemoveProbationOfficerText(RunContext& run)
{
    // The query runs twice, first for the work list and then to see what is left. DISTINCT gives
    // one conversion per spelling: a text shared by 40 cases is converted once.
    const QString select = QStringLiteral("SELECT DISTINCT [Probation Officer] FROM Cases WHERE [Probation Officer] IS NOT NULL "
                                          "AND [Probation Officer] <> '' ORDER BY [Probation Officer]");
    for (const auto& r : run.db().Query(select).rows)
        ConvertProbationOfficerText(run, r[0].toString());
    // Asks the database again instead of counting conversions, so a text that stayed for whatever
    // reason keeps the column from being dropped and its content from being lost.
    if (!run.db().Query(select).rows.empty()) {
        run.leaveIncomplete();
        return;
    }
    // Empty texts are left out of the query above and so do not hold the column back. Step 2.2, by
    // contrast, leaves the column in place while a case holds an empty text, and this is where
    // such a column goes.
    SqlAddItem(run, QStringLiteral("Removing [Probation Officer] field from [Cases]. Please wait..."),
               [](db::Connection& c, QString& statement) { c.DropColumn(kCases, QStringLiteral("Probation Officer")); });
}

} // namespace

bool UpgradeTo2_20(RunContext& run)
{
    // Comes first because the cases are then pointed at office 1, the row made here.
    AddOfficeLocations(run);
    if (ColumnToAdd(run, fieldCheckText(kCases, QStringLiteral("Office_Location_ID")), kCases,
                    QStringLiteral("Office_Location_ID")))
        AddCaseOfficeLocation(run);
    // These columns get no fill, so existing notices keep what the addition gives them.
    for (const char* column : {"Probation_Officer", "Location_Name", "Location_Address_1", "Location_Address_2",
                               "Location_Address_3", "Hours_Completed", "Hours_Remaining"})
        addedColumn(run, kNotices, QString::fromLatin1(column));
    // Added before Alt_State_3, because the fill attached to that column populates all three.
    for (const char* column : {"Alt_State_1", "Alt_State_2"})
        addedColumn(run, kClients, QString::fromLatin1(column));
    addedColumn(run, kClients, QStringLiteral("Alt_State_3"), [&](db::Connection& c, QString& statement) {
        // all three states of every client with the matching alternate county
        run.message(QStringLiteral("Populating [Clients.Alt_State_n] fields. Please wait..."));
        for (int n = 1; n <= 3; ++n) {
            // Tested on the connection of the item, where Alt_State_3 has just been added. A state
            // column that is missing is passed over, and the others are still filled.
            if (!FieldPresent(c, kClients, QStringLiteral("Alt_State_%1").arg(n)))
                continue;
            // One arg call replaces every %1, so for n = 2 the statement sets Alt_State_2 from
            // State where Alt_County_2 is neither Null nor empty.
            statement = QStringLiteral("UPDATE Clients SET Alt_State_%1 = State WHERE Alt_County_%1 IS NOT NULL AND "
                                       "LEN(Alt_County_%1) > 0")
                            .arg(n);
            c.Execute(statement);
        }
    });
    // The test is the reverse of the others: the step counts as done when the column is gone, so
    // finding it is what calls for a change.
    if (CheckNeedsChange(run, QStringLiteral("Checking for [Cases.Probation Officer] field..."),
                         [&] { return !FieldPresent(run.db(), kCases, QStringLiteral("Probation Officer")); }))
        RemoveProbationOfficerText(run);
    // Left to the end, after the items that carry their own data work.
    MakeWhatTheVersionAdds(run, k2_20);
    return run.complete();
}

} // namespace updater
