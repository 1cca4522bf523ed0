#pragma once
// The criminal history entry dialog: one past offence of a client (court
// charge, date, notes), edited under the record lock in the window's
// transaction; a new entry's row is written when the dialog opens and Cancel
// removes it again.
#include "core/DetailWindowSession.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/FieldBindings.h"
#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace ui { class DataCombo; }

namespace clients {

class NotesBox;

class frmClientCriminalMaint : public ui::Form {
    Q_OBJECT
    // set by name by the opener, read at the first activation
    Q_PROPERTY(bool AddMode READ AddMode WRITE setAddMode)
    Q_PROPERTY(int ClientID READ ClientID WRITE setClientID)
    Q_PROPERTY(int DataID READ DataID WRITE setDataID)
public:
    frmClientCriminalMaint();
    ~frmClientCriminalMaint() override;

    bool AddMode() const { return addMode_; }
    void setAddMode(bool v) { addMode_ = v; }
    int ClientID() const { return clientId_; }
    void setClientID(int v) { clientId_ = v; }
    int DataID() const { return dataId_; }
    void setDataID(int v) { dataId_ = v; }

    // The first activation loads the entry; later ones change nothing.
    void Form_Activate();
    void OkButton_Click();
    void CancelButton_Click();
    void Text7_LostFocus();
    bool IsValid();

    bool editable() const { return edit_.editable(); }

    QLineEdit* Text3 = nullptr;   // ID
    ui::DataCombo* DataCombo1 = nullptr; // charge
    QLineEdit* Text7 = nullptr;   // date
    QPlainTextEdit* Text2 = nullptr; // notes
    QLabel* Label1[4] = {};       // Created By, Date Created, Updated By, Last Updated
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

protected:
    void onActivate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void LoadRecord();
    bool OpenRecord();
    void MakeReadOnly();
    bool CheckDateField(bool required);

    bool addMode_ = false;
    int clientId_ = 0;
    int dataId_ = 0;
    bool RecordLoaded = false;
    bool CancelPressed = false;

    ui::DataSource adoData1{QStringLiteral("adoData1")};
    ui::DataSource adoOffenses{QStringLiteral("adoOffenses")};
    core::DetailWindowSession edit_{QStringLiteral("Client Criminal History"), adoData1};
    ui::FieldBindings fields_{adoData1};
    NotesBox* notes_ = nullptr;
};

} // namespace clients
