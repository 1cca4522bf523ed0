#include "reference/ReferenceLists.h"

#include "reference/ReferenceTables.h"
#include "reference/frmChargeMaint.h"
#include "reference/frmOfficeLocationMaint.h"
#include "reference/frmProbationOfficerMaint.h"
#include "reference/frmSkillsMaint.h"

namespace reference {

frmOfficeLocationsList::frmOfficeLocationsList()
    : ReferenceListWindow(QStringLiteral("frmOfficeLocationsList"), OfficeLocationList(),
                          core::windowRef<frmOfficeLocationMaint>())
{
}

frmSkillsList::frmSkillsList()
    : ReferenceListWindow(QStringLiteral("frmSkillsList"), SkillList(), core::windowRef<frmSkillsMaint>())
{
}

frmChargesList::frmChargesList()
    : ReferenceListWindow(QStringLiteral("frmChargesList"), ChargeList(), core::windowRef<frmChargeMaint>())
{
}

frmProbationOfficersList::frmProbationOfficersList()
    : ReferenceListWindow(QStringLiteral("frmProbationOfficersList"), OfficerList(), core::windowRef<frmProbationOfficerMaint>())
{
}

} // namespace reference
