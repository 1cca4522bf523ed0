#pragma once
// The jurisdictions list ("Jurisdictions"): active ones unless "Active Only"
// is cleared, in sort-name order.
#include "core/TableListWindow.h"

namespace reference {

class frmCourtList : public core::TableListWindow {
    Q_OBJECT
public:
    frmCourtList();
};

// The list of jurisdiction types ("Jurisdiction Types List").
class frmJurisdictionTypesList : public core::TableListWindow {
    Q_OBJECT
public:
    frmJurisdictionTypesList();
};

} // namespace reference
