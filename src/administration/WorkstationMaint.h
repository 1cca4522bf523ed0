#pragma once
// The workstation window ("Workstation Entry"): a workstation's name, notes
// and flags, under the claim of the row only (no record lock), with its
// logon sessions below, newest first.
#include "administration/AccessEntryWindow.h"

class QPlainTextEdit;

namespace administration {

// Check2 is "Active".
class WorkstationMaint : public AccessEntryWindow {
    Q_OBJECT
public:
    WorkstationMaint();

    QPlainTextEdit* Text3; // notes
    ui::DataGrid* grdActivity;

protected:
    void LoadRecord() override;
    bool IsValid() override { return true; }
    // a session changed meanwhile shows at once
    void Activated() override;
};

} // namespace administration
