// The client window's record: loading it (a new client's row first), the
// read-only view, what OK writes besides the bound fields, Cancel, and the
// buttons that hand the client over to another window.
#include "clients/frmClientMaint.h"

#include "clients/ClientFacts.h"
#include "clients/ClientHooks.h"
#include "clients/ClientMaintChangeLogs.h"
#include "clients/ClientMaintDuplicates.h"
#include "clients/ClientMaintFocus.h"
#include "clients/ClientMaintPhoto.h"
#include "clients/ClientMaintPlaces.h"
#include "clients/ClientMaintRules.h"
#include "clients/ClientMaintTabs.h"
#include "clients/EntryRules.h"
#include "clients/WaitingListEntry.h"
#include "core/Connections.h"
#include "core/DataControls.h"
#include "core/DateEntry.h"
#include "core/GeneralDate.h"
#include "core/Geography.h"
#include "core/PageButtons.h"
#include "core/Session.h"
#include "core/SettingsReaders.h"
#include "disqualifications/ClientRebuild.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ValueText.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <utility>

namespace clients {

// Carries one client's record between the database and the window's controls. OpenRecord()
// refreshes the lists and claims the row, LoadRecord() then shows what the row holds, and
// SaveRecord() or CancelButton_Click() ends the edit. They all share edit_, whose recordset is
// null while no record is loaded, and editable() decides which buttons work. The hand-over buttons
// check and save first, then unload the window or set a new open request for its next load. Flags
// such as tabJustRead_ and TransferRequested are set in one step and used up or acted on in a
// later one, so the order of the steps matters.
frmClientMaint::~frmClientMaint() = default;

// Reads the ID that LoadRecord() put in the box, so it can still be had in onUnload() once the
// edit has ended. Empty or non-numeric text gives 0.
int frmClientMaint::clientIdFromBox() const { return Text3->text().trimmed().toInt(); }

void frmClientMaint::showPage(Page page)
{
    // A request for a hidden page is ignored and the current page stays in front.
    if (pageVisible(page))
        SSIndexTab1->setCurrentWidget(pages_[page]);
}

void frmClientMaint::setPageVisible(Page page, bool visible) { SSIndexTab1->setTabVisible(int(page), visible); }

bool frmClientMaint::pageVisible(Page page) const { return SSIndexTab1->isTabVisible(int(page)); }

// Drops what belongs to the client shown so far. The starting names go too, or the next new
// client's row would take them over. It does not say which client comes next: callers follow it
// with setOpenRequest().
void frmClientMaint::ResetClientWindow()
{
    loadAgain();
    TransferRequested = false;
    tabs_->setDisqualificationsEdited(false);
    focus_->LastFocusTabIndex = 0;
    firstName_.clear();
    lastName_.clear();
    middleName_.clear();
    changeLogs_->reset();
}

void frmClientMaint::LoadRecord()
{
    // each load starts from an editable window: a window that was read-only
    // and now gets the lock edits the record (and releases the lock again)
    showEditable();
    // MakeEditable() shows both Change buttons, so a new client's are hidden after the window was
    // made editable, not before.
    if (AddMode()) {
        cmdChangeAddress->hide();
        cmdChangePhones->hide();
        if (imgClient) // its page made
            imgClient->clear();
    }
    int countryId = 1;
    // The default country setting is read only for a new client; the 1 handed to SettingOr() is
    // the fallback.
    if (AddMode())
        countryId = core::SettingOr(1, [] { return core::GetDefaultCountryID(core::session().SystemDataFolder); });
    // These are the starting values of a new client's row. An empty name is not assigned at all,
    // so no empty text is written to its column.
    const bool opened = openEntry([this, countryId](db::Recordset& rs) {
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
        // A new client starts as "number unknown", not as "has no number", until someone enters
        // one or ticks the other box.
        rs[u"Unknown_SSN"] = db::Value(true);
        rs[u"Photograph"] = db::Value();
        rs[u"Archived"] = db::Value(false);
        rs[u"Deceased"] = db::Value(false);
    });
    // Everything below dereferences edit_.recordset() without a test of its own and depends on
    // this return.
    if (!opened)
        return; // no client to show: the window has unloaded
    if (!AddMode())
        changeLogs_->lockFilledGroups();
    if (!editable()) {
        cmdChangeAddress->setEnabled(false);
        cmdChangePhones->setEnabled(false);
    }
    fillUnboundControls();

    const db::Recordset& rs = *edit_.recordset();
    setWindowTitle(AddMode() ? QStringLiteral("Detail for New Client")
                             : QStringLiteral("Client Detail for ") + rs.value(u"First Name").toString() + u' '
                                   + rs.value(u"Last Name").toString());
    const bool useSsn = core::SettingOr(false, core::GetUseSSN);
    txtSSN->setVisible(useSsn);
    lblSSN->setVisible(useSsn);
    // With the option on, the two boxes stay as ShowSSNOptions() left them in
    // fillUnboundControls(); with it off they go along with the number's box.
    if (!useSsn) {
        chkNoSSN->hide();
        chkUnknownSSN->hide();
    }
    grdCases->setColumnHidden(2, !core::SettingOr(false, core::GetUseFileNumber));
    ShowDwiWarning();
    enableHandOverButtons();
    if (editable())
        (*edit_.recordset())[u"Photograph"] = db::Value();
    Text3->setText(rs.value(u"ID").toString());
    const char16_t* stamps[] = {u"Date Created", u"Created By", u"Last Updated", u"Updated By"};
    // The stamps alternate between a time and a name: index 0, Date Created, has i % 2 == 0 and is
    // formatted as DateTime; index 1, Created By, is formatted as Text.
    for (int i = 0; i < 4; ++i)
        Label1[i]->setText(ui::valueText(rs.value(stamps[i]), i % 2 ? db::ColumnType::Text : db::ColumnType::DateTime));
}

// Refreshes the lists before it opens the record. The exchange below clears listsSentAhead_, so
// only a first load can rely on reads sent earlier; later loads send both list queries themselves.
bool frmClientMaint::OpenRecord()
{
    ui::WaitCursor hourglass;
    // the two lists, when they did not go while the window was made
    if (!std::exchange(listsSentAhead_, false))
        db::ReadAhead(core::ConnectionStringOf(core::ControlDatabase::Main), {{kClientTypesSql, {}}, {kEthnicitiesSql, {}}});
    core::RefreshDataControl(adoTypes, kClientTypesSql);
    core::RefreshDataControl(adoEthnicities, kEthnicitiesSql);
    // Without a system connection string the country list is left as it is.
    if (!core::session().SystemConnectionString.isEmpty())
        core::RefreshDataControl(adoCountries, QStringLiteral("SELECT ID, [Independent Sovereignty], Name FROM Countries "
                                                              "WHERE [Independent Sovereignty] = True ORDER BY Name"));
    // the reads after the record that need nothing read before them (the
    // shown page's row keys, the offences, the settings) go while the row
    // is claimed
    std::vector<db::ReadAheadStatement> next;
    if (std::optional<db::ReadAheadStatement> keys = tabs_->currentTabKeysRead())
        next.push_back(std::move(*keys));
    next.push_back(AlcoholRelatedOffensesRead(DataID()));
    if (std::optional<db::ReadAheadStatement> settings = core::SettingsReadAhead())
        next.push_back(std::move(*settings));
    const core::DetailWindowSession::Access access =
        edit_.open(DataID(), QStringLiteral("SELECT * FROM Clients WHERE [ID] = ?"), QStringLiteral("Last Name"), next);
    // The tab is read only when there is a record to show. tabJustRead_ then spares the activation
    // that follows a second read of the same rows.
    if (access == core::DetailWindowSession::Access::Editable || access == core::DetailWindowSession::Access::ReadOnly) {
        tabs_->RefreshCurrentTab();
        tabJustRead_ = true;
    }
    return useAccess(access);
}

void frmClientMaint::Activated()
{
    photo_->ShowPhoto();
    if (editable())
        (*edit_.recordset())[u"Photograph"] = db::Value();
    enableHandOverButtons();
    // The flag is used up here: the activation after a load skips the refresh, and later ones read
    // the tab again, so rows changed in another window show up.
    if (!std::exchange(tabJustRead_, false))
        tabs_->RefreshCurrentTab();
    focus_->RestoreFocus();
}

// Shows the columns that are not bound to a control; null becomes empty text. writeUnbound() is
// the way back for the birthdate, education level, places and ethnicity, so a column added to one
// usually needs the other.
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
    places_->show(rs);
    if (core::SettingOr(false, core::GetTrackEthnicity))
        dcmbEthnicity->setBoundText(rs.value(u"Ethnicity_ID"));
    changeLogs_->show(rs);
}

void frmClientMaint::MakeReadOnly()
{
    cmdWaiting->setEnabled(false);
    core::DetailWindowBase::MakeReadOnly();
    cmdRemote->setEnabled(false);
    cmdChangeAddress->setEnabled(false);
    cmdChangePhones->setEnabled(false);
    // the buttons of the pages made later too, when they are made
    core::PageButtons& buttons = tabs_->buttons();
    // The list holds the addresses of the members because a button is still null while its page
    // has not been made; reading the pointers early would lose nothing but the link to the later
    // button.
    for (QPushButton* const* b : {&cmdBlacklist[0], &cmdBlacklist[3], &cmdCases[0], &cmdHistory[0], &cmdHistory[3], &cmdPhoto,
                                  &cmdPhotoImport, &cmdSkills[0]})
        buttons.setEnabled(*b, false);
}

// The two photo buttons are left out although MakeReadOnly() disables them: they also need their
// hook, so enableHandOverButtons() turns them on. It also narrows cmdRemote and cmdCases[0], which
// are enabled here without a look at the hooks.
void frmClientMaint::MakeEditable()
{
    core::DetailWindowBase::MakeEditable();
    core::PageButtons& buttons = tabs_->buttons();
    for (QPushButton* const* b : {&cmdWaiting, &cmdRemote, &cmdChangeAddress, &cmdChangePhones, &cmdBlacklist[0],
                                  &cmdBlacklist[3], &cmdCases[0], &cmdHistory[0], &cmdHistory[3], &cmdSkills[0]})
        buttons.setEnabled(*b, true);
    cmdChangeAddress->show();
    cmdChangePhones->show();
}

void frmClientMaint::ShowSSNOptions()
{
    if (!recordFound())
        return;
    const bool empty = txtSSN->text().isEmpty();
    // An entered number rules out both "no number" answers, so they are unticked as well as
    // hidden.
    if (!empty) {
        chkNoSSN->setChecked(false);
        chkUnknownSSN->setChecked(false);
    }
    // isVisibleTo() asks whether the box would show once the window does. isVisible() would be
    // false during a load before the window is on screen, and the options would stay hidden.
    chkNoSSN->setVisible(empty && txtSSN->isVisibleTo(this));
    chkUnknownSSN->setVisible(empty && txtSSN->isVisibleTo(this));
}

// Counts on a connection of its own. If that does not open or the count fails, offences stays 0
// and the label gets the text for no offences; a failed count is also reported.
void frmClientMaint::ShowDwiWarning()
{
    int offences = 0;
    db::Connection c;
    if (core::OpenConnection(c, core::session().MainConnectionString)) {
        try {
            offences = AlcoholRelatedOffenses(c, DataID());
        } catch (const db::DbError& e) {
            record_.reportError(e);
        }
        core::CloseConnection(c);
    }
    lblDWIWarning->setText(DwiWarningText(offences));
}

void frmClientMaint::enableHandOverButtons()
{
    const ClientWindowHooks& hooks = clientWindowHooks();
    const bool edit = editable();
    // the windows of other subsystems: only when they are there (the photo
    // page's buttons when their page is made)
    core::PageButtons& buttons = tabs_->buttons();
    buttons.setEnabled(cmdPhoto, edit && bool(hooks.getPicture));
    buttons.setEnabled(cmdPhotoImport, edit && bool(hooks.getPicture));
    cmdRemote->setEnabled(edit && bool(hooks.transferClient));
    cmdCases[0]->setEnabled(edit && bool(hooks.caseWindow));
    // This one does not ask for `edit`: the report stays available while the record is read-only.
    cmdCases[3]->setEnabled(bool(hooks.showCaseDetailReport));
}

// OK checks the number even after a key went down on Cancel: only leaving
// the box skips the check then.
bool frmClientMaint::IsSSNValid()
{
    txtSSN->setText(txtSSN->text().trimmed());
    const QString problem = SSNProblem(txtSSN->text());
    if (problem.isEmpty())
        return true;
    ui::MsgBox(problem, ui::vbInformation);
    txtSSN->setFocus();
    return false;
}

bool frmClientMaint::IsBirthdateValid()
{
    if (core::ValidateDateEntry(Text16->text(), false))
        return true;
    Text16->setFocus();
    return false;
}

// Stops at the first problem and puts the focus in the box concerned, so one message shows at a
// time: SSN, grade, client type, then birthdate.
bool frmClientMaint::IsValid()
{
    if (!IsSSNValid())
        return false;
    QString grade = Text4->text();
    const QString problem = GradeProblem(grade);
    // The text goes back into the box before the result is looked at, so what GradeProblem() made
    // of it shows even when the grade is refused.
    Text4->setText(grade);
    if (!problem.isEmpty()) {
        ui::MsgBox(problem, ui::vbInformation);
        Text4->setFocus();
        return false;
    }
    const db::Value type = DataCombo1->boundText();
    if (type.isNullOrEmpty()) {
        ui::MsgBox(QStringLiteral("You must specify a type for this client."), ui::vbInformation);
        DataCombo1->setFocus();
        return false;
    }
    return IsBirthdateValid();
}

bool frmClientMaint::SaveRecord()
{
    // A hidden OK button marks the read-only view. The answer is true so that callers go on as
    // they do after a save.
    if (!OkButton->isVisibleTo(this))
        return true; // a read-only window has nothing to save
    if (!edit_.recordset())
        return false; // no record loaded: nothing can be saved
    {
        // The inner block ends the hourglass before the rebuild, which brings up a progress
        // window.
        ui::WaitCursor hourglass;
        if (!saveRecord())
            return false;
    }
    // Cleared only after a successful write: a refused save keeps the callback, and onUnload()
    // still runs it if the window then closes unsaved.
    whenNotSaved_ = nullptr; // the client is on file
    rebuildWhenEdited();
    return true;
}

void frmClientMaint::writeUnbound(db::Recordset& rs)
{
    const QString birth = Text16->text().trimmed();
    const std::optional<QDate> born = birth.isEmpty() ? std::nullopt : core::ParseDateEntry(birth);
    const db::Value birthdate = born ? db::Value(*born) : db::Value();
    // Null is compared apart from the value, so a date that was added or removed counts as a
    // change, while an unchanged one is not assigned. Empty text and text that does not parse both
    // stand for null here.
    if (birthdate != rs.value(u"Birthdate") || birthdate.isNull() != rs.value(u"Birthdate").isNull())
        rs[u"Birthdate"] = birthdate;
    const QString grade = Text4->text().trimmed();
    // Nine digits fit an int (999999999 is below 2147483647), ten may not, and toInt() gives 0 on
    // overflow. Longer text leaves the column as it was.
    if (IsNumericEntry(grade) && grade.size() <= 9)
        rs[u"Education Level"] = db::Value(grade.toInt());
    places_->write(rs);
    // the ethnicity option and the newest records check of the client's
    // cases, in one read on the window's own connection
    const db::Value current = rs.value(u"Last_Records_Check_Date");
    const QDateTime currentCheck = current.isNull() ? QDateTime() : current.toDateTime();
    std::optional<SaveFacts> facts;
    // facts stays empty when the recordset has no connection or the read fails; the option and the
    // date are then each fetched separately below.
    if (db::Connection* own = rs.ActiveConnection()) {
        try {
            facts = ReadSaveFacts(*own, clientIdFromBox(), currentCheck);
        } catch (const db::DbError&) {
            // read apart below, each failure handled as before
        }
    }
    // An ethnicity list without rows offers no choice to store, so the row keeps its value.
    if (facts ? facts->trackEthnicity : core::SettingOr(false, core::GetTrackEthnicity))
        if (dcmbEthnicity->count() > 0)
            rs[u"Ethnicity_ID"] = dcmbEthnicity->boundText();
    std::optional<QDateTime> newer;
    if (facts) {
        newer = facts->newerRecordsCheck;
    } else {
        db::Connection c;
        if (core::OpenConnection(c, core::session().MainConnectionString)) {
            newer = NewerRecordsCheckDate(c, clientIdFromBox(), currentCheck);
            core::CloseConnection(c);
        }
    }
    // Without a newer check the stored date is not touched.
    if (newer)
        rs[u"Last_Records_Check_Date"] = db::Value(*newer);
    changeLogs_->write(rs);
}

// Also called after Cancel for a client already on file, so edits noted by the disqualifications
// tab lead to a rebuild even when the record's own changes are undone. The flag is cleared last,
// which keeps a second call from repeating the work.
void frmClientMaint::rebuildWhenEdited()
{
    if (!tabs_->disqualificationsEdited())
        return;
    // the activation that the rebuild's progress window gives back reloads nothing
    skipActivationFrom([this] { disqualifications::RebuildClientDisqualifications(DataID(), this, false, true, false); });
    tabs_->setDisqualificationsEdited(false);
}

void frmClientMaint::CancelButton_Click()
{
    // Both are read before cancel(), because they describe the edit that it ends.
    const bool created = edit_.createdRow();
    const int id = DataID();
    if (!edit_.cancel())
        return; // not removed or not undone (said so): the window stays
    if (created) {
        // the new client's row is gone: so are the entries made for it meanwhile
        deleteEntriesOfNewClient(id);
        // The rebuild below would otherwise run for a client whose row has just been removed.
        tabs_->setDisqualificationsEdited(false);
    }
    rebuildWhenEdited();
    unload();
}

void frmClientMaint::deleteEntriesOfNewClient(int clientId)
{
    db::Connection c;
    if (core::OpenConnection(c, core::session().MainConnectionString)) {
        // The session's verb is joined directly to FROM, so it must end with its own space.
        core::ExecuteSQL(c, core::session().SQLDeleteVerb + QStringLiteral("FROM Blacklist WHERE Client_ID = ?"),
                         {db::Value(clientId)});
        core::CloseConnection(c);
    }
}

void frmClientMaint::releaseForAnotherWindow()
{
    // ResetClientWindow() sets the index to 0. It is kept across the call so that the user comes
    // back to the same place, as the same client is loaded again.
    const int keep = focus_->LastFocusTabIndex;
    ResetClientWindow();
    focus_->LastFocusTabIndex = keep;
    // The request names the row by ID, so a client that was new until this save is opened as an
    // existing record next time.
    setOpenRequest(core::OpenRequest::record(DataID()));
}

// The lambda runs inside the steps handed back, not necessarily here, so the window must outlive
// them. With `check` false the client is written without IsValid(); a refused check or save
// returns before the window is released and leaves it as it is.
core::ChildGrid::ParentSteps frmClientMaint::saveFirst(bool check)
{
    return core::ChildGrid::SaveParentFirst(*this, [this, check] {
        if ((check && !IsValid()) || !SaveRecord())
            return false;
        releaseForAnotherWindow();
        return true;
    });
}

// Unlike releaseForAnotherWindow(), this lets the focus index fall back to 0, since another client
// is coming.
void frmClientMaint::showClient(int clientId)
{
    ResetClientWindow();
    setOpenRequest(core::OpenRequest::record(clientId));
}

void frmClientMaint::cmdWaiting_Click()
{
    const core::DetailWindowRef& entryWindow = clientWindowHooks().waitingListEntry;
    // Tested before the save, so a refusal leaves the edit open and nothing written.
    if (entryWindow && entryWindow.loaded()) {
        ui::MsgBox(QStringLiteral("That window is already open with another record."), ui::vbOKOnly | ui::vbInformation);
        return;
    }
    if (!IsValid())
        return;
    // ID and names are copied while the edit is still open, and the entry is made from these
    // copies after the save.
    const int clientId = clientIdFromBox();
    const QString first = Text1->text();
    const QString last = Text2->text();
    if (!SaveRecord())
        return;
    const WaitingListResult entry = PutOnWaitingList(clientId, first, last);
    if (!entry.id) {
        // the client is saved; the window stays, with the client taken up again
        QString message = QStringLiteral("The client was not put on the waiting list.");
        if (!entry.error.isEmpty())
            message = entry.error + QStringLiteral("\n\n") + message;
        ui::MsgBox(message, ui::vbOKOnly | ui::vbExclamation);
        // The save has ended the edit, so the client must be requested and loaded again before the
        // user can go on with it.
        releaseForAnotherWindow();
        reloadNow();
        return;
    }
    if (!entry.cut.isEmpty())
        ui::MsgBox(entry.cut.trimmed(), ui::vbOKOnly | ui::vbInformation);
    // The entry is on the list by now; without a registered window it is just not opened.
    if (entryWindow) {
        ui::Form& w = entryWindow.load();
        entryWindow.request(w, core::OpenRequest::record(entry.id));
        w.show();
        w.activateWindow();
    }
    unload();
}

void frmClientMaint::cmdRemote_Click()
{
    if (!clientWindowHooks().transferClient || !IsValid() || !SaveRecord())
        return;
    // Set only after a successful save. The transfer itself waits for onUnload(), when the base
    // class has ended the edit and given up the lock.
    TransferRequested = true;
    unload();
}

void frmClientMaint::onUnload()
{
    // every way out has ended the edit already; one that did not (the end of
    // the session) gives it up here, so no lock of this window stays
    core::DetailWindowBase::onUnload();
    // The exchange empties the member before the call, so the callback cannot run twice. After a
    // save it is already null and nothing runs.
    if (const std::function<void()> notSaved = std::exchange(whenNotSaved_, nullptr))
        notSaved();
    // Comes last, and takes the ID from the box because the edit is over.
    if (TransferRequested)
        if (const auto& transfer = clientWindowHooks().transferClient)
            transfer(clientIdFromBox());
}

} // namespace clients
