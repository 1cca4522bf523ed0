#pragma once
// The session window ("Access Detail"): one logon session of [Access Log],
// shown and never written; Cancel is its only button.
#include "core/DetailWindowBase.h"

class QCheckBox;
class QLineEdit;

namespace ui {
class DataCombo;
}

namespace administration {

class frmAccessMaint : public core::DetailWindowBase {
    Q_OBJECT
public:
    frmAccessMaint();

    ui::DataCombo* DBCombo1; // user
    ui::DataCombo* DBCombo2; // workstation
    QLineEdit* Text2; // time in
    QLineEdit* Text3; // time out
    QCheckBox* Check1; // "Logon Terminated"
    QLabel* Label1; // last updated
    QLabel* Label2; // updated by
    QPushButton* CancelButton;

protected:
    void LoadRecord() override;
    bool OpenRecord() override;
    bool IsValid() override { return false; }
    void MakeReadOnly() override;

private:
    ui::DataSource dtaUsers_{QStringLiteral("dtaUsers")};
    ui::DataSource dtaWorkstations_{QStringLiteral("dtaWorkstations")};
};

} // namespace administration
