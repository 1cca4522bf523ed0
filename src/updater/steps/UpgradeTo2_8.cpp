// Step 2.8: automatic file numbering per case type, seeded from its cases.
#include "platform/db/Connection.h"
#include "platform/db/NamedRow.h"
#include "platform/ui/MsgBox.h"
#include "updater/RunContext.h"
#include "updater/steps/StepPattern.h"
#include "updater/steps/Steps.h"

#include <vector>

namespace updater {

namespace {

// The name contains a space, so the SQL written out below has to put it in brackets.
const QString kCaseTypesTable = QStringLiteral("Case Types");

// Row 1's Use File Number; nothing when there is no row 1.
std::optional<bool> useFileNumber(db::Connection& c)
{
    const db::ResultTable r = c.Query(QStringLiteral("SELECT [Use File Number] FROM [Parameters] WHERE ID = 1"));
    if (r.rows.empty())
        return std::nullopt;
    return r.rows[0][0].toInt() != 0;
}

// The user's answers are gathered per case type first and written together with the new column, so
// a later run that finds the column does not need to ask again.
void AddCaseTypeAutoAssign(RunContext& run)
{
    const std::optional<bool> use = useFileNumber(run.db());
    // the questions, in Description order, before the change
    std::vector<db::Params> answers;
    // A missing row 1 and a switch that is off both lead here to no questions.
    if (use.value_or(false)) {
        const db::ResultTable types =
            run.db().Query(QStringLiteral("SELECT ID, Description FROM [Case Types] ORDER BY Description"));
        const db::Column id(types, u"ID"), description(types, u"Description");
        for (const auto& r : types.rows) {
            const bool yes = ui::MsgBox(QStringLiteral("Do you wish to auto assign file numbers for the '")
                                            + description(r).toString() + QStringLiteral("' case type? "),
                                        ui::vbYesNo, QStringLiteral("Corvane Database Update"))
                             == ui::vbYes;
            // The order follows the placeholders of the UPDATE below: the answer first, then the
            // ID.
            answers.push_back({db::Value(yes), id(r)});
        }
    }
    AddColumnItem(run, kCaseTypesTable, AdoColumn(QStringLiteral("Auto_Assign_File_Number"), adBoolean), [&](db::Connection& c) {
        // without the question every type reads False, the column's default
        if (!answers.empty())
            c.ExecuteBatch(QStringLiteral("UPDATE [Case Types] SET Auto_Assign_File_Number = ? WHERE ID = ?"), answers);
    });
}

// Needs the Auto_Assign_File_Number column on Case Types, since only the types with that flag set
// are seeded from their cases.
void AddCaseTypeLastFileNumber(RunContext& run)
{
    AddColumnItem(run, kCaseTypesTable, AdoColumn(QStringLiteral("Last_File_Number_Assigned"), adInteger), [](db::Connection& c) {
        const std::optional<bool> use = useFileNumber(c);
        // Without row 1 the new column is left just as it was added, not even set to 0.
        if (!use)
            return;
        // Every type starts at 0, which is what those without automatic numbering keep.
        c.Execute(QStringLiteral("UPDATE [Case Types] SET Last_File_Number_Assigned = 0"));
        if (!*use)
            return;
        std::vector<db::Params> seeds;
        const db::ResultTable types =
            c.Query(QStringLiteral("SELECT ID, Code FROM [Case Types] WHERE Auto_Assign_File_Number <> 0"));
        const db::Column id(types, u"ID"), code(types, u"Code");
        // Cases refer to their type by Code, while the update goes by ID, so both are read. If the
        // highest file number among the cases of a type is 318, that type gets 318, whatever the
        // other types have reached.
        for (const auto& r : types.rows) {
            const db::Value last =
                c.QueryValue(QStringLiteral("SELECT MAX([File Number]) FROM Cases WHERE [Case Type] = ?"), {code(r)});
            seeds.push_back({db::Value(last.toLong()), id(r)});
        }
        // No type may have the flag set, and then there is no batch to send.
        if (!seeds.empty())
            c.ExecuteBatch(QStringLiteral("UPDATE [Case Types] SET Last_File_Number_Assigned = ? WHERE ID = ?"), seeds);
    });
}

} // namespace

// The flag column comes first because the seeding reads it. Each column has its own check, so a
// run that stopped between the two goes on with the second, using the answers already stored.
bool UpgradeTo2_8(RunContext& run)
{
    if (ColumnToAdd(run, CheckFieldText(kCaseTypesTable, QStringLiteral("Auto_Assign_File_Number")), kCaseTypesTable,
                    QStringLiteral("Auto_Assign_File_Number")))
        AddCaseTypeAutoAssign(run);
    if (ColumnToAdd(run, CheckFieldText(kCaseTypesTable, QStringLiteral("Last_File_Number_Assigned")), kCaseTypesTable,
                    QStringLiteral("Last_File_Number_Assigned")))
        AddCaseTypeLastFileNumber(run);
    return run.complete();
}

} // namespace updater
