#include "agencies/AgencyRemoval.h"

#include "core/RowWrites.h"
#include "core/Session.h"
#include "core/SettingsReaders.h"
#include "platform/db/Connection.h"

namespace agencies {

core::RemoveSteps AgencyRemovalSteps()
{
    core::RemoveSteps steps;
    steps.inUseSql = QStringLiteral("SELECT ID FROM [Work Schedules] WHERE [Agency ID] = ?");
    steps.inUseMessage = [](long) { return QStringLiteral("That agency has had clients assigned. You cannot remove it."); };
    steps.question = QStringLiteral("Are you sure you want to remove agency entry?");
    steps.rereadSql = QStringLiteral("SELECT * FROM Agencies WHERE [ID] = ?");
    steps.lockedMessage = QStringLiteral("Could not remove agency. Remove cancelled.");
    // the skill entry window locks its rows under the agency term
    const QString skillLockName = core::GetAgencyTerm() + QStringLiteral("/Skills Cross Reference");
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
    core::RemoveSteps steps;
    steps.rereadSql = QStringLiteral("SELECT * FROM [Work Schedules] WHERE [ID] = ?");
    steps.rowGuards = {{QStringLiteral("SELECT ID FROM [Work Schedules] WHERE [ID] = ? AND [When Posted] IS NOT NULL"),
                        QStringLiteral("You cannot remove a posted work schedule."), ui::vbInformation}};
    steps.question = QStringLiteral("Are you sure you want to remove work schedule entry?");
    steps.lockedMessage = QStringLiteral("That entry may be in use elsewhere. Try again later.");
    steps.askAfterReread = true;
    return steps;
}

core::RemoveSteps AgencySkillRemovalSteps()
{
    core::RemoveSteps steps;
    steps.question = QStringLiteral("Are you sure you want to remove Agency/Skill entry?");
    steps.askFirst = true;
    steps.rereadSql = QStringLiteral("SELECT * FROM [Agency/Skills Cross Reference] WHERE [ID] = ?");
    steps.lockedMessage = QStringLiteral("That skill may be in use elsewhere. Try again later.");
    return steps;
}

bool RemoveAgency(std::int32_t agencyId) { return core::RemoveRow(agencyId, AgencyRemovalSteps()); }

} // namespace agencies
