#pragma once
// The options window ("Options"): the settings record ([Parameters] row 1)
// under its record lock and claim, and this workstation's data locations,
// under one OK and Cancel. Every way out releases the lock; every way but
// OK leaves the row as it was. The close box acts as Cancel.
#include "core/DetailWindowBase.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;

namespace ui {
class DataCombo;
}

namespace administration {

class DataLocationBoxes;
class OptionsRules;

class frmOptions : public core::DetailWindowBase {
    Q_OBJECT
public:
    frmOptions();
    ~frmOptions() override;

    QCheckBox* Check1; // "Use Social Security Number?"
    QCheckBox* Check2; // "Use File Number?"
    QCheckBox* Check6; // "Auto-Assign File Number?"
    QLineEdit* Text4;  // "Last Used File Number"
    QCheckBox* Check3; // "Auto Assign Receipt Numbers?"
    QComboBox* Combo1; // "Payment Receipts per Page"
    QCheckBox* Check4; // "Ability to Capture Photos"
    QCheckBox* Check5; // "Waiting List Active"
    QCheckBox* Check7; // "Track Processing Stats?"
    QLineEdit* Text5;  // "Days of Stats History to Keep"
    QCheckBox* Check8; // "Track Client Ethnicity"
    QLineEdit* Text1;  // "Work Schedule Rpt Name"
    QLineEdit* Text2;  // "Officer Title"
    QLineEdit* Text3;  // "Officer Name"
    ui::DataCombo* DataCombo1; // "Failure Notice Type"
    QLineEdit* Text7;  // agency name
    QLineEdit* Text8;  // plural
    QLineEdit* Text9;  // menu name
    QLineEdit* Text10; // plural menu name
    QCheckBox* chkDataInitialized;
    QComboBox* Combo2; // "Work Schedule Minute Increments Allowed (0 for hours only)"
    QGroupBox* frameRebuild;
    QLineEdit* Text6;  // "When"
    QPushButton* cmdClearRebuild;
    QPushButton* cmdAgencyQueue;
    QPushButton* cmdSQLSetup;
    QPushButton* OkButton;
    QPushButton* CancelButton;
    DataLocationBoxes* locations;
    OptionsRules* rules;

    // A menu-name box's ampersand rules; false (told, focus back) when broken.
    bool ValidateMenuName(QLineEdit* box);

protected:
    void LoadRecord() override;
    bool OpenRecord() override;
    bool IsValid() override;
    bool SaveRecord() override;
    void writeUnbound(db::Recordset& rs) override;
    bool queryUnload(ui::CloseReason reason) override;

private:
    void buildControls();
    QWidget* buildLayout();
    void showUnbound(const db::Recordset& rs);

    ui::DataSource adoNoticeTypes_{QStringLiteral("adoNoticeTypes")};
    bool waitingListLoaded_ = false; // Use_Waiting_List as the window loaded it
};

} // namespace administration
