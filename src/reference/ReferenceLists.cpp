/*
 * Ties four list windows to their data. Each constructor passes TableListWindow the window's name,
 * the spec from its table's function and a reference to its detail window class. Nothing else is
 * set here, so columns, queries and removals are changed in the spec functions.
 */
#include "reference/ReferenceLists.h"

#include "reference/ReferenceTables.h"
#include "reference/frmChargeMaint.h"
#include "reference/frmOfficeLocationMaint.h"
#include "reference/frmProbationOfficerMaint.h"
#include "reference/frmSkillsMaint.h"

namespace reference {

frmOfficeLocationsList::frmOfficeLocationsList()
    : core::TableListWindow(QStringLiteral("frmOfficeLocationsList"), OfficeLocationList(),
                            core::windowRef<frmOfficeLocationMaint>())
{
}

frmSkillsList::frmSkillsList()
    : core::TableListWindow(QStringLiteral("frmSkillsList"), SkillList(), core::windowRef<frmSkillsMaint>())
{
}

frmChargesList::frmChargesList()
    : core::TableListWindow(QStringLiteral("frmChargesList"), ChargeList(), core::windowRef<frmChargeMaint>())
{
}

frmProbationOfficersList::frmProbationOfficersList()
    : core::TableListWindow(QStringLiteral("frmProbationOfficersList"), OfficerList(),
                            core::windowRef<frmProbationOfficerMaint>())
{
}

} // namespace reference
