#pragma once
// The client skill entry dialog: one skill of one client with notes, edited
// under the record lock in the window's transaction; a new entry's row is
// written when the dialog opens and Cancel removes it again. Opened without
// a client (from the skill window), it lets the person choose the client.
#include "core/EntryDialog.h"

namespace ui { class DataCombo; }

namespace clients {

class frmClientSkillMaint : public core::EntryDialog {
    Q_OBJECT
public:
    frmClientSkillMaint();
    ~frmClientSkillMaint() override;

    void DataCombo1_LostFocus();
    // False when the client already has the chosen skill in another entry
    // ("That skill has already been selected for this client.").
    bool CheckDuplicateSkill();
    bool IsSkillEntryValid();

    ui::DataCombo* dcClient = nullptr;   // the client, shown when none was given
    ui::DataCombo* DataCombo1 = nullptr; // the skill
    QLabel* Label1[4] = {};              // Created By, Date Created, Updated By, Last Updated

private:
    void buildControls();
    void LoadRecord() override;
    bool OpenRecord() override;
    bool IsValid() override { return IsSkillEntryValid(); }
    // The entry's client: the one given, else the one chosen (0 when none).
    int entryClient() const;

    QLabel* clientPrompt_ = nullptr;

    ui::DataSource adoSkills{QStringLiteral("adoSkills")};
    ui::DataSource adoClients{QStringLiteral("adoClients")};
};

} // namespace clients
