#pragma once
// The jurisdictions (courts and other referral sources that cases name in
// [Referred By]) and their types: the values of their list and detail
// windows, and the plain functions behind them.
#include "core/TableSpecs.h"

#include <cstdint>

namespace db {
class Connection;
}

namespace reference {

// frmCourtList and frmCourtMaint.
core::TableListSpec JurisdictionList();
core::TableDetailSpec JurisdictionDetail();
// The removal of a jurisdiction: refused while a case names it.
core::RemoveSteps JurisdictionRemoval();

// frmJurisdictionTypesList and frmJurisdictionMaint.
core::TableListSpec JurisdictionTypeList();
core::TableDetailSpec JurisdictionTypeDetail();
// The removal of a type: refused while a jurisdiction, active or not, has it.
core::RemoveSteps JurisdictionTypeRemoval();
// The jurisdictions of a type, in sort-name order ("?" is the type's ID).
QString JurisdictionsOfTypeSql(bool activeOnly);

// The cases that name the jurisdiction, and the jurisdictions of the type.
long CountJurisdictionCases(db::Connection& connection, std::int32_t jurisdictionId);
long CountJurisdictionsOfType(db::Connection& connection, std::int32_t typeId);

// The removals with their questions and messages; true when removed.
bool RemoveJurisdiction(std::int32_t id);
bool RemoveJurisdictionType(std::int32_t id);

} // namespace reference
