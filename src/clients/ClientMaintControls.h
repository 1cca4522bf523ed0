#pragma once
// Groups of the client window's controls (the window's own) as the helpers
// that work on them see them.
#include "core/WindowParts.h"
#include "platform/ui/DataSource.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace core {
class LazyPage;
}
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
    // The pages whose grid (or boxes) is made when the page is first shown
    // or the grid first needed (null: made with the window); their grids,
    // buttons and boxes are null until then.
    core::LazyPage* lazyPages[8] = {};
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

// Every control of the client window.
struct ClientMaintControls : ClientContactBoxes, ClientTabControls, core::OkCancelButtons {
    ui::DataCombo* DataCombo1 = nullptr; // client type
    QLineEdit* txtSSN = nullptr;
    QLabel* lblSSN = nullptr;
    QCheckBox* chkNoSSN = nullptr;
    QCheckBox* chkUnknownSSN = nullptr;
    QLineEdit* Text1 = nullptr; // first name
    QLineEdit* Text9 = nullptr; // middle name
    QLineEdit* Text2 = nullptr; // last name
    QLineEdit* Text20 = nullptr; // nickname
    QLabel* lblCountry = nullptr;
    QLineEdit* Text15 = nullptr; // gender
    QLineEdit* Text16 = nullptr; // birthdate
    QLineEdit* Text4 = nullptr; // education level
    QLabel* lblEthnicity = nullptr;
    ui::DataCombo* dcmbEthnicity = nullptr;
    QLineEdit* Text5 = nullptr; // public limitations
    QLineEdit* Text7 = nullptr; // private limitations
    QCheckBox* chkArchived = nullptr;
    QCheckBox* chkDeceased = nullptr;
    QPlainTextEdit* txtClientAlert = nullptr;
    QLineEdit* Text3 = nullptr; // Database ID
    QLabel* Label1[4] = {}; // Date Created, Created By, Last Updated, Updated By
    QLabel* lblDWIWarning = nullptr;
    ui::DataCombo* dcCounty = nullptr;
    QLineEdit* txtAltState[3] = {};
    ui::DataCombo* dcAltCounty[3] = {};
    QCheckBox* chkNoCar = nullptr;
    QLabel* lblLastRecordCheck = nullptr;
    QLabel* imgClient = nullptr; // the photo page's three: null until their page is made (lazyPages)
    QPushButton* cmdPhoto = nullptr; // cmdPhoto(0)
    QPushButton* cmdPhotoImport = nullptr;
    QPlainTextEdit* Text8 = nullptr; // notes; null until its page is made (lazyPages)
    QPushButton* cmdWaiting = nullptr;
    QPushButton* cmdRemote = nullptr;
};

} // namespace clients
