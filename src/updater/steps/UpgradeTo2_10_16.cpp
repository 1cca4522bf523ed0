// Steps 2.10 to 2.14 and 2.16: columns added to existing tables.
#include "platform/db/Connection.h"
#include "updater/RunContext.h"
#include "updater/steps/StepPattern.h"
#include "updater/steps/Steps.h"

namespace updater {

namespace {

// One entry of the lists below. The width matters for the adVarWChar texts, which are 30 wide
// here; the Yes/No, number, date and long text entries carry 0.
struct Column {
    const char* table;
    const char* column;
    int adoType;
    int width;
};

// Takes the entries in the order listed, one CheckColumnItem call each, and passes no fill. A
// column that needs first values has to go through CheckColumnItem or quietColumn directly.
void checkColumns(RunContext& run, std::initializer_list<Column> columns)
{
    for (const Column& c : columns)
        CheckColumnItem(run, QString::fromLatin1(c.table), AdoColumn(QString::fromLatin1(c.column), c.adoType, c.width));
}

// A column tested under the check text already shown.
void quietColumn(RunContext& run, const QString& table, const db::ColumnDef& column,
                 const std::function<void(db::Connection&)>& fill = {})
{
    // Separates the decision from the work: ColumnToAdd says whether the column is wanted, and
    // only then does AddColumnItem get the definition and the fill. With the default fill there is
    // nothing to run.
    if (ColumnToAdd(run, QString(), table, column.name))
        AddColumnItem(run, table, column, fill);
}

} // namespace

bool UpgradeTo2_10(RunContext& run)
{
    // Archived and Deceased read False in every existing row on both engines
    checkColumns(run, {{"Clients_Processed_Stats", "Purpose", adVarWChar, 30},
                       {"Clients", "Archived", adBoolean, 0},
                       {"Clients", "Deceased", adBoolean, 0}});
    return run.complete();
}

bool UpgradeTo2_11(RunContext& run)
{
    const QString parameters = QStringLiteral("Parameters");
    // The fill touches only the settings row, ID 1, so that receipts start with one copy.
    CheckColumnItem(run, parameters, AdoColumn(QStringLiteral("Receipt_Copies"), adSmallInt), [](db::Connection& c) {
        c.Execute(QStringLiteral("UPDATE [Parameters] SET Receipt_Copies = 1 WHERE ID = 1"));
    });
    // Has to follow the Receipt_Copies item, because it shows no check text of its own and is
    // tested under that one.
    quietColumn(run, parameters, AdoColumn(QStringLiteral("Word_Template"), adLongVarWChar));
    return run.complete();
}

bool UpgradeTo2_12(RunContext& run)
{
    checkColumns(run, {{"Waiting_List", "Extra_Info", adVarWChar, 30}});
    return run.complete();
}

bool UpgradeTo2_13(RunContext& run)
{
    checkColumns(run, {{"Clients_Processed_Stats", "Extra_Info", adVarWChar, 30}});
    // Both quiet columns rely on the Extra_Info check above for the text on show, although they
    // belong to other tables. Moving them ahead of it would leave them under whatever text came
    // before.
    quietColumn(run, QStringLiteral("Cases"), AdoColumn(QStringLiteral("Release_To_Counsel"), adBoolean));
    quietColumn(run, QStringLiteral("Agencies"), AdoColumn(QStringLiteral("Hours_Notes"), adLongVarWChar));
    return run.complete();
}

bool UpgradeTo2_14(RunContext& run)
{
    // Six separate items on one table: if some of these columns exist already, the others are
    // still checked and added.
    checkColumns(run, {{"Work Schedules", "Supervisor_Notes", adLongVarWChar, 0},
                       {"Work Schedules", "Rating_Attendance", adSmallInt, 0},
                       {"Work Schedules", "Rating_Attitude", adSmallInt, 0},
                       {"Work Schedules", "Rating_Punctuality", adSmallInt, 0},
                       {"Work Schedules", "Rating_Work_Quality", adSmallInt, 0},
                       {"Work Schedules", "Date_Completed", adDate, 0}});
    return run.complete();
}

bool UpgradeTo2_16(RunContext& run)
{
    checkColumns(run, {{"Agencies", "Work_Schedule_Destination", adSmallInt, 0}});
    return run.complete();
}

} // namespace updater
