#pragma once
// The removal of a skill entry of a client or an agency (a row of its skills
// cross reference): asked before anything is read.
#include "core/RowRemoval.h"

namespace core {

// `table` as the SQL names it ("[Clients/Skills Cross Reference]"); `owner`
// names the entry in the question ("Client", "Agency").
RemoveSteps SkillEntryRemovalSteps(const QString& table, const QString& owner);

} // namespace core
