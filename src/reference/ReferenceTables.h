#pragma once
// The other reference tables: office locations, skills, court charges and
// probation officers. The values of their list and detail windows and the
// removals their lists run.
#include "core/TableSpecs.h"

#include <cstdint>

namespace reference {

// The country box's list (sovereign countries of the system database by
// name) for the row's column.
core::LookupList CountryList(const QString& column);
// The detail spec of a table whose columns are written with underscores
// (office locations, probation officers): the row by its ID, claimed by
// `claimField`, the stamps, the default country when added, the countries
// list, the address rules (the city looked up while empty, then the phone
// number) and the captions "New <noun> Detail" and "<noun> Detail".
core::TableDetailSpec UnderscoreTableDetail(const QString& table, const QString& claimField, const QString& noun);
// The detail spec of a table whose columns are written with spaces, its
// rows named by `nameField`: the row by its ID, claimed by `nameField`, the
// stamps, `addCaption` in add mode and "Detail for <name>" otherwise.
core::TableDetailSpec NamedTableDetail(const QString& table, const QString& nameField, const QString& addCaption);

// frmOfficeLocationsList and frmOfficeLocationMaint. Row 1 is the default
// office location of new cases and is never removed.
core::TableListSpec OfficeLocationList();
core::TableDetailSpec OfficeLocationDetail();
core::RemoveSteps OfficeLocationRemoval();

// frmSkillsList and frmSkillsMaint; a skill that a client or an agency
// entry names stays.
core::TableListSpec SkillList();
core::TableDetailSpec SkillDetail();
core::RemoveSteps SkillRemoval();
// A skill's agency and client entries ("?" is the skill's ID).
QString SkillAgenciesSql();
QString SkillClientsSql();

// frmChargesList and frmChargeMaint; a charge that a case or a criminal
// history entry names stays.
core::TableListSpec ChargeList();
core::TableDetailSpec ChargeDetail();
core::RemoveSteps ChargeRemoval();
// The charge's cases with their clients' names and referring office, open
// ones only or all ("?" is the charge's ID).
QString ChargeCasesSql(bool openOnly);

// frmProbationOfficersList and frmProbationOfficerMaint; an officer with
// any case stays.
core::TableListSpec OfficerList();
core::TableDetailSpec OfficerDetail();
core::RemoveSteps OfficerRemoval();
// The officer's cases, open ones only or all ("?" is the officer's ID).
QString OfficerCasesSql(bool openOnly);
// Whether the officer has an open case (then Inactive cannot change).
bool OfficerHasOpenCase(std::int32_t officerId);

} // namespace reference
