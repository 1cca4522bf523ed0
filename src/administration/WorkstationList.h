#pragma once
// The workstation list ("Application Workstations"): every workstation by
// name; Insert adds, Space or a double-click opens the workstation window,
// Delete deletes one (with no further guard).
#include "core/ListWindowBase.h"

namespace administration {

class WorkstationList : public core::ListWindowBase {
    Q_OBJECT
public:
    WorkstationList();

    ui::DataGrid* WorkstationGrid;

protected:
    QString listQuery() const override;
    void AddEntry() override;
    void OpenEntry() override;
    void RemoveEntry() override;
};

} // namespace administration
