#pragma once
// Groups of the client window's controls (the window's own) as the helpers
// that work on them see them.
#include "platform/ui/DataSource.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace ui {
class DataCombo;
class DataGrid;
} // namespace ui

namespace clients {

// The address and phone groups with their Change buttons and logs.
struct ClientContactBoxes {
    QPushButton* cmdChangeAddress = nullptr;
    ui::DataCombo* DataCombo2 = nullptr; // country
    QLineEdit* Text14 = nullptr; // address line 1
    QLineEdit* Text13 = nullptr; // address line 2
    QLineEdit* Text10 = nullptr; // postal code
    QLineEdit* Text12 = nullptr; // city
    QLineEdit* Text11 = nullptr; // state
    QPushButton* cmdChangePhones = nullptr;
    QLineEdit* Text17 = nullptr; // employer
    QLineEdit* Text6 = nullptr; // employer phone
    QLineEdit* Text18 = nullptr; // employer phone extension
    QLineEdit* txtHomePhone = nullptr;
    QCheckBox* chkUnlisted = nullptr;
    QLineEdit* txtOtherPhone = nullptr;
    QLineEdit* Text19 = nullptr; // other phone description
    QPlainTextEdit* txtAddressAudit = nullptr;
    QPlainTextEdit* txtPhoneAudit = nullptr;
};

// The tabs, and the grids and buttons of the four sub-record pages.
struct ClientTabControls {
    // The pages of SSIndexTab1, in their order.
    enum Page { AddressPhoneHistory, Availability, Disqualifications, CasesPage, CriminalHistory, Photos, Notes, Skills };

    QTabWidget* SSIndexTab1 = nullptr;
    ui::DataGrid* dgBlacklist = nullptr;
    QPushButton* cmdBlacklist[4] = {};
    QCheckBox* chkManual = nullptr;
    ui::DataGrid* grdCases = nullptr;
    QPushButton* cmdCases[4] = {};
    ui::DataGrid* grdHistory = nullptr;
    QPushButton* cmdHistory[4] = {};
    ui::DataGrid* grdSkills = nullptr;
    QPushButton* cmdSkills[3] = {};

    ui::DataSource adoCases{QStringLiteral("adoCases")};
    ui::DataSource adoHistory{QStringLiteral("adoHistory")};
    ui::DataSource adoSkills{QStringLiteral("adoSkills")};
    ui::DataSource adoBlacklist{QStringLiteral("adoBlacklist")};
};

} // namespace clients
