#pragma once
// The office location window ("Office Location Detail"): an office's name,
// address, phone and notes. Leaving the postal code with the city empty
// looks the city and state up and moves on to the phone number.
#include "core/TableDetailWindow.h"

namespace reference {

class frmOfficeLocationMaint : public core::TableDetailWindow {
    Q_OBJECT
public:
    frmOfficeLocationMaint();

    QLineEdit* Text3 = nullptr; // Database ID
    QLineEdit* Text1 = nullptr; // Office Name
    ui::DataCombo* DataCombo1 = nullptr; // Country
    QLineEdit* Text4 = nullptr; // Address Line 1
    QLineEdit* Text5 = nullptr; // Address Line 2
    QLineEdit* Text10 = nullptr; // Postal code
    QLineEdit* Text12 = nullptr; // City
    QLineEdit* Text11 = nullptr; // State
    QLineEdit* Text6 = nullptr; // Phone Number
    QPlainTextEdit* Text2 = nullptr; // Notes
    QLabel* Label4[4] = {}; // Created By, Date Created, Updated By, Last Updated
};

} // namespace reference
