/*
 * Supplies the specs for the skills table and the queries for the agencies and clients linked to a
 * skill. Those links live in two cross-reference tables, which the removal checks and the two
 * query functions read by [Skill ID]. The detail spec takes its common part from NamedTableDetail
 * and adds the defaults of a new row.
 */
#include "reference/ReferenceTables.h"

#include "core/Session.h"
#include "platform/base/Clock.h"
#include "platform/db/Recordset.h"

namespace reference {

core::RemoveSteps SkillRemoval()
{
    // client entries first: a skill with both kinds names only its clients
    return core::RowRemovalSteps(QStringLiteral("[Skills]"), QStringLiteral("Are you sure you want to remove Skills entry?"),
                                 QStringLiteral("That skill is apparently is use elsewhere. Try again later."))
        .refusedWhileUsed(QStringLiteral("SELECT ID FROM [Clients/Skills Cross Reference] WHERE [Skill ID] = ?"),
                          QStringLiteral("That skill is being used by %1 Clients and cannot be removed."))
        .alsoRefusedWhileUsed(QStringLiteral("SELECT ID FROM [Agency/Skills Cross Reference] WHERE [Skill ID] = ?"),
                              QStringLiteral("That skill is being used by %1 agencies and cannot be removed."));
}

core::TableListSpec SkillList()
{
    core::TableListSpec s =
        core::TableListSpec::ofTable(QStringLiteral("Skills"), QStringLiteral("SkillsGrid"), QStringLiteral("adoSkills"),
                                     QStringLiteral("Skills"), QStringLiteral("Description"));
    // The first three columns have set widths; the stamp columns leave theirs to GridColumn.
    s.columns = {{QStringLiteral("ID"), QString(), 50},
                 {QStringLiteral("Description"), QString(), 200},
                 {QStringLiteral("Notes"), QString(), 200},
                 {QStringLiteral("Created By")},
                 {QStringLiteral("Date Created")},
                 {QStringLiteral("Last Updated")},
                 {QStringLiteral("Updated By")}};
    s.removal = SkillRemoval();
    s.size = QSize(640, 400);
    return s;
}

core::TableDetailSpec SkillDetail()
{
    core::TableDetailSpec s =
        NamedTableDetail(QStringLiteral("Skills"), QStringLiteral("Description"), QStringLiteral("Detail for Skills"));
    // NamedTableDetail sets no defaults, so these are the only ones. They are read when the row is
    // added, which makes the date that of the new entry and not of the window's spec.
    s.addDefaults = [](db::Recordset& row) {
        row[u"Date Created"] = db::Value(platform::clock().now());
        row[u"Created By"] = core::session().CurrentUserName;
    };
    s.properCase = {QStringLiteral("Description")};
    return s;
}

// The LEFT JOIN keeps a link whose agency is not found; its Name is null and sorts first.
QString SkillAgenciesSql()
{
    return QStringLiteral("SELECT [Agency/Skills Cross Reference].*, [Agencies].[Name] FROM [Agency/Skills Cross Reference] "
                          "LEFT JOIN [Agencies] ON [Agency/Skills Cross Reference].[Agency ID] = [Agencies].[ID] "
                          "WHERE [Skill ID] = ? ORDER BY [Name] NULLS FIRST");
}

// Takes the skill's ID as its one parameter. Links without a matching client are kept with null
// names at the top, and clients with the same last and first name are ordered by middle name. That
// column is written Middle_Name, while the other two have spaces and need brackets.
QString SkillClientsSql()
{
    return QStringLiteral(
        "SELECT [Clients/Skills Cross Reference].*, [Clients].[Last Name], [Clients].[First Name], "
        "Clients.Middle_Name FROM [Clients/Skills Cross Reference] "
        "LEFT JOIN [Clients] ON [Clients/Skills Cross Reference].[Client ID] = [Clients].[ID] "
        "WHERE [Skill ID] = ? ORDER BY [Last Name] NULLS FIRST, [First Name] NULLS FIRST, Middle_Name NULLS FIRST");
}

} // namespace reference
