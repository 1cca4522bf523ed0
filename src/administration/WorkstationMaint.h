#pragma once
// The workstation window ("Workstation Entry"): a workstation's name, notes
// and flags, under the claim of the row only (no record lock), with its
// logon sessions below, newest first.
#include "core/DetailWindowBase.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace administration {

class SessionsGrid;

class WorkstationMaint : public core::DetailWindowBase {
    Q_OBJECT
public:
    WorkstationMaint();

    QLineEdit* Text1; // ID
    QLineEdit* Text2; // name
    QPlainTextEdit* Text3; // notes
    QCheckBox* Check1; // "Allow Access"
    QCheckBox* Check2; // "Active"
    QLabel* Label4[4];
    ui::DataGrid* grdActivity;
    QPushButton* OkButton;
    QPushButton* CancelButton;

protected:
    void LoadRecord() override;
    bool OpenRecord() override;
    bool IsValid() override { return true; }
    // a session changed meanwhile shows at once
    void Activated() override;

private:
    SessionsGrid* sessions_;
};

} // namespace administration
