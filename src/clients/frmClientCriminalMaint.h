#pragma once
// The criminal history entry dialog: one past offence of a client (court
// charge, date, notes), edited under the record lock in the window's
// transaction; a new entry's row is written when the dialog opens and Cancel
// removes it again.
#include "core/EntryDialog.h"

namespace ui { class DataCombo; }

namespace clients {

class frmClientCriminalMaint : public core::EntryDialog {
    Q_OBJECT
public:
    frmClientCriminalMaint();
    ~frmClientCriminalMaint() override;

    bool IsValid() override;

    ui::DataCombo* DataCombo1 = nullptr; // charge
    QLabel* Label1[4] = {};              // Created By, Date Created, Updated By, Last Updated

private:
    void buildControls();
    void LoadRecord() override;
    bool OpenRecord() override;
    void writeUnbound(db::Recordset& rs) override;

    ui::DataSource adoOffenses{QStringLiteral("adoOffenses")};
};

} // namespace clients
