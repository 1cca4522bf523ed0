#pragma once
// The client window: one client's record with its tabs (address and phone
// history, availability, disqualifications, cases, criminal history, photo,
// notes, skills). A new client's row is written when the window opens; the
// record is then locked, claimed and edited in the window's transaction
// until OK or Cancel. Opened where someone else holds the record, it shows it
// read-only.
#include "clients/ChangeLogs.h"
#include "core/DetailWindowSession.h"
#include "core/OpenRequest.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/FieldBindings.h"
#include "platform/ui/Form.h"

#include <QSize>

#include <map>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace ui {
class DataCombo;
class DataGrid;
}

namespace clients {

class NotesBox;
struct DuplicateClient;

class frmClientMaint : public ui::Form {
    Q_OBJECT
    // set by name by the picture dialogs
    Q_PROPERTY(QString Photo READ Photo WRITE setPhoto)
    Q_PROPERTY(bool RemovePhoto READ RemovePhoto WRITE setRemovePhoto)
public:
    frmClientMaint();
    ~frmClientMaint() override;

    // What the window is opened on (read when it is activated): a new
    // client, with the names given by setFirstName..., or the client DataID.
    void setOpenRequest(const core::OpenRequest& request)
    {
        addMode_ = request.addMode;
        dataId_ = request.dataId;
    }
    bool AddMode() const { return addMode_; }
    int DataID() const { return dataId_; }
    QString FirstName() const { return firstName_; }
    void setFirstName(const QString& v) { firstName_ = v; }
    QString LastName() const { return lastName_; }
    void setLastName(const QString& v) { lastName_ = v; }
    QString MiddleName() const { return middleName_; }
    void setMiddleName(const QString& v) { middleName_ = v; }
    QString Photo() const { return photo_; }
    void setPhoto(const QString& v) { photo_ = v; }
    bool RemovePhoto() const { return removePhoto_; }
    void setRemovePhoto(bool v) { removePhoto_ = v; }

    // --- opening, loading and locking (frmClientMaintLoad.cpp)
    void Form_Activate();
    void ResetClientWindow();
    void LoadRecord();
    // The window edits its record (locked, claimed, in its transaction).
    bool editable() const { return edit_.editable() && edit_.recordset(); }
    bool recordFound() const { return RecordFound; }

    // --- saving, OK, Cancel, validation (frmClientMaintSave.cpp)
    // Writes the client and ends the edit; false when the row could not be
    // written (the window then stays as it is, nothing committed).
    bool SaveRecord();
    void AddCase();
    void OkButton_Click();
    void CancelButton_Click();
    bool IsValid();
    bool IsSSNValid();
    bool IsBirthdateValid();

    // --- sub-record tabs (frmClientMaintTabs.cpp)
    void RefreshCurrentTab();
    void RefreshDisqualifications();
    void RefreshCases();
    void RefreshCriminalHistory();
    void RefreshSkills();
    void OpenCaseEntry();
    void OpenHistoryEntry();
    void AddHistoryEntry();
    void OpenSkillEntry();
    void AddSkillEntry();
    void NewDisqualificationEntry();
    void OpenDisqualificationEntry();
    void RemoveDisqualification();
    void RemoveHistoryEntry();
    void RemoveSkillEntry();
    void RemoveCase();
    void PrintCase();
    void RebuildDisqualifications();

    // --- change logs (frmClientMaintChanges.cpp)
    void cmdChangeAddress_Click();
    void cmdChangePhones_Click();

    // --- photo, waiting list, transfer (frmClientMaintButtons.cpp)
    void cmdPhoto_Click();
    void cmdPhotoImport_Click();
    void imgClient_DblClick();
    void cmdWaiting_Click();
    void cmdRemote_Click();

    // --- lookups, counties, focus (frmClientMaintLookups.cpp)
    void LoadCountyList();
    void LoadAltCountyList(int area);
    void RestoreFocus();
    void DataCombo2_GotFocus();
    void Text10_LostFocus();

    // --- duplicate checks and entry rules (frmClientMaintDuplicates.cpp, frmClientMaintRules.cpp)
    void CheckDuplicateBirthdate();
    void CheckDuplicateSSN();
    void Text16_LostFocus();
    void txtSSN_LostFocus();
    void Text4_LostFocus();

    int LastFocusTabIndex = 0;

    // controls, by the system's names
    ui::DataCombo* DataCombo1 = nullptr; // client type
    QLineEdit* txtSSN = nullptr;
    QLabel* lblSSN = nullptr;
    QCheckBox* chkNoSSN = nullptr;
    QCheckBox* chkUnknownSSN = nullptr;
    QLineEdit* Text1 = nullptr;  // first name
    QLineEdit* Text9 = nullptr;  // middle name
    QLineEdit* Text2 = nullptr;  // last name
    QLineEdit* Text20 = nullptr; // nickname
    QPushButton* cmdChangeAddress = nullptr;
    QLabel* lblCountry = nullptr;
    ui::DataCombo* DataCombo2 = nullptr; // country
    QLineEdit* Text14 = nullptr; // address line 1
    QLineEdit* Text13 = nullptr; // address line 2
    QLineEdit* Text10 = nullptr; // postal code
    QLineEdit* Text12 = nullptr; // city
    QLineEdit* Text11 = nullptr; // state
    QLineEdit* Text15 = nullptr; // gender
    QLineEdit* Text16 = nullptr; // birthdate
    QLineEdit* Text4 = nullptr;  // education level
    QLabel* lblEthnicity = nullptr;
    ui::DataCombo* dcmbEthnicity = nullptr;
    QLineEdit* Text5 = nullptr;  // public limitations
    QLineEdit* Text7 = nullptr;  // private limitations
    QPushButton* cmdChangePhones = nullptr;
    QLineEdit* Text17 = nullptr; // employer
    QLineEdit* Text6 = nullptr;  // employer phone
    QLineEdit* Text18 = nullptr; // employer phone extension
    QLineEdit* txtHomePhone = nullptr;
    QCheckBox* chkUnlisted = nullptr;
    QLineEdit* txtOtherPhone = nullptr;
    QLineEdit* Text19 = nullptr; // other phone description
    QCheckBox* chkArchived = nullptr;
    QCheckBox* chkDeceased = nullptr;
    QPlainTextEdit* txtClientAlert = nullptr;
    QLineEdit* Text3 = nullptr;  // Database ID
    QLabel* Label1[4] = {};      // Date Created, Created By, Last Updated, Updated By
    QLabel* lblDWIWarning = nullptr;
    QTabWidget* SSIndexTab1 = nullptr;
    QPlainTextEdit* txtAddressAudit = nullptr;
    QPlainTextEdit* txtPhoneAudit = nullptr;
    ui::DataCombo* dcCounty = nullptr;
    QLineEdit* txtAltState[3] = {};
    ui::DataCombo* dcAltCounty[3] = {};
    QCheckBox* chkNoCar = nullptr;
    ui::DataGrid* dgBlacklist = nullptr;
    QPushButton* cmdBlacklist[4] = {};
    QCheckBox* chkManual = nullptr;
    ui::DataGrid* grdCases = nullptr;
    QPushButton* cmdCases[4] = {};
    QLabel* lblLastRecordCheck = nullptr;
    ui::DataGrid* grdHistory = nullptr;
    QPushButton* cmdHistory[4] = {};
    QLabel* imgClient = nullptr;
    QPushButton* cmdPhoto = nullptr; // cmdPhoto(0)
    QPushButton* cmdPhotoImport = nullptr;
    QPlainTextEdit* Text8 = nullptr; // notes
    ui::DataGrid* grdSkills = nullptr;
    QPushButton* cmdSkills[3] = {};
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* cmdWaiting = nullptr;
    QPushButton* cmdRemote = nullptr;

    // The pages of SSIndexTab1.
    enum Page { AddressPhoneHistory, Availability, Disqualifications, CasesPage, CriminalHistory, Photos, Notes, Skills };
    void showPage(Page page);
    void setPageVisible(Page page, bool visible);
    bool pageVisible(Page page) const;

    ui::DataSource adoClient{QStringLiteral("adoClient")};
    ui::DataSource adoTypes{QStringLiteral("adoTypes")};
    ui::DataSource adoEthnicities{QStringLiteral("adoEthnicities")};
    ui::DataSource adoCountries{QStringLiteral("adoCountries")};
    ui::DataSource adoCounties[4] = {ui::DataSource(QStringLiteral("adoCounties")), ui::DataSource(QStringLiteral("adoCounties1")),
                                     ui::DataSource(QStringLiteral("adoCounties2")), ui::DataSource(QStringLiteral("adoCounties3"))};
    ui::DataSource adoCases{QStringLiteral("adoCases")};
    ui::DataSource adoHistory{QStringLiteral("adoHistory")};
    ui::DataSource adoSkills{QStringLiteral("adoSkills")};
    ui::DataSource adoBlacklist{QStringLiteral("adoBlacklist")};

protected:
    void onActivate() override;
    void onUnload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // construction (frmClientMaint.cpp, frmClientMaintControls.cpp)
    void buildControls();
    QWidget* buildTopPart();
    QWidget* buildTabs();
    void setupDataControls();
    void BindFields();
    void installRules();

    // loading
    void OpenRecord();
    void SetReadOnly();
    void SetEditableAgain();
    void ShowSSNOptions();
    void DisableAddressFields();
    void EnableAddressFields();
    void DisablePhoneFields();
    void EnablePhoneFields();
    void ShowDwiWarning();
    void ShowPhoto();
    void enableHandOverButtons();
    void fillUnboundControls();

    // saving
    void writeUnboundColumns();
    void writeChangeLogs();
    void rebuildWhenEdited();
    void endForAnotherWindow();

    // combine offers of the duplicate checks
    // Shows the other client and offers the combine both ways; true when
    // the two were combined (the window then shows the surviving client).
    bool offerCombine(const QString& firstLine, const DuplicateClient& other, const QString& declined, QWidget* focusAfter);
    void combineWith(int otherId, bool intoOther, QWidget* focusAfter);

    // the focus bookkeeping
    void recordFocus(QWidget* control);
    std::map<int, QWidget*> tabIndexControls() const;

    Address currentAddress() const;
    PhoneContacts currentPhones() const;
    int clientIdFromBox() const;

    bool addMode_ = false;
    int dataId_ = 0;
    QString firstName_, lastName_, middleName_;
    QString photo_;
    bool removePhoto_ = false;

    const QString LockTableName = QStringLiteral("Clients");
    bool RecordLoaded = false;
    bool RecordFound = false;
    bool TransferRequested = false;
    bool OkPressed = false;
    bool CancelPressed = false;
    bool SkipNextReload = false;
    bool DisqualificationsEdited = false;
    QString AddressChangeReason;
    QString PhoneChangeReason;
    Address OldAddress;
    PhoneContacts OldPhoneContacts;
    // the logs as the record was read (entries go in front of these)
    QString loadedAddressLog_, loadedPhoneLog_;
    int savedCasesRow_ = 0, savedHistoryRow_ = 0, savedSkillsRow_ = 0, savedBlacklistRow_ = 0;
    QSize MinimumWindowSize;
    std::map<QWidget*, int> tabIndex_;
    std::map<Page, QWidget*> pages_;
    std::map<Page, QString> pageTitles_;

    core::DetailWindowSession edit_{QStringLiteral("Clients"), adoClient};
    ui::FieldBindings fields_{adoClient};
};

} // namespace clients
