/*
 * Two list windows without logic of their own: each constructor hands the shared list window a
 * name, a list definition and the detail window that belongs to it.
 */
#include "reference/frmCourtList.h"

#include "reference/Jurisdictions.h"
#include "reference/frmCourtMaint.h"
#include "reference/frmJurisdictionMaint.h"

namespace reference {

frmCourtList::frmCourtList()
    : core::TableListWindow(QStringLiteral("frmCourtList"), JurisdictionList(), core::windowRef<frmCourtMaint>())
{
}

frmJurisdictionTypesList::frmJurisdictionTypesList()
    : core::TableListWindow(QStringLiteral("frmJurisdictionTypesList"), JurisdictionTypeList(),
                            core::windowRef<frmJurisdictionMaint>())
{
}

} // namespace reference
