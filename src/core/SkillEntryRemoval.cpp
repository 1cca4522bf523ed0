/*
 * Takes the steps of RowRemovalSteps with the skill wording and sets askFirst; owner "Client"
 * gives "Are you sure you want to remove Client/Skill entry?".
 */
#include "core/SkillEntryRemoval.h"

namespace core {

RemoveSteps SkillEntryRemovalSteps(const QString& table, const QString& owner)
{
    RemoveSteps steps = RowRemovalSteps(table, QStringLiteral("Are you sure you want to remove %1/Skill entry?").arg(owner),
                                        QStringLiteral("That skill may be in use elsewhere. Try again later."));
    steps.askFirst = true;
    return steps;
}

} // namespace core
