#pragma once
// The list windows of office locations ("Office Locations List"), skills
// ("Skills"), court charges ("Court Charges") and probation officers
// ("Probation Officers"): each its table's spec and its detail window.
#include "reference/ReferenceListWindow.h"

namespace reference {

class frmOfficeLocationsList : public ReferenceListWindow {
    Q_OBJECT
public:
    frmOfficeLocationsList();
};

class frmSkillsList : public ReferenceListWindow {
    Q_OBJECT
public:
    frmSkillsList();
};

class frmChargesList : public ReferenceListWindow {
    Q_OBJECT
public:
    frmChargesList();
};

class frmProbationOfficersList : public ReferenceListWindow {
    Q_OBJECT
public:
    frmProbationOfficersList();
};

} // namespace reference
