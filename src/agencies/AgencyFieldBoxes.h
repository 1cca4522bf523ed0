#pragma once
// The agency window's boxes that its field rules and tabs work on (the
// window's own).
#include "platform/ui/DataSource.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace ui {
class DataCombo;
}

namespace agencies {

struct AgencyFieldBoxes {
    QLineEdit* Text8 = nullptr; // name
    QLineEdit* Text9 = nullptr; // sort name
    QLineEdit* Text14 = nullptr; // address line 1
    QLineEdit* Text13 = nullptr; // address line 2
    QLineEdit* Text12 = nullptr; // city
    QLineEdit* Text11 = nullptr; // state
    QLineEdit* Text10 = nullptr; // postal code
    ui::DataCombo* DataCombo1 = nullptr; // country
    ui::DataCombo* dcCounty = nullptr;
    QLineEdit* Text21 = nullptr; // alternate state
    ui::DataCombo* dcAltCounty1 = nullptr;
    QPushButton* cmdClearAltCounty1 = nullptr;
    QLineEdit* Text5 = nullptr; // extension
    QLineEdit* Text4 = nullptr; // contact
    QLineEdit* Text6 = nullptr; // e-mail
    QLineEdit* Text18 = nullptr; // last visit
    QCheckBox* Check1 = nullptr; // inactive
    QLineEdit* txtDateInactivated = nullptr;

    ui::DataSource adoCounties{QStringLiteral("adoCounties")};
    ui::DataSource adoAltCounties{QStringLiteral("adoAltCounties")};
};

} // namespace agencies
