// Step 2.23: the agency words of the settings record and the case document
// tables; then the indexes of this program's own that an upgraded database
// still lacks.
#include "platform/db/Connection.h"
#include "platform/ui/MsgBox.h"
#include "schema/Schema.h"
#include "updater/RunContext.h"
#include "updater/SchemaToolkit.h"
#include "updater/steps/StepPattern.h"
#include "updater/steps/Steps.h"

namespace updater {

namespace {

const QString kParameters = QStringLiteral("Parameters");

void agencyWord(RunContext& run, const QString& column, const QString& word)
{
    if (!ColumnToAdd(run, QStringLiteral("Checking for [Parameters.") + column + QStringLiteral("] field..."), kParameters,
                     column))
        return;
    bool noRow = false;
    SqlAddItem(run, AddFieldText(kParameters, column), [&](db::Connection& c, QString& statement) {
        statement = QStringLiteral("ALTER TABLE [Parameters] ADD ") + column + QStringLiteral(" NVARCHAR(25) NULL");
        c.AddColumn(kParameters, AdoColumn(column, adVarWChar, 25));
        // the word goes only into the column just added
        statement = QStringLiteral("UPDATE [Parameters] SET ") + column + QStringLiteral(" = ? WHERE [ID] = 1");
        noRow = c.Execute(statement, {db::Value(word)}) == 0;
    });
    if (noRow)
        ui::MsgBox(QStringLiteral("Unable to initialize ") + column + QStringLiteral(" field."), ui::vbCritical);
}

db::TableDef caseDocumentTypesTable()
{
    return NewADOTable(QStringLiteral("Case_Document_Types"), {{"Description", adVarWChar, 30},
                                                               {"Document_Template", adLongVarWChar},
                                                               {"Notes", adLongVarWChar},
                                                               {"Date_Created", adDate},
                                                               {"Created_By", adVarWChar, 20},
                                                               {"Last_Updated", adDate},
                                                               {"Updated_By", adVarWChar, 20}});
}

db::TableDef caseDocumentLogTable()
{
    return NewADOTable(QStringLiteral("Case_Document_Log"), {{"Case_ID", adInteger},
                                                             {"Case_Document_Type_ID", adInteger},
                                                             {"Date_Generated", adDate},
                                                             {"Generated_By", adVarWChar, 20}});
}

} // namespace

bool UpgradeTo2_23(RunContext& run)
{
    agencyWord(run, QStringLiteral("Agency_Name"), QStringLiteral("Agency"));
    agencyWord(run, QStringLiteral("Agency_Name_Plural"), QStringLiteral("Agencies"));
    agencyWord(run, QStringLiteral("Agency_Name_Menu"), QStringLiteral("&Agency"));
    agencyWord(run, QStringLiteral("Agency_Name_Menu_Plural"), QStringLiteral("&Agencies"));
    SqlTableItem(run, caseDocumentTypesTable(),
                 QStringLiteral("CREATE TABLE Case_Document_Types (ID INT IDENTITY(1,1) PRIMARY KEY, Description NVARCHAR(30) "
                                "NULL, Document_Template TEXT NULL, Notes TEXT NULL, Date_Created DATETIME NULL, Created_By "
                                "NVARCHAR(20) NULL, Last_Updated DATETIME NULL, Updated_By NVARCHAR(20) NULL)"),
                 {{"Case_Document_Types_Alphabetical",
                   "CREATE INDEX Case_Document_Types_Alphabetical ON Case_Document_Types (Description, ID)",
                   {QStringLiteral("Description"), QStringLiteral("ID")}}});
    SqlTableItem(run, caseDocumentLogTable(),
                 QStringLiteral("CREATE TABLE Case_Document_Log (ID INT IDENTITY(1,1) PRIMARY KEY, Case_ID INT NULL, "
                                "Case_Document_Type_ID INT NULL, Date_Generated DATETIME NULL, Generated_By NVARCHAR(20) NULL)"),
                 {{"Case_Document_By_Case",
                   "CREATE INDEX Case_Document_By_Case ON Case_Document_Log (Case_ID, ID)",
                   {QStringLiteral("Case_ID"), QStringLiteral("ID")}},
                  {"Case_Document_By_Document",
                   "CREATE INDEX Case_Document_By_Document ON Case_Document_Log (Case_Document_Type_ID, ID)",
                   {QStringLiteral("Case_Document_Type_ID"), QStringLiteral("ID")}}});

    // an upgraded database ends with the indexes a new one has
    run.change([](db::Connection& c) { schema::CreateMissingOwnIndexes(c, schema::Database::Main); });
    return run.complete();
}

} // namespace updater
