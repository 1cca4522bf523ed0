#pragma once
// The client skill entry dialog: one skill of one client with notes, edited
// under the record lock in the window's transaction; a new entry's row is
// written when the dialog opens and Cancel removes it again. Opened without
// a client (from the skill window), it lets the person choose the client.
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

class frmClientSkillMaint : public ui::Form {
    Q_OBJECT
    // set by name by the opener, read at the first activation
    Q_PROPERTY(bool AddMode READ AddMode WRITE setAddMode)
    Q_PROPERTY(int ClientID READ ClientID WRITE setClientID)
    Q_PROPERTY(int DataID READ DataID WRITE setDataID)
    Q_PROPERTY(int SkillID READ SkillID WRITE setSkillID)
public:
    frmClientSkillMaint();
    ~frmClientSkillMaint() override;

    bool AddMode() const { return addMode_; }
    void setAddMode(bool v) { addMode_ = v; }
    int ClientID() const { return clientId_; }
    void setClientID(int v) { clientId_ = v; }
    int DataID() const { return dataId_; }
    void setDataID(int v) { dataId_ = v; }
    int SkillID() const { return skillId_; }
    void setSkillID(int v) { skillId_ = v; }

    // The first activation loads the entry; later ones change nothing.
    void Form_Activate();
    void OkButton_Click();
    void CancelButton_Click();
    void DataCombo1_LostFocus();
    // False when the client already has the chosen skill in another entry
    // ("That skill has already been selected for this client.").
    bool CheckDuplicateSkill();
    bool IsSkillEntryValid();

    bool editable() const { return edit_.editable(); }

    QLineEdit* Text3 = nullptr;          // ID
    ui::DataCombo* dcClient = nullptr;   // the client, shown when none was given
    ui::DataCombo* DataCombo1 = nullptr; // the skill
    QPlainTextEdit* Text2 = nullptr;     // notes
    QLabel* Label1[4] = {};              // Created By, Date Created, Updated By, Last Updated
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

protected:
    void onActivate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void LoadSkillEntry();
    bool LoadSkillRecord();
    // The entry's client: the one given, else the one chosen (0 when none).
    int entryClient() const;

    bool addMode_ = false;
    int clientId_ = 0;
    int dataId_ = 0;
    int skillId_ = 0;
    bool SkillEntryInitialized = false;
    bool CancelPressed = false;
    QLabel* clientPrompt_ = nullptr;

    ui::DataSource adoData1{QStringLiteral("adoData1")};
    ui::DataSource adoSkills{QStringLiteral("adoSkills")};
    ui::DataSource adoClients{QStringLiteral("adoClients")};
    core::DetailWindowSession edit_{QStringLiteral("Clients/Skills Cross Reference"), adoData1};
    ui::FieldBindings fields_{adoData1};
};

} // namespace clients
