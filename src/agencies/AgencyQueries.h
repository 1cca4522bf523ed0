#pragma once
// The queries of the agency list and of the agency window's tabs, with their
// values bound.
#include "platform/db/Value.h"

#include <cstdint>

#include <QString>

namespace agencies {

struct Query {
    QString sql;
    db::Params params;
};

// The agency list: names that begin with `search` (its "%" and "_" act as
// wildcards), active agencies only when `activeOnly` (an empty Inactive
// counts as not active), by sort name or by postal code and sort name.
Query AgencyListQuery(const QString& search, bool activeOnly, bool postalOrder);

// The Disqualified Clients tab: the agency's entries (manual ones only when
// `manualOnly`) with the client's names, by last and first name. With a
// state and a county, only clients of that state living in the county or
// in the alternate county (when one is given).
Query DisqualifiedClientsQuery(std::int32_t agencyId, bool manualOnly, const QString& state, const QString& county,
                               const QString& alternateCounty);

// The Skills tab: the agency's skill entries with the skill's description.
Query AgencySkillsQuery(std::int32_t agencyId);

// The options of the Work Schedules tab.
enum class ScheduleFilter { Active = 0, All = 1, Complete = 2 };
// The agency's schedules (not completed, all, or completed) with their
// client's names; a schedule whose client is gone is listed too.
Query AgencySchedulesQuery(std::int32_t agencyId, ScheduleFilter filter);

} // namespace agencies
