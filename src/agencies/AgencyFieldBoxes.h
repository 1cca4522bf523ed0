#pragma once
// The agency window's controls (the window's own): the boxes that its field
// rules and tabs work on, and the rest of the upper part.
#include "core/WindowParts.h"
#include "platform/ui/DataSource.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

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

// Every control of the agency window above the tabs' pages.
struct AgencyControls : AgencyFieldBoxes, core::OkCancelButtons {
    QLineEdit* Text3 = nullptr; // Database ID
    QLabel* lblCountry = nullptr;
    QLineEdit* Text19 = nullptr; // main phone
    QLineEdit* Text20 = nullptr; // fax
    QLineEdit* txtAltContactName = nullptr;
    QLineEdit* Text15 = nullptr; // alternate phone
    QLineEdit* Text16 = nullptr; // alternate extension
    QLineEdit* Text17 = nullptr; // FEIN
    QComboBox* cboDestination = nullptr;
    QLabel* lblWhen = nullptr;
    QLabel* imgMap = nullptr;
    QPushButton* cmdMap[2] = {};
    QPushButton* cmdListing = nullptr;
    QLabel* lblQueueStatus = nullptr;
    QLabel* Label3 = nullptr; // date created
    QLabel* Label4 = nullptr; // created by
    QLabel* Label1 = nullptr; // last updated
    QLabel* Label2 = nullptr; // updated by
    QTabWidget* SSIndexTab1 = nullptr;
};

} // namespace agencies
