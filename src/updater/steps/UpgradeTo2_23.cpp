// Step 2.23: the agency words of the settings record and the case document
// tables; then the indexes of this program's own.
#include "platform/db/Connection.h"
#include "platform/ui/MsgBox.h"
#include "updater/RunContext.h"
#include "updater/steps/StepPattern.h"
#include "updater/steps/StepTables.h"
#include "updater/steps/Steps.h"

namespace updater {

namespace {

const schema::Version k2_23{2, 23};

void agencyWord(RunContext& run, const QString& column, const QString& word)
{
    if (!ColumnToAdd(run, QStringLiteral("Checking for [Parameters.") + column + QStringLiteral("] field..."), kParameters,
                     column))
        return;
    bool noRow = false;
    SqlAddItem(run, AddFieldText(kParameters, column), [&](db::Connection& c, QString& statement) {
        c.AddColumn(kParameters, AddedColumn(k2_23, kParameters, column));
        // the word goes only into the column just added
        statement = QStringLiteral("UPDATE [Parameters] SET ") + column + QStringLiteral(" = ? WHERE [ID] = 1");
        noRow = c.Execute(statement, {db::Value(word)}) == 0;
    });
    if (noRow)
        ui::MsgBox(QStringLiteral("Unable to initialize ") + column + QStringLiteral(" field."), ui::vbCritical);
}

} // namespace

bool UpgradeTo2_23(RunContext& run)
{
    agencyWord(run, QStringLiteral("Agency_Name"), QStringLiteral("Agency"));
    agencyWord(run, QStringLiteral("Agency_Name_Plural"), QStringLiteral("Agencies"));
    agencyWord(run, QStringLiteral("Agency_Name_Menu"), QStringLiteral("&Agency"));
    agencyWord(run, QStringLiteral("Agency_Name_Menu_Plural"), QStringLiteral("&Agencies"));
    SqlTableItem(run, AddedTable(k2_23, QStringLiteral("Case_Document_Types")));
    SqlTableItem(run, AddedTable(k2_23, QStringLiteral("Case_Document_Log")));
    // and the indexes of this program's own, which are dated with this step
    MakeWhatTheVersionAdds(run, k2_23);
    return run.complete();
}

} // namespace updater
