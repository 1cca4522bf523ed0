#pragma once
// The jurisdiction window ("Detail for ..."): one court or referral source,
// its contact, type, address with the county list of the system database,
// and notes.
#include "core/TableDetailWindow.h"

class QCheckBox;

namespace reference {

class frmCourtMaint : public core::TableDetailWindow {
    Q_OBJECT
public:
    frmCourtMaint();

    QLineEdit* Text3 = nullptr;  // Database ID
    QLineEdit* Text1 = nullptr;  // Office Name
    QLineEdit* Text2 = nullptr;  // Sort Name
    QLineEdit* Text9 = nullptr;  // Contact's Title
    QLineEdit* Text8 = nullptr;  // Contact's Name
    QLineEdit* Text15 = nullptr; // Contact's Phone
    QLineEdit* Text16 = nullptr; // Contact's Fax
    ui::DataCombo* DataCombo1 = nullptr; // Type
    ui::DataCombo* DataCombo2 = nullptr; // Country
    QLineEdit* Text14 = nullptr; // Address Line 1
    QLineEdit* Text13 = nullptr; // Address Line 2
    QLineEdit* Text10 = nullptr; // Postal Code
    QLineEdit* Text12 = nullptr; // City
    QLineEdit* Text11 = nullptr; // State
    ui::DataCombo* dcCounty = nullptr;
    QCheckBox* chkActive = nullptr;
    QPlainTextEdit* Text4 = nullptr; // Notes
    QLabel* Label1[4] = {}; // Date Created, Created By, Last Updated, Updated By
};

} // namespace reference
