/*
 * Describes removals as data: each function fills a core::RemoveSteps with the question, the
 * refusals and the dependent deletes, and core::RemoveRow carries them out. Only RemoveAgency
 * starts a removal itself; the other steps are handed to the caller. A new table that refers to
 * agencies needs its own entry in the dependents or a refusal here.
 */
#include "agencies/AgencyRemoval.h"

#include "core/RowWrites.h"
#include "core/Session.h"
#include "core/SettingsReaders.h"
#include "core/SkillEntryRemoval.h"
#include "platform/db/Connection.h"

namespace agencies {

core::RemoveSteps AgencyRemovalSteps()
{
    // Any schedule refuses the removal, completed or not, because the query looks at the agency ID
    // alone.
    core::RemoveSteps steps =
        core::RowRemovalSteps(QStringLiteral("Agencies"), QStringLiteral("Are you sure you want to remove agency entry?"),
                              QStringLiteral("Could not remove agency. Remove cancelled."))
            .refusedWhileUsed(QStringLiteral("SELECT ID FROM [Work Schedules] WHERE [Agency ID] = ?"),
                              QStringLiteral("That agency has had clients assigned. You cannot remove it."));
    // the skill entry window locks its rows under the agency term
    const QString skillLockName = core::GetAgencyTerm() + QStringLiteral("/Skills Cross Reference");
    // Each dependent delete has its own failure text, so the person learns which entries stopped
    // the removal. The skill lambda holds its lock name by value because it runs after this
    // function has returned.
    steps.deleteDependents = {
        // an entry open in its window elsewhere is waited for
        {[skillLockName](db::Connection& c, std::int32_t id) {
             core::DeleteRowsNotOpenElsewhere(c, QStringLiteral("Agency/Skills Cross Reference"), QStringLiteral("[Agency ID] = ?"),
                                              {db::Value(id)}, skillLockName);
         },
         QStringLiteral("Unable to remove Agency/Skills entries. Remove cancelled.")},
        // an entry open in its window elsewhere is waited for
        {[](db::Connection& c, std::int32_t id) {
             core::DeleteRowsNotOpenElsewhere(c, QStringLiteral("Blacklist"), QStringLiteral("Agency_ID = ?"), {db::Value(id)});
         },
         QStringLiteral("Unable to remove agency disqualification entries. Remove cancelled.")},
    };
    return steps;
}

core::RemoveSteps WorkScheduleRemovalSteps()
{
    core::RemoveSteps steps = core::RowRemovalSteps(QStringLiteral("[Work Schedules]"),
                                                    QStringLiteral("Are you sure you want to remove work schedule entry?"),
                                                    QStringLiteral("That entry may be in use elsewhere. Try again later."));
    // The guard finds a row only when When Posted is filled, and a row found means refusal; an
    // unposted schedule yields none and passes.
    steps.rowGuards = {{QStringLiteral("SELECT ID FROM [Work Schedules] WHERE [ID] = ? AND [When Posted] IS NOT NULL"),
                        QStringLiteral("You cannot remove a posted work schedule."), ui::vbInformation}};
    steps.askAfterReread = true;
    return steps;
}

core::RemoveSteps AgencySkillRemovalSteps()
{
    return core::SkillEntryRemovalSteps(QStringLiteral("[Agency/Skills Cross Reference]"), QStringLiteral("Agency"));
}

bool RemoveAgency(std::int32_t agencyId) { return core::RemoveRow(agencyId, AgencyRemovalSteps()); }

} // namespace agencies
