#pragma once
// The list windows of office locations ("Office Locations List"), skills
// ("Skills"), court charges ("Court Charges") and probation officers
// ("Probation Officers"): each its table's spec and its detail window.
#include "core/TableListWindow.h"

namespace reference {

class frmOfficeLocationsList : public core::TableListWindow {
    Q_OBJECT
public:
    frmOfficeLocationsList();
};

class frmSkillsList : public core::TableListWindow {
    Q_OBJECT
public:
    frmSkillsList();
};

class frmChargesList : public core::TableListWindow {
    Q_OBJECT
public:
    frmChargesList();
};

class frmProbationOfficersList : public core::TableListWindow {
    Q_OBJECT
public:
    frmProbationOfficersList();
};

} // namespace reference
