/*
 * Describes court charges to core's generic list and detail windows and builds the SQL for the
 * cases of one charge. The functions return specifications or text by value and run no query
 * themselves. The list takes its removal rules from ChargeRemoval, so the conditions for deleting
 * a charge are kept in one place.
 */
#include "reference/ReferenceTables.h"

#include "core/RereadError.h"
#include "disqualifications/RuleTypes.h"
#include "platform/db/Recordset.h"

namespace reference {

namespace {

// The left joins keep a case in the result even when its client or jurisdiction has no row; the
// names are then Null. The text ends with a blank so that a WHERE can follow directly.
const QString kCasesWithNames =
    QStringLiteral("SELECT Clients.[Last Name], Clients.[First Name], Clients.Middle_Name, Jurisdictions.[Office Name], Cases.* "
                   "FROM ([Cases] LEFT JOIN [Clients] ON [Cases].[People ID] = [Clients].[ID]) "
                   "LEFT JOIN [Jurisdictions] ON [Cases].[Referred By] = [Jurisdictions].[ID] ");

} // namespace

// A charge is referred to from two tables, and each has its own query and message. Another table
// that comes to store charge IDs needs a further check here, or its rows could be left naming a
// removed charge.
core::RemoveSteps ChargeRemoval()
{
    core::RemoveSteps steps =
        core::RowRemovalSteps(QStringLiteral("[Court Charges]"),
                              QStringLiteral("Are you sure you want to remove this court charge definition?"),
                              QStringLiteral("That record is apparently locked elsewhere. Try again later."))
            .refusedWhileUsed(QStringLiteral("SELECT ID FROM Cases WHERE [Court Charge] = ?"),
                              QStringLiteral("That Court Charge is being used by a case.\nYou cannot remove it."))
            .alsoRefusedWhileUsed(
                QStringLiteral("SELECT ID FROM [Client Criminal History] WHERE [Court Charge ID] = ?"),
                QStringLiteral("That Court Charge is being used by a case's criminal history.\nYou cannot remove it."));
    steps.askAfterReread = true;
    return steps;
}

core::TableListSpec ChargeList()
{
    core::TableListSpec s =
        core::TableListSpec::ofTable(QStringLiteral("Court Charges"), QStringLiteral("ChargesGrid"), QStringLiteral("adoCharges"),
                                     QStringLiteral("[Court Charges]"), QStringLiteral("[Description]"));
    s.columns = {{QStringLiteral("ID"), QString(), 50},
                 {QStringLiteral("Description"), QString(), 200},
                 {QStringLiteral("State")},
                 {QStringLiteral("Local Jurisdiction")},
                 {QStringLiteral("Section")},
                 ui::GridColumn(QStringLiteral("Forces Rejection From Service"), QStringLiteral("Reject?"))
                     .yesNo(QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Not Set"))};
    // The field name comes first, the heading second.
    const char* flags[][2] = {{"Alcohol_Related", "Alcohol Related"},
                              {"Sex_Crime", "Sex Crime"},
                              {"Drug_Related", "Drug Related"},
                              {"Violent_Crime", "Violent Crime"},
                              {"Theft_Related", "Theft Related"}};
    for (const auto& f : flags)
        s.columns.append(ui::GridColumn(QString::fromLatin1(f[0]), QString::fromLatin1(f[1])));
    for (const char* field : {"Notes", "Date Created", "Created By", "Updated By", "Last Updated"})
        s.columns.append(ui::GridColumn(QString::fromLatin1(field)));
    s.removal = ChargeRemoval();
    s.size = QSize(760, 420);
    return s;
}

core::TableDetailSpec ChargeDetail()
{
    core::TableDetailSpec s =
        NamedTableDetail(QStringLiteral("[Court Charges]"), QStringLiteral("Description"), QStringLiteral("Detail for Charge"));
    // A new charge starts with false, not Null, in the rejection flag, the alcohol flag and each
    // column of kChargeFlagColumns. A column added to that array gets its starting value here
    // without further change.
    s.addDefaults = [](db::Recordset& row) {
        row[u"Forces Rejection From Service"] = db::Value(false);
        row[u"Alcohol_Related"] = db::Value(false);
        for (const char* flag : disqualifications::kChargeFlagColumns)
            row[QString::fromLatin1(flag)] = db::Value(false);
    };
    s.missing = &core::ShowRowNotOnFile;
    s.properCase = {QStringLiteral("State")};
    return s;
}

// The parameter is the charge's ID. With openOnly a case needs completion code 0, so one with Null
// there is left out as well. Cases without a client row have Null names and therefore come first.
QString ChargeCasesSql(bool openOnly)
{
    return kCasesWithNames + QStringLiteral("WHERE [Cases].[Court Charge] = ? ")
           + (openOnly ? QStringLiteral("AND [Completion Code] = 0 ") : QString())
           + QStringLiteral("ORDER BY [Last Name] NULLS FIRST, [First Name] NULLS FIRST, Middle_Name NULLS FIRST, [Date "
                            "Referred] NULLS FIRST");
}

} // namespace reference
