#pragma once
// The case window's controls (the window's own), in the groups the parts
// that work on them take.
#include "cases/CaseTabControls.h"
#include "core/WindowParts.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace ui {
class DataCombo;
}

namespace cases {

// The boxes a case is typed into: the case fields above the tabs (with
// their two clear buttons) and the boxes of the Dates tab.
struct CaseBoxes {
    QLineEdit* Text8 = nullptr; // client ID, [People ID]
    QLineEdit* Text3 = nullptr; // case ID
    ui::DataCombo* DataCombo4 = nullptr; // case type
    ui::DataCombo* dcmbClasses = nullptr;
    QLineEdit* txtDocketNumber = nullptr;
    QLineEdit* txtFileNumber = nullptr;
    QLineEdit* Text12 = nullptr; // probation type
    QLineEdit* Text11 = nullptr; // records check code
    QLineEdit* txtRecordsCheck = nullptr;
    ui::DataCombo* DataCombo1 = nullptr; // court charge
    ui::DataCombo* DataCombo2 = nullptr; // referred by
    ui::DataCombo* DataCombo3 = nullptr; // completion code
    QPushButton* cmdClearCompletion = nullptr;
    QLineEdit* Text1 = nullptr; // availability
    QLineEdit* txtTotalFee = nullptr;
    QLineEdit* txtTotalRestitution = nullptr;
    QLineEdit* txtBalanceDue[2] = {}; // fee, restitution
    QLineEdit* Text9 = nullptr; // hours assigned
    QLineEdit* Text4 = nullptr; // jail time
    ui::DataCombo* dcmbOffices = nullptr;
    ui::DataCombo* DataCombo5 = nullptr; // sentencing type
    ui::DataCombo* DataCombo6 = nullptr; // probation officer
    QPushButton* cmdClearProbationOfficer = nullptr;
    QLineEdit* txtAlertMessage = nullptr;
    QCheckBox* chkCounsel = nullptr;
    // The Dates tab.
    QLineEdit* Text10 = nullptr; // date referred
    QLineEdit* Text13 = nullptr; // registration date
    QLineEdit* Text2 = nullptr; // assigned completion
    QLineEdit* Text14 = nullptr; // continuance date
    QLineEdit* txtDateCompleted = nullptr; // actual completion
    QLineEdit* Text7 = nullptr; // interviewer
    QLineEdit* Text6 = nullptr; // next scheduled visit
};

// Every control of the case window.
struct CaseControls : CaseBoxes, CaseTabControls, core::OkCancelButtons {
    QLabel* lblPrompts[25] = {}; // 2 File Number, 21 the notes hint, 24 Sentencing Type
    QLabel* lblName[3] = {}; // the client's name, address line, city line
    QLabel* imgClient = nullptr;
    QLabel* lblAccess[4] = {}; // Date Created, Created By, Last Updated, Updated By
    QLabel* lblHours = nullptr;
    QPushButton* cmdWaiting = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdTransfer = nullptr;
    // The Notes tab; its box null until the page is made (lazyPages).
    QTextEdit* rtxtNotes = nullptr;
    QPushButton* cmdResetFont = nullptr;
    QPushButton* cmdViewNotes = nullptr;
};

} // namespace cases
