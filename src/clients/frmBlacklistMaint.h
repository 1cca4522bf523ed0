#pragma once
// The disqualification entry dialog: one client barred from one agency,
// edited under the record lock in the window's transaction. Every entry it
// makes is manual; an automatic one can be turned into a manual one. The
// side the dialog was opened from is preset; a new entry needs the other.
#include "core/EntryDialog.h"

class QCheckBox;

namespace ui { class DataCombo; }

namespace clients {

class frmBlacklistMaint : public core::EntryDialog {
    Q_OBJECT
public:
    frmBlacklistMaint();
    ~frmBlacklistMaint() override;

    // The client and the agency must be chosen (an entry of agency or client
    // 0 would show in no grid).
    bool IsValid() override;

    ui::DataCombo* dcClient = nullptr;
    ui::DataCombo* dcAgency = nullptr;
    QCheckBox* chkManual = nullptr;
    QLabel* Label4[4] = {};            // Created_By, Date_Created, Updated_By, Last_Updated

private:
    void buildControls();
    void LoadRecord() override;
    bool OpenRecord() override;
    void MakeReadOnly() override;

    QLabel* agencyPrompt_ = nullptr;

    ui::DataSource adoClient{QStringLiteral("adoClient")};
    ui::DataSource adoAgency{QStringLiteral("adoAgency")};
};

} // namespace clients
