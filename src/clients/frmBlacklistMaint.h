#pragma once
// The disqualification entry dialog: one client barred from one agency,
// edited under the record lock in the window's transaction. Every entry it
// makes is manual; an automatic one can be turned into a manual one. The
// side the dialog was opened from is preset; a new entry needs the other.
#include "core/DetailWindowSession.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/FieldBindings.h"
#include "platform/ui/Form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace ui { class DataCombo; }

namespace clients {

class frmBlacklistMaint : public ui::Form {
    Q_OBJECT
    // set by name by the opener, read at the first activation
    Q_PROPERTY(bool AddMode READ AddMode WRITE setAddMode)
    Q_PROPERTY(int AgencyID READ AgencyID WRITE setAgencyID)
    Q_PROPERTY(int ClientID READ ClientID WRITE setClientID)
    Q_PROPERTY(int DataID READ DataID WRITE setDataID)
public:
    frmBlacklistMaint();
    ~frmBlacklistMaint() override;

    bool AddMode() const { return addMode_; }
    void setAddMode(bool v) { addMode_ = v; }
    int AgencyID() const { return agencyId_; }
    void setAgencyID(int v) { agencyId_ = v; }
    int ClientID() const { return clientId_; }
    void setClientID(int v) { clientId_ = v; }
    int DataID() const { return dataId_; }
    void setDataID(int v) { dataId_ = v; }

    // The first activation loads the entry; later ones change nothing.
    void Form_Activate();
    void OkButton_Click();
    void CancelButton_Click();
    // The client and the agency must be chosen (an entry of agency or client
    // 0 would show in no grid).
    bool IsValid();

    bool editable() const { return edit_.editable(); }

    QLineEdit* Text3 = nullptr;        // ID
    ui::DataCombo* dcClient = nullptr;
    ui::DataCombo* dcAgency = nullptr;
    QCheckBox* chkManual = nullptr;
    QPlainTextEdit* Text2 = nullptr;   // notes
    QLabel* Label4[4] = {};            // Created_By, Date_Created, Updated_By, Last_Updated
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

protected:
    void onActivate() override;

private:
    void buildControls();
    void LoadRecord();
    bool OpenRecord();
    void MakeReadOnly();

    bool addMode_ = false;
    int agencyId_ = 0;
    int clientId_ = 0;
    int dataId_ = 0;
    bool RecordLoaded = false;
    QLabel* agencyPrompt_ = nullptr;

    ui::DataSource adoData1{QStringLiteral("adoData1")};
    ui::DataSource adoClient{QStringLiteral("adoClient")};
    ui::DataSource adoAgency{QStringLiteral("adoAgency")};
    core::DetailWindowSession edit_{QStringLiteral("Blacklist"), adoData1};
    ui::FieldBindings fields_{adoData1};
};

} // namespace clients
