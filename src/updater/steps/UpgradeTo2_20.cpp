// Step 2.20: office locations seeded from the settings record, the cases'
// office, the notices' officer and location fields, the clients' alternate
// states, and the free-text probation officer column converted and removed.
#include "core/Geography.h"
#include "platform/db/Connection.h"
#include "platform/ui/MsgBox.h"
#include "updater/OfficerConversion.h"
#include "updater/RunContext.h"
#include "updater/SchemaToolkit.h"
#include "updater/steps/StepChecks.h"
#include "updater/steps/StepPattern.h"
#include "updater/steps/Steps.h"

namespace updater {

namespace {

const QString kNotices = QStringLiteral("Mail Merge Notices");
const QString kClients = QStringLiteral("Clients");
const QString kCases = QStringLiteral("Cases");

QString checkText(const QString& table, const QString& column)
{
    return QStringLiteral("Checking for [") + table + u'.' + column + QStringLiteral("] field...");
}

db::TableDef officeLocationsTable()
{
    return NewADOTable(QStringLiteral("Office_Locations"), {{"Location_Name", adVarWChar, 40},
                                                            {"Address_Line_1", adVarWChar, 30},
                                                            {"Address_Line_2", adVarWChar, 30},
                                                            {"Country_ID", adInteger},
                                                            {"City", adVarWChar, 20},
                                                            {"State", adVarWChar, 20},
                                                            {"Postal_Code", adVarWChar, 9},
                                                            {"Phone_Number", adVarWChar, 15},
                                                            {"Notes", adLongVarWChar},
                                                            {"Created_By", adVarWChar, 20},
                                                            {"Date_Created", adDate},
                                                            {"Updated_By", adVarWChar, 20},
                                                            {"Last_Updated", adDate}});
}

// The letterhead columns the primary office is made from, with the width of
// the office's column each goes into.
struct SettingsText {
    const char* setting;
    const char* office;
    int width;
};
constexpr SettingsText kSettingsTexts[] = {{"Licensee", "Location_Name", 40},
                                           {"Address Line 1", "Address_Line_1", 30},
                                           {"Address Line 2", "Address_Line_2", 30}};

// A letterhead text cut to the office's column; a text that did not fit is
// noted in `cut` (the settings record keeps it whole).
db::Value fitted(const db::Value& value, const SettingsText& text, QStringList& cut)
{
    if (value.isNull() || value.toString().size() <= text.width)
        return value;
    cut << QStringLiteral("[Parameters].[") + QLatin1String(text.setting) + QStringLiteral("] (")
               + QString::number(value.toString().size()) + QStringLiteral(" characters, kept whole there): [Office_Locations].[")
               + QLatin1String(text.office) + QStringLiteral("] holds its first ") + QString::number(text.width)
               + QStringLiteral(" characters");
    return db::Value(value.toString().left(text.width));
}

// The table, its index and row 1, the primary office, from the letterhead.
void AddOfficeLocations(RunContext& run)
{
    bool noSettings = false;
    QStringList cut;
    const bool made = SqlTableItem(
        run, officeLocationsTable(),
        QStringLiteral(
            "CREATE TABLE Office_Locations (ID INT IDENTITY(1,1) PRIMARY KEY, Location_Name NVARCHAR(40) NULL, "
            "Address_Line_1 NVARCHAR(30) NULL, Address_Line_2 NVARCHAR(30) NULL, Country_ID INT NULL, City NVARCHAR(20) "
            "NULL, "
            "State NVARCHAR(20) NULL, Postal_Code NVARCHAR(9) NULL, Phone_Number NVARCHAR(15) NULL, Notes NTEXT NULL, "
            "Created_By NVARCHAR(20) NULL, Date_Created DATETIME NULL, Updated_By NVARCHAR(20) NULL, Last_Updated "
            "DATETIME NULL)"),
        {{"Office_Locations_Alphabetically",
          "CREATE INDEX Office_Locations_Alphabetically ON Office_Locations (Location_Name, ID)",
          {QStringLiteral("Location_Name"), QStringLiteral("ID")}}},
        [&](db::Connection& c, QString& statement) {
            cut.clear();
            const db::ResultTable p = c.Query(QStringLiteral(
                "SELECT Licensee, [Address Line 1], [Address Line 2], [Contact Phone] FROM [Parameters] WHERE [ID] = 1"));
            noSettings = p.rows.empty();
            if (noSettings)
                return;
            const auto& r = p.rows[0];
            const db::Value phone = r[3].isNull() ? db::Value() : db::Value(r[3].toString().left(15));
            statement = QStringLiteral("INSERT INTO Office_Locations (Location_Name, Address_Line_1, Address_Line_2, "
                                       "Country_ID, Phone_Number) VALUES (?, ?, ?, ?, ?)");
            c.Execute(statement, {fitted(r[0], kSettingsTexts[0], cut), fitted(r[1], kSettingsTexts[1], cut),
                                  fitted(r[2], kSettingsTexts[2], cut), db::Value(core::GetDefaultCountryID()), phone});
        });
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
    SqlAddItem(run, AddFieldText(kCases, QStringLiteral("Office_Location_ID")), [&](db::Connection& c, QString& statement) {
        statement = QStringLiteral("ALTER TABLE Cases ADD Office_Location_ID INT");
        c.AddColumn(kCases, AdoColumn(QStringLiteral("Office_Location_ID"), adInteger));
        CreateSqlIndex(c, statement, kCases,
                       {"Cases_By_Office_Location",
                        "CREATE INDEX Cases_By_Office_Location ON Cases (Office_Location_ID, ID)",
                        {QStringLiteral("Office_Location_ID"), QStringLiteral("ID")}});
        run.status(QStringLiteral("Initializing [Cases.Office_Location_ID] field..."));
        statement = QStringLiteral("UPDATE Cases SET Office_Location_ID = 1 WHERE Office_Location_ID IS NULL");
        c.Execute(statement);
    });
}

// A column of its own statement.
void sqlColumn(RunContext& run, const QString& table, const QString& sqlTable, const db::ColumnDef& column,
               const QString& sqlType, const SqlWork& fill = {})
{
    if (!ColumnToAdd(run, checkText(table, column.name), table, column.name))
        return;
    SqlAddItem(run, AddFieldText(table, column.name), [&](db::Connection& c, QString& statement) {
        statement = QStringLiteral("ALTER TABLE ") + sqlTable + QStringLiteral(" ADD ") + column.name + u' ' + sqlType;
        c.AddColumn(table, column);
        if (fill)
            fill(c, statement);
    });
}

// Every remaining officer text converted, then the column dropped; a text
// still left keeps the column and the run incomplete.
void RemoveProbationOfficerText(RunContext& run)
{
    const QString select = QStringLiteral("SELECT DISTINCT [Probation Officer] FROM Cases WHERE [Probation Officer] IS NOT NULL "
                                          "AND [Probation Officer] <> '' ORDER BY [Probation Officer]");
    for (const auto& r : run.db().Query(select).rows)
        ConvertProbationOfficerText(run, r[0].toString());
    if (!run.db().Query(select).rows.empty()) {
        run.leaveIncomplete();
        return;
    }
    SqlAddItem(run, QStringLiteral("Removing [Probation Officer] field from [Cases]. Please wait..."),
               [](db::Connection& c, QString& statement) {
                   statement = QStringLiteral("ALTER TABLE Cases DROP COLUMN [Probation Officer]");
                   c.DropColumn(kCases, QStringLiteral("Probation Officer"));
               });
}

} // namespace

bool UpgradeTo2_20(RunContext& run)
{
    AddOfficeLocations(run);
    if (ColumnToAdd(run, checkText(kCases, QStringLiteral("Office_Location_ID")), kCases, QStringLiteral("Office_Location_ID")))
        AddCaseOfficeLocation(run);
    struct Text {
        const char* column;
        int width;
    };
    for (const Text& t : {Text{"Probation_Officer", 50}, Text{"Location_Name", 40}, Text{"Location_Address_1", 30},
                          Text{"Location_Address_2", 30}, Text{"Location_Address_3", 30}})
        sqlColumn(run, kNotices, QStringLiteral("[Mail Merge Notices]"),
                  AdoColumn(QString::fromLatin1(t.column), adVarWChar, t.width),
                  QStringLiteral("NVARCHAR(%1) NULL").arg(t.width));
    for (const char* column : {"Hours_Completed", "Hours_Remaining"})
        sqlColumn(run, kNotices, QStringLiteral("[Mail Merge Notices]"), AdoColumn(QString::fromLatin1(column), adSingle),
                  QStringLiteral("REAL"));
    for (const char* column : {"Alt_State_1", "Alt_State_2"})
        sqlColumn(run, kClients, QStringLiteral("[Clients]"), AdoColumn(QString::fromLatin1(column), adVarWChar, 30),
                  QStringLiteral("NVARCHAR(30) NULL"));
    sqlColumn(run, kClients, QStringLiteral("[Clients]"), AdoColumn(QStringLiteral("Alt_State_3"), adVarWChar, 30),
              QStringLiteral("NVARCHAR(30) NULL"), [&](db::Connection& c, QString& statement) {
                  // all three states of every client with the matching alternate county
                  run.message(QStringLiteral("Populating [Clients.Alt_State_n] fields. Please wait..."));
                  for (int n = 1; n <= 3; ++n) {
                      if (!FieldPresent(c, kClients, QStringLiteral("Alt_State_%1").arg(n)))
                          continue;
                      statement = QStringLiteral("UPDATE Clients SET Alt_State_%1 = State WHERE Alt_County_%1 IS NOT NULL AND "
                                                 "LEN(Alt_County_%1) > 0")
                                      .arg(n);
                      c.Execute(statement);
                  }
              });
    if (CheckNeedsChange(run, QStringLiteral("Checking for [Cases.Probation Officer] field..."),
                         [&] { return !FieldPresent(run.db(), kCases, QStringLiteral("Probation Officer")); }))
        RemoveProbationOfficerText(run);
    return run.complete();
}

} // namespace updater
