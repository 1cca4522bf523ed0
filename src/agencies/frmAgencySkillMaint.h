#pragma once
// An agency's skill entry: one skill of one agency with notes, edited under
// the record lock in the window's transaction; a new entry's row is written
// when the window opens and Cancel removes it again. Opened from an agency
// the agency is fixed, from a skill the skill; OK wants both.
#include "core/EntryDialog.h"

namespace ui {
class DataCombo;
}

namespace agencies {

class frmAgencySkillMaint : public core::EntryDialog {
    Q_OBJECT
public:
    frmAgencySkillMaint();
    ~frmAgencySkillMaint() override;

    ui::DataCombo* DataCombo2 = nullptr; // the agency
    ui::DataCombo* DataCombo1 = nullptr; // the skill
    QLabel* Label1[4] = {}; // Date Created, Created By, Last Updated, Updated By

protected:
    void LoadRecord() override;
    bool OpenRecord() override;
    bool IsValid() override;

private:
    ui::DataSource adoAgencies{QStringLiteral("adoAgencies")};
    ui::DataSource adoSkills{QStringLiteral("adoSkills")};
};

} // namespace agencies
