// The client window: activation, creating a new client's row, the record
// lock, the claim, the read-only view and filling the window.
#include "clients/frmClientMaint.h"

#include "clients/ClientFacts.h"
#include "clients/ClientHooks.h"
#include "core/Connections.h"
#include "core/DataControls.h"
#include "core/FileTools.h"
#include "core/GeneralDate.h"
#include "core/Geography.h"
#include "core/Pictures.h"
#include "core/Session.h"
#include "core/SettingsReaders.h"
#include "core/TextBoxTools.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/ValueText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>

namespace clients {

namespace {

// Fills the client window from one row of the Clients table and decides which controls may be
// used. Activation loads the record the first time, or again after ResetClientWindow, and then
// refreshes the photo, the current tab and the focus. A load first undoes an earlier read-only
// state, creates the row when adding, opens it through edit_ and then fills the boxes. The answer
// of edit_.open sets RecordFound and may turn the window read-only, so the steps that ask
// editable() or read the recordset have to come after it.
bool settingOn(bool (*read)())
{
    try {
        // A setting that cannot be read counts as off, so a database error in GetUseSSN hides the
        // SSN box instead of stopping the load. Other exceptions go through.
        return read();
    } catch (const db::DbError&) {
        return false;
    }
}

} // namespace

void frmClientMaint::onActivate() { Form_Activate(); }

// Runs at each activation but loads only while RecordLoaded is false. Later activations just bring
// the photo, the hand-over buttons, the current tab and the focus up to date.
void frmClientMaint::Form_Activate()
{
    // Works once: the flag is cleared as it is used, so the activation after this one refreshes
    // again.
    if (SkipNextReload) {
        SkipNextReload = false;
        return;
    }
    if (!RecordLoaded)
        LoadRecord();
    // LoadRecord may have unloaded the window because no row was created or found, and the steps
    // below need an open record.
    if (!isLoaded() || isMinimized() || !RecordFound)
        return;
    ShowPhoto();
    if (editable())
        (*edit_.recordset())[u"Photograph"] = db::Value();
    enableHandOverButtons();
    RefreshCurrentTab();
    RestoreFocus();
}

// Makes the next activation load afresh by clearing RecordLoaded. The three name fields feed a new
// row in LoadRecord, so a caller has to set them after this call or they are lost. addMode_ and
// dataId_ stay as they are.
void frmClientMaint::ResetClientWindow()
{
    RecordLoaded = false;
    RecordFound = false;
    TransferRequested = false;
    OkPressed = false;
    CancelPressed = false;
    DisqualificationsEdited = false;
    LastFocusTabIndex = 0;
    firstName_.clear();
    lastName_.clear();
    middleName_.clear();
    AddressChangeReason.clear();
    PhoneChangeReason.clear();
}

void frmClientMaint::LoadRecord()
{
    // Set before the work starts, so an activation that arrives during the load does not begin a
    // second one. It stays set when the load fails.
    RecordLoaded = true;
    // each load starts from an editable window: a window that was read-only
    // and now gets the lock edits the record (and releases the lock again)
    SetEditableAgain();
    // SetEditableAgain has just shown both change buttons, so hiding them must follow it. A new
    // client has no address or phones to change yet.
    if (addMode_) {
        cmdChangeAddress->hide();
        cmdChangePhones->hide();
        int countryId = 1;
        try {
            countryId = core::GetDefaultCountryID(core::session().SystemDataFolder);
        } catch (const db::DbError&) {
        }
        // The callback fills the new row's fields; names that were not given are left unset. The
        // client starts with Unknown_SSN true and No_SSN false. The result is the new ID, or 0
        // when there is no row.
        const int id = edit_.createRow([this, countryId](db::Recordset& rs) {
            if (!firstName_.isEmpty())
                rs[u"First Name"] = firstName_;
            if (!lastName_.isEmpty())
                rs[u"Last Name"] = lastName_;
            if (!middleName_.isEmpty())
                rs[u"Middle_Name"] = middleName_;
            rs[u"Country ID"] = db::Value(countryId);
            rs[u"Unlisted Phone"] = db::Value(false);
            rs[u"Ethnicity_ID"] = db::Value(1);
            rs[u"No_SSN"] = db::Value(false);
            rs[u"Unknown_SSN"] = db::Value(true);
            rs[u"Photograph"] = db::Value();
            rs[u"Archived"] = db::Value(false);
            rs[u"Deceased"] = db::Value(false);
        });
        if (!id) {
            // the first write was given up: there is no client to show
            RecordFound = false;
            unload();
            return;
        }
        // OpenRecord selects by dataId_, so the new ID must be in place before it runs.
        dataId_ = id;
        imgClient->clear();
    }
    OpenRecord();
    if (!RecordFound) {
        unload();
        return;
    }
    if (!addMode_) {
        // The country is not counted as an address: a new row gets one by default, so a client
        // with nothing but a country still has the address boxes open for typing. Once one of the
        // five boxes is filled, they are locked and cmdChangeAddress shows.
        const bool noAddress = Text14->text().isEmpty() && Text13->text().isEmpty() && Text12->text().isEmpty()
                               && Text11->text().isEmpty() && Text10->text().isEmpty();
        cmdChangeAddress->setVisible(!noAddress);
        // a read-only window keeps every box disabled
        if (editable() && noAddress)
            EnableAddressFields();
        else
            DisableAddressFields();
        // One filled box is enough to end noPhones. With just a home phone, the change button
        // shows and DisablePhoneFields locks txtHomePhone and chkUnlisted, while the five empty
        // boxes stay open.
        bool noPhones = true;
        for (QLineEdit* box : {txtHomePhone, txtOtherPhone, Text19, Text17, Text6, Text18})
            noPhones = noPhones && box->text().isEmpty();
        cmdChangePhones->setVisible(!noPhones);
        if (editable() && noPhones)
            EnablePhoneFields();
        else if (editable())
            DisablePhoneFields();
    }
    if (!editable()) {
        cmdChangeAddress->setEnabled(false);
        cmdChangePhones->setEnabled(false);
    }
    fillUnboundControls();

    const db::Recordset& rs = *edit_.recordset();
    setWindowTitle(addMode_ ? QStringLiteral("Detail for New Client")
                            : QStringLiteral("Client Detail for ") + rs.value(u"First Name").toString() + u' '
                                  + rs.value(u"Last Name").toString());
    const bool useSsn = settingOn(core::GetUseSSN);
    txtSSN->setVisible(useSsn);
    lblSSN->setVisible(useSsn);
    // fillUnboundControls ran ShowSSNOptions while txtSSN could still be visible, so the two check
    // boxes may be showing and are hidden here as well.
    if (!useSsn) {
        chkNoSSN->hide();
        chkUnknownSSN->hide();
    }
    grdCases->setColumnHidden(2, !settingOn(core::GetUseFileNumber));
    ShowDwiWarning();
    enableHandOverButtons();
    if (editable())
        (*edit_.recordset())[u"Photograph"] = db::Value();
    Text3->setText(rs.value(u"ID").toString());
    const char16_t* stamps[] = {u"Date Created", u"Created By", u"Last Updated", u"Updated By"};
    // Even positions are dates, odd ones are text: i = 2 formats Last Updated as DateTime, i = 3
    // formats Updated By as Text.
    for (int i = 0; i < 4; ++i)
        Label1[i]->setText(ui::valueText(rs.value(stamps[i]), i % 2 ? db::ColumnType::Text : db::ColumnType::DateTime));
}

// Reports through RecordFound instead of a return value; LoadRecord unloads the window when it is
// false. A read-only record still counts as found.
void frmClientMaint::OpenRecord()
{
    ui::WaitCursor hourglass;
    RefreshCurrentTab();
    core::RefreshDataControl(adoTypes, QStringLiteral("SELECT Code, Description FROM [Client Types] ORDER BY [Description]"));
    core::RefreshDataControl(adoEthnicities, QStringLiteral("SELECT [ID], Description FROM Ethnicities ORDER BY Description"));
    if (!core::session().SystemConnectionString.isEmpty())
        core::RefreshDataControl(adoCountries, QStringLiteral("SELECT ID, [Independent Sovereignty], Name FROM Countries "
                                                              "WHERE [Independent Sovereignty] = True ORDER BY Name"));
    switch (edit_.open(dataId_, QStringLiteral("SELECT * FROM Clients WHERE [ID] = ?"), QStringLiteral("Last Name"))) {
    case core::DetailWindowSession::Access::Editable:
        RecordFound = true;
        break;
    case core::DetailWindowSession::Access::ReadOnly:
        RecordFound = true;
        // RestoreFocus takes a hidden OkButton as its sign that the window is read-only.
        OkButton->hide();
        SetReadOnly();
        break;
    default:
        RecordFound = false;
        break;
    }
}

// The order matters: the country is set before the county lists load, because both loaders read
// DataCombo2, and each county is set after its own list.
void frmClientMaint::fillUnboundControls()
{
    const db::Recordset& rs = *edit_.recordset();
    ShowSSNOptions();
    const db::Value birth = rs.value(u"Birthdate");
    Text16->setText(birth.isNull() ? QString() : core::ShortDateText(birth.toDate()));
    const db::Value education = rs.value(u"Education Level");
    Text4->setText(education.isNull() ? QString() : QString::number(education.toLong()));
    const db::Value check = rs.value(u"Last_Records_Check_Date");
    lblLastRecordCheck->setText(check.isNull() ? QString()
                                               : QStringLiteral("Last records check done on ") + core::ShortDateText(check.toDate()));
    DataCombo2->setBoundText(rs.value(u"Country ID"));
    LoadCountyList();
    dcCounty->setBoundText(rs.value(u"County").isNullOrEmpty() ? db::Value(QString()) : rs.value(u"County"));
    for (int i = 0; i < 3; ++i) {
        LoadAltCountyList(i + 1);
        const db::Value county = rs.value(QStringLiteral("Alt_County_%1").arg(i + 1));
        dcAltCounty[i]->setBoundText(county.isNullOrEmpty() ? db::Value(QString()) : county);
    }
    if (settingOn(core::GetTrackEthnicity))
        dcmbEthnicity->setBoundText(rs.value(u"Ethnicity_ID"));
    // Both logs are kept as stored. replace() changes its string in place, so it works on copies
    // and the members keep their carriage returns.
    loadedAddressLog_ = rs.value(u"Address_Audit_Log").toString();
    loadedPhoneLog_ = rs.value(u"Phone_Audit_Log").toString();
    // the logs keep carriage returns; the boxes show plain line breaks
    txtAddressAudit->setPlainText(QString(loadedAddressLog_).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    txtPhoneAudit->setPlainText(QString(loadedPhoneLog_).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// Index 1 of each button group, which opens an entry, is not disabled here. cmdCases[3] is also
// left out, since enableHandOverButtons decides on it without asking for editable().
void frmClientMaint::SetReadOnly()
{
    cmdWaiting->setEnabled(false);
    core::DisableInputControls(this);
    cmdRemote->setEnabled(false);
    cmdChangeAddress->setEnabled(false);
    cmdChangePhones->setEnabled(false);
    for (QPushButton* b : {cmdBlacklist[0], cmdBlacklist[3], cmdCases[0], cmdHistory[0], cmdHistory[3], cmdPhoto, cmdPhotoImport,
                           cmdSkills[0]})
        b->setEnabled(false);
}

// Reverses SetReadOnly before the new lock is known, so it opens more than the record may allow;
// LoadRecord narrows it again. The two photo buttons are missing because enableHandOverButtons
// sets them.
void frmClientMaint::SetEditableAgain()
{
    OkButton->show();
    // the input controls DisableInputControls takes away
    for (QWidget* w : findChildren<QWidget*>()) {
        // A combo box counts as input only when it is marked as data-bound; others keep their
        // state.
        const bool input = qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w)
                           || qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)
                           || (qobject_cast<QComboBox*>(w) && w->property(core::kDataBoundProperty).toBool());
        if (input)
            w->setEnabled(true);
    }
    for (QPushButton* b : {cmdWaiting, cmdRemote, cmdChangeAddress, cmdChangePhones, cmdBlacklist[0], cmdBlacklist[3],
                           cmdCases[0], cmdHistory[0], cmdHistory[3], cmdSkills[0]})
        b->setEnabled(true);
    cmdChangeAddress->show();
    cmdChangePhones->show();
}

void frmClientMaint::ShowSSNOptions()
{
    if (!RecordFound)
        return;
    const bool empty = txtSSN->text().isEmpty();
    if (!empty) {
        chkNoSSN->setChecked(false);
        chkUnknownSSN->setChecked(false);
    }
    // isVisibleTo asks whether the box would show with the window, so this also works before the
    // window itself is on screen.
    chkNoSSN->setVisible(empty && txtSSN->isVisibleTo(this));
    chkUnknownSSN->setVisible(empty && txtSSN->isVisibleTo(this));
}

void frmClientMaint::DisableAddressFields()
{
    for (QWidget* w : std::initializer_list<QWidget*>{DataCombo2, Text10, Text11, Text12, Text13, Text14})
        w->setEnabled(false);
}

void frmClientMaint::EnableAddressFields()
{
    for (QWidget* w : std::initializer_list<QWidget*>{DataCombo2, Text10, Text11, Text12, Text13, Text14})
        w->setEnabled(true);
}

// Locks just the filled boxes, so a missing number can still be typed in directly. The unlisted
// mark belongs to the home phone and is locked along with it.
void frmClientMaint::DisablePhoneFields()
{
    for (QLineEdit* box : {txtHomePhone, txtOtherPhone, Text6, Text17, Text18, Text19})
        if (!box->text().isEmpty())
            box->setEnabled(false);
    if (!txtHomePhone->text().isEmpty())
        chkUnlisted->setEnabled(false);
}

void frmClientMaint::EnablePhoneFields()
{
    for (QWidget* w : std::initializer_list<QWidget*>{txtHomePhone, txtOtherPhone, Text6, Text17, Text18, Text19, chkUnlisted})
        w->setEnabled(true);
}

void frmClientMaint::ShowDwiWarning()
{
    // Stays 0 when the connection or the count fails, and the label then gets the text for no
    // offences.
    int offences = 0;
    db::Connection c;
    if (core::OpenConnection(c, core::session().MainConnectionString)) {
        try {
            offences = AlcoholRelatedOffenses(c, dataId_);
        } catch (const db::DbError& e) {
            // Handling the error here lets control go on to CloseConnection.
            adoClient.reportError(e);
        }
        core::CloseConnection(c);
    }
    lblDWIWarning->setText(DwiWarningText(offences));
}

void frmClientMaint::ShowPhoto()
{
    if (!settingOn(core::GetCapturePhotos))
        return;
    const QString path = core::ClientPhotoPath(dataId_);
    // FileExists gives back a file name without its folder, or nothing, which is why the folder of
    // path is put in front of it below.
    QString found = core::FileExists(path);
    // A requested removal is carried out here. Clearing found then sends the code down the branch
    // for a client without a photo.
    if (!found.isEmpty() && removePhoto_) {
        core::DeleteFileChecked(QFileInfo(path).absolutePath() + u'/' + found);
        removePhoto_ = false;
        found.clear();
    }
    if (found.isEmpty()) {
        cmdPhoto->setText(QStringLiteral("Add"));
        imgClient->clear();
    } else {
        cmdPhoto->setText(QStringLiteral("Update"));
        core::LoadPictureInto(QFileInfo(path).absolutePath() + u'/' + found, imgClient);
    }
    imgClient->update();
}

// Has the last word on these buttons, so it must run after SetEditableAgain or SetReadOnly. Each
// needs its hook to be set; the report button needs nothing else, so it also works in a read-only
// window.
void frmClientMaint::enableHandOverButtons()
{
    const ClientWindowHooks& hooks = clientWindowHooks();
    const bool edit = editable();
    // the windows of other subsystems: only when they are there
    cmdPhoto->setEnabled(edit && bool(hooks.getPicture));
    cmdPhotoImport->setEnabled(edit && bool(hooks.getPicture));
    cmdRemote->setEnabled(edit && bool(hooks.transferClient));
    cmdCases[0]->setEnabled(edit && bool(hooks.caseWindow));
    cmdCases[3]->setEnabled(bool(hooks.showCaseDetailReport));
}

} // namespace clients
