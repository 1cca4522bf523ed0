#include "reference/frmCourtList.h"

#include "reference/Jurisdictions.h"
#include "reference/frmCourtMaint.h"
#include "reference/frmJurisdictionMaint.h"

namespace reference {

frmCourtList::frmCourtList()
    : ReferenceListWindow(QStringLiteral("frmCourtList"), JurisdictionList(), core::windowRef<frmCourtMaint>())
{
}

frmJurisdictionTypesList::frmJurisdictionTypesList()
    : ReferenceListWindow(QStringLiteral("frmJurisdictionTypesList"), JurisdictionTypeList(),
                          core::windowRef<frmJurisdictionMaint>())
{
}

} // namespace reference
