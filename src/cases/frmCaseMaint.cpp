/*
 * Runs the life of one case window: it is made, loads its row, is edited, saved and closed. Making
 * builds the helper parts and wires them to each other through callbacks; LoadRecord then opens
 * the row and fillCase spreads it over the controls, the parts and the tabs. SaveCase gathers what
 * was typed, writes it with the balances and hands the change on to the client's other data. The
 * parts share the window's flags: ResetCaseWindow clears those of one load, while the client and
 * the read-only state outlast a reload. Steps that open another window save first, and a later
 * activation brings the shown figures up to date.
 */
#include "cases/frmCaseMaint.h"

#include "cases/CaseClient.h"
#include "cases/CaseControlRules.h"
#include "cases/CaseFacts.h"
#include "cases/CaseFieldRules.h"
#include "cases/CaseHours.h"
#include "cases/CaseLookups.h"
#include "cases/CaseMoney.h"
#include "cases/CaseNotes.h"
#include "cases/CaseOutputs.h"
#include "cases/CaseSave.h"
#include "cases/CaseSearch.h"
#include "cases/CaseTabCommands.h"
#include "cases/CaseTabGrids.h"
#include "cases/CaseValidation.h"
#include "cases/CaseWaitingList.h"
#include "cases/CaseWindowLayout.h"
#include "cases/FileNumbers.h"
#include "cases/NewCase.h"
#include "clients/ClientHooks.h"
#include "core/ActivityLog.h"
#include "core/CaseTotals.h"
#include "core/Connections.h"
#include "core/FileTools.h"
#include "core/FocusEvents.h"
#include "core/GeneralDate.h"
#include "core/LayoutHelpers.h"
#include "core/Pictures.h"
#include "core/Session.h"
#include "core/SettingsReaders.h"
#include "core/SpareMaking.h"
#include "platform/db/Connection.h"
#include "platform/db/NamedRow.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ValueText.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>

#include <algorithm>
#include <limits>
#include <utility>

namespace cases {

namespace {

// Both ways of opening in OpenRecord use this statement, so fillCase finds the same columns
// whether the case is edited or only shown.
const QString kRecordSql = QStringLiteral("SELECT * FROM Cases WHERE [ID] = ?");

QString dateText(const db::Value& v) { return v.isNull() ? QString() : core::ShortDateText(v.toDate()); }

// A code column as its combo takes it: "0" for none.
db::Value codeValue(const db::Value& v) { return v.isNull() ? db::Value(QStringLiteral("0")) : v; }

} // namespace

frmCaseMaint::frmCaseMaint(ui::Making making)
    : core::DetailWindowBase(QStringLiteral("frmCaseMaint"), QStringLiteral("Cases"), kStamps, QStringLiteral("Data1"))
{
    core::MakeWindow(*this, making, makingSteps());
}

void frmCaseMaint::takeUp() { core::TakeUpWindow(makingSteps()); }

core::MakingSteps frmCaseMaint::makingSteps()
{
    // The order matters: useSession hands the combo pointers to CaseLookups and shows or hides
    // cmdWaiting, so the widgets must exist by then.
    return {[this] { sendReadsAhead(); }, [this] { makeWidgets(); }, [this] { useSession(); }};
}

void frmCaseMaint::sendReadsAhead()
{
    // the settings row and the first load's six lists go to the server
    // before the widgets are made (or the spare is taken)
    std::vector<db::ReadAheadStatement> reads = CaseLookups::listReads();
    // The settings row goes to the front of the list, ahead of the lookup lists; when there is
    // none to read, the lists go alone.
    if (std::optional<db::ReadAheadStatement> row = core::SettingsReadAhead())
        reads.insert(reads.begin(), std::move(*row));
    // LoadRecord takes this flag once and clears it, so only the first load counts on lists sent
    // ahead; later loads pass false.
    listsSentAhead_ = readAheadWhileMade(core::ControlDatabase::Main, reads);
}

// Nothing here reads the database, the settings or the session.
void frmCaseMaint::makeWidgets()
{
    setWindowTitle(QStringLiteral("Case Detail"));
    LayOutCaseWindow(*this, *this);
    // a click on Cancel leaves the focus where it is: no lost-focus checks
    CancelButton->setFocusPolicy(Qt::TabFocus);
    setDefaultButton(OkButton);
    setOkCancel(OkButton, CancelButton);
    setCloseButtonDisabled(true);
    ignoreDataErrors({});
    // the tab and the focus stay as they were
    saveFirst_ = core::ChildGrid::SaveParentFirst(*this, [this] {
        // Both are noted before the checks, because a refused check moves the focus and
        // ResetCaseWindow sets LastFocusTabIndex back to 0.
        const int tab = SSIndexTab1->currentIndex();
        const int focus = rules_->LastFocusTabIndex;
        // A refusal leaves before the reset, so the loaded case and what was typed stay in the
        // window.
        if (!ValidateCase() || !SaveCase())
            return false;
        ResetCaseWindow();
        SSIndexTab1->setCurrentIndex(tab);
        rules_->LastFocusTabIndex = focus;
        return true;
    });
    // The parts are made in order of need: saveFirst_ is handed over here and must already be set,
    // and rules_ below takes the address of this object's buttons. The callbacks may name parts
    // made later, since they look them up only when they run.
    tabGrids_ = std::make_unique<CaseTabGrids>(
        controls(), CaseTabGrids::Steps{[this] { return DataID(); }, [this] { return RecordFound; }, saveFirst_});
    money_ = std::make_unique<CaseMoney>(txtTotalFee, txtTotalRestitution, txtBalanceDue[0], txtBalanceDue[1],
                                         [this](BalanceKind kind) { totalLeft(kind); });
    // The last callback answers from facts_ while fillCase is running and reads the database at
    // other times, so a rule applied long after the load sees schedules recorded since.
    rules_ = std::make_unique<CaseControlRules>(CaseControlRules::Parts{
        this, this, &tabGrids_->buttons(), [this] { return editing(); }, [this] { return readOnlyView_; },
        [this] { return ClientIDUnlocked; },
        [this] { return factsOfThisLoad_ ? facts_.uncompletedSchedules : ReadCaseFacts(DataID()).uncompletedSchedules; }});
    // These pages make their controls late, after the load rules may have run, so the rules are
    // told of each new set.
    for (int tab : {DocumentHistory, FeePayments, Notes, Restitutions, WorkSchedules})
        tabGrids_->whenGridMade(tab, [this] { rules_->controlsMade(); });
    // the notes box made later shows the notes loaded
    tabGrids_->whenGridMade(Notes, [this] { showLoadedNotes(); });
    fieldRules_ = std::make_unique<CaseFieldRules>(CaseFieldRules::Parts{
        this, [this] { return cancelPressed(); }, [this] { return DataID(); }, [this] { return AddMode(); },
        [this] { return editing(); }, [this] { return useFileNumber(); }, [this](BalanceKind kind) { money_->totalLeft(kind); },
        [this] { rules_->UpdateCompletionCodeLock(); }, [this](QWidget* box) { rules_->focusOn(box); }});
    // Comes after tabGrids_ and money_, since the commands and outputs take a reference to the
    // grids and ask the money part for balances.
    makeCommands();

    // Only columns listed here travel through the binding. The dates, the completion, sentencing
    // and probation officer codes, the totals and the notes are absent, and writeUnbound puts them
    // in the row; a new column belongs in one place or the other.
    fields_.bind({
        {Text1, "Availability"},
        {Text4, "Jail Time"},
        {Text7, "Interviewer"},
        {Text8, "People ID"},
        {Text9, "Hours Assigned"},
        {Text11, "Records Check Code"},
        {Text12, "Probation Type"},
        {txtAlertMessage, "Alert_Message"},
        {txtDocketNumber, "Docket Number"},
        {txtFileNumber, "File Number"},
        {chkCounsel, "Release_To_Counsel"},
        {DataCombo1, "Court Charge"},
        {DataCombo2, "Referred By"},
        {DataCombo4, "Case Type"},
        {dcmbClasses, "Classification_ID"},
        {dcmbOffices, "Office_Location_ID"},
    });
    core::OnLostFocus(Text8, [this] { clientBoxLeft(); });
    connect(cmdTransfer, &QPushButton::clicked, this, &frmCaseMaint::UnlockClientForTransfer);
    connect(cmdClearCompletion, &QPushButton::clicked, this, &frmCaseMaint::ClearCompletionCode);
    connect(cmdClearProbationOfficer, &QPushButton::clicked, this, &frmCaseMaint::ClearProbationOfficer);
    connect(cmdWaiting, &QPushButton::clicked, this, &frmCaseMaint::RequestWaitingListEntry);

    SSIndexTab1->setCurrentIndex(Dates);
}

// The record and the lists on the session's database, the settings, the
// screen the window opens on.
void frmCaseMaint::useSession()
{
    setUpRecord(QStringLiteral("SELECT * FROM Cases WHERE ID = -1"));
    lookups_ = std::make_unique<CaseLookups>(
        CaseLookups::Combos{DataCombo1, DataCombo2, DataCombo3, DataCombo4, dcmbClasses, dcmbOffices, DataCombo5, DataCombo6});
    // Set before sizeToControls, so the window is sized with the button's visibility already
    // settled.
    cmdWaiting->setVisible(core::SettingOr(false, core::GetUseWaitingList));
    sizeToControls();
}

frmCaseMaint::~frmCaseMaint() = default;

// Needs both edit access and an open row; callers rely on this before they change the recordset.
bool frmCaseMaint::editing() const { return edit_.editable() && edit_.recordset(); }

bool frmCaseMaint::useFileNumber() const { return core::SettingOr(false, core::GetUseFileNumber); }

// The tabs' commands, the notes and what the window hands on: each gets the
// controls it works on and the window's steps it needs.
void frmCaseMaint::makeCommands()
{
    // The case ID is passed as a callback and not as a number, because the parts are made before
    // any case is open.
    const CaseWindowHost host{this, OkButton, [this] { return DataID(); }};
    tabCommands_ = std::make_unique<CaseTabCommands>(
        CaseTabCommands::Parts{host, [this](BalanceKind kind) { return !money_->lastBalance(kind).isZero(); }}, *tabGrids_);

    // The notes box is passed by the address of its pointer, since it is still null until its page
    // is made. The callback lets the notes part take the default away from OK and give it back.
    notes_ = std::make_unique<CaseNotes>(
        CaseNotes::Parts{lazyPages[Notes], &rtxtNotes, cmdResetFont, cmdViewNotes, SSIndexTab1,
                         [this](bool okDefault) { setDefaultButton(okDefault ? OkButton : nullptr); }});

    outputs_ = std::make_unique<CaseOutputs>(CaseOutputs::Parts{host, cmdPrint, lblName[0], txtDocketNumber, Text8,
                                                                [this] { return ValidateCase(); }, [this] { return SaveCase(); },
                                                                [this] { return SaveBeforeOpening(); }, [this] { unload(); },
                                                                [this] { rules_->LastFocusTabIndex = 0; }},
                                             *tabGrids_);
}

void frmCaseMaint::Activated()
{
    if (!RecordFound)
        return;
    tabGrids_->LoadCaseTabGrid();
    // a schedule saved in its window since the case was loaded counts at once
    if (!std::exchange(hoursJustRead_, false))
        showHours();
}

void frmCaseMaint::showHours()
{
    const db::Recordset* rs = edit_.recordset();
    if (!rs)
        return;
    const int assigned = int(rs->value(u"Hours Assigned").toLong());
    // With no hours assigned there is nothing to measure against, so the line is emptied and the
    // total is not read.
    if (assigned <= 0) {
        lblHours->clear();
        return;
    }
    int h1 = 0, m1 = 0, h2 = 0, m2 = 0;
    try {
        core::GetCaseHoursTotal(DataID(), 0, h1, m1, h2, m2);
    } catch (const db::DbError&) {
        return; // not read now (the load told it): the line stays as it was
    }
    lblHours->setText(HoursSummaryText(assigned, h1, m1, h2, m2));
}

void frmCaseMaint::ResetCaseWindow()
{
    // Ends the current load's state but keeps clientId_ and readOnlyView_: the next LoadRecord
    // uses the client already known, and a read-only window opens read-only again.
    loadAgain();
    RecordFound = false;
    ClientIDUnlocked = false;
    WaitingListRequested = false;
    rules_->LastFocusTabIndex = 0;
    clearCancelPressed();
}

void frmCaseMaint::LoadRecord()
{
    RecordFound = false;
    // The opener is asked only while no client is known. After a saved move clientId_ holds the
    // new client, which a reload must not replace with the opener's.
    if (!clientId_)
        clientId_ = parentId(core::Parent::ClientID);
    const QString caption = windowTitle();
    setWindowTitle(QStringLiteral("Retrieving case information. Please wait..."));
    lookups_->LoadLists(std::exchange(listsSentAhead_, false));
    // The setting is read only in add mode; an existing case keeps its number and its box is not
    // disabled below.
    const bool autoAssign = AddMode() && ReadAutoAssignFileNumber();
    const int client = clientId_;
    // The callback takes copies of the client and the setting and fills the defaults of a new row.
    const bool opened = openEntry([client, autoAssign](db::Recordset& rs) { ApplyNewCaseDefaults(rs, client, autoAssign); });
    if (!opened)
        return; // said why and unloaded
    setWindowTitle(caption);
    RecordFound = true;
    if (autoAssign)
        txtFileNumber->setEnabled(false);
    fillCase();
}

bool frmCaseMaint::OpenRecord()
{
    // a read-only window stays so, and takes no lock when it loads again
    return useAccess(readOnlyView_ ? edit_.openReadOnly(DataID(), kRecordSql)
                                   : edit_.open(DataID(), kRecordSql, QStringLiteral("People ID")));
}

void frmCaseMaint::MakeReadOnly()
{
    // Set before the rules run, because they ask for this flag through their callback. Nothing
    // here clears it again, so OpenRecord takes the read-only path from now on.
    readOnlyView_ = true;
    rules_->ShowCaseReadOnly();
}

void frmCaseMaint::fillCase()
{
    ui::WaitCursor hourglass;
    setWindowTitle(QStringLiteral("Setting up Case Detail. Please wait..."));
    db::Recordset& rs = *edit_.recordset();
    const bool edit = editing();
    // For example, a row holding client 12 opened for client 15 gets 15 in the recordset and in
    // the box, and the next save writes it. A read-only case is left as it is.
    if (edit && rs.value(u"People ID").toLong() != clientId_) {
        // the case is shown with the opener's client
        rs[u"People ID"] = db::Value(clientId_);
        Text8->setText(QString::number(clientId_));
    }
    const std::pair<QLineEdit*, const char16_t*> dates[] = {
        {Text10, u"Date Referred"},    {Text13, u"Registration Date"}, {Text2, u"Assigned Completion"},
        {txtRecordsCheck, u"Records_Check_Date"}, {Text14, u"Continuance Date"}, {txtDateCompleted, u"Date Completed"},
        {Text6, u"Next Scheduled Visit"},
    };
    for (const auto& [box, column] : dates)
        box->setText(dateText(rs.value(column)));
    // Assigning a whole new value also puts cleared back to false, so an "X" pressed before a
    // reload does not carry over to the row now loaded.
    completionCode_ = {codeValue(rs.value(u"Completion Code"))};
    sentencingType_ = {codeValue(rs.value(u"Sentencing Type ID"))};
    probationOfficer_ = {codeValue(rs.value(u"Probation_Officer_ID"))};
    DataCombo3->setBoundText(completionCode_.stored);
    DataCombo5->setBoundText(sentencingType_.stored);
    const db::Value referredBy = rs.value(u"Referred By");
    const db::Value officer = rs.value(u"Probation_Officer_ID");
    // Must come before the list, client and facts reads below, which are the ones it sends ahead.
    readAhead(int(referredBy.toLong()), int(officer.toLong()), int(rs.value(u"Hours Assigned").toLong()));
    // This list and the officer list depend on the row's own code, so each is loaded just before
    // its combo is given that code.
    lookups_->LoadJurisdictionList(int(referredBy.toLong()));
    DataCombo2->setBoundText(codeValue(referredBy));
    lookups_->LoadProbationOfficerList(int(officer.toLong()));
    DataCombo6->setBoundText(codeValue(officer));
    ShowClientBlock();
    facts_ = ReadCaseFacts(DataID());
    // until the load ends, a rule that asks for the schedules takes these facts
    factsOfThisLoad_ = true;
    // The destructor drops the flag however fillCase is left, an exception included; otherwise
    // later rules would go on using old facts.
    const struct LoadEnds {
        bool& flag;
        ~LoadEnds() { flag = false; }
    } loadEnds{factsOfThisLoad_};
    money_->load(rs, edit, facts_);
    LastCourtChargeID = int(rs.value(u"Court Charge").toLong());
    Text3->setText(rs.value(u"ID").toString());
    const char16_t* stamps[] = {u"Date Created", u"Created By", u"Last Updated", u"Updated By"};
    // Even positions are dates and odd ones names: i = 0 formats Date Created as a date and time,
    // i = 1 Created By as text.
    for (int i = 0; i < 4; ++i)
        lblAccess[i]->setText(ui::valueText(rs.value(stamps[i]), i % 2 ? db::ColumnType::Text : db::ColumnType::DateTime));
    const QString docket = rs.value(u"Docket Number").toString();
    // Relies on ShowClientBlock above having put the client's name in the first label.
    QString caption = AddMode() ? QStringLiteral("New Case for ") + lblName[0]->text()
                                : QStringLiteral("Case Detail for ") + lblName[0]->text();
    if (!AddMode() && !docket.isEmpty())
        caption += QStringLiteral(", Docket # ") + docket;

    rules_->applyLoadRules({facts_.postedSchedules, useFileNumber(), lookups_->hasSentencingTypes(),
                            rs.value(u"Probation_Officer_ID").toLong() != 0, facts_.uncompletedSchedules});
    tabCommands_->disableUnavailable();
    outputs_->disableUnavailable();
    // Needs both money_->load and facts_ done, as it decides by totals and by row counts.
    showMoneyTabs();
    lblHours->setText(CaseHoursSummary(DataID(), int(rs.value(u"Hours Assigned").toLong())));
    hoursJustRead_ = true;
    // Kept apart from the box, which may not exist yet. If its page is made later, showLoadedNotes
    // runs again from there.
    loadedNotes_ = rs.value(u"Notes").toString();
    showLoadedNotes();
    ShowPhoto();
    rules_->RestoreFieldFocus();
    setWindowTitle(caption);
}

void frmCaseMaint::showLoadedNotes()
{
    if (!rtxtNotes || !loadedNotes_)
        return;
    ui::LoadRichText(*rtxtNotes, *loadedNotes_);
    // Filling the box counts as a change to the document. Without this, writeUnbound would write
    // the notes back although nobody edited them.
    rtxtNotes->document()->setModified(false);
}

void frmCaseMaint::totalLeft(BalanceKind kind)
{
    if (editing())
        tabCommands_->AddFollowsBalance(kind); // by the balance now shown
    showMoneyTabs();
}

void frmCaseMaint::showMoneyTabs()
{
    // Either sign is enough: no payments but a total of 50.00 shows the tab, and so do payments
    // with a total of zero. Only when both are zero is it hidden.
    const bool fees = facts_.payments > 0 || !money_->lastTotal(BalanceKind::Fee).isZero();
    const bool restitution = facts_.restitutionOrders > 0 || !money_->lastTotal(BalanceKind::Restitution).isZero();
    tabGrids_->setPageVisible(FeePayments, fees);
    tabGrids_->SetRestitutionTabVisible(restitution);
}

namespace {

// Builds the statement for both readAhead and ShowClientBlock, so what is sent ahead and what is
// queried later have the same text and parameter.
db::ReadAheadStatement clientBlockRead(int clientId)
{
    return {QStringLiteral("SELECT [First Name], Middle_Name, [Last Name], [Address Line 1], City, "
                           "State, [Postal Code] FROM [Clients] WHERE [ID] = ?"),
            {db::Value(clientId)}};
}

} // namespace

// The reads of the rest of the load that need nothing read before them go
// to the server together.
void frmCaseMaint::readAhead(int referredBy, int officer, int hoursAssigned)
{
    std::vector<db::ReadAheadStatement> reads{CaseLookups::jurisdictionListRead(referredBy),
                                              CaseLookups::probationOfficerListRead(officer), clientBlockRead(clientId_),
                                              CaseFactsRead(DataID())};
    if (std::optional<db::ReadAheadStatement> settings = core::SettingsReadAhead())
        reads.push_back(std::move(*settings));
    // A case without assigned hours shows no total, so that read is left out.
    if (hoursAssigned > 0)
        reads.push_back(core::CaseHoursTotalRead(DataID(), 0));
    if (std::optional<db::ReadAheadStatement> grid = tabGrids_->shownGridKeysRead(DataID()))
        reads.push_back(std::move(*grid));
    db::ReadAhead(core::session().MainConnectionString, reads);
}

void frmCaseMaint::ShowClientBlock()
{
    db::Connection c;
    if (!core::OpenConnection(c, core::session().MainConnectionString))
        return;
    try {
        const db::ReadAheadStatement read = clientBlockRead(clientId_);
        const db::ResultTable t = c.Query(read.sql, read.params);
        if (const auto found = db::FirstNamedRow(t)) {
            const db::NamedRow& r = *found;
            QStringList name;
            for (const char16_t* part : {u"First Name", u"Middle_Name", u"Last Name"})
                if (!r[part].isNullOrEmpty())
                    name << r[part].toString();
            lblName[0]->setText(name.join(u' '));
            // Keeps the block free of gaps: with an address the city goes to label 2, without one
            // it moves up to label 1.
            int next = 1;
            if (!r[u"Address Line 1"].isNullOrEmpty())
                lblName[next++]->setText(r[u"Address Line 1"].toString());
            if (!r[u"City"].isNullOrEmpty())
                lblName[next]->setText(r[u"City"].toString() + u' ' + r[u"State"].toString() + u' '
                                       + r[u"Postal Code"].toString());
        }
    } catch (const db::DbError& e) {
        record_.reportError(e);
    }
    core::CloseConnection(c);
}

void frmCaseMaint::ShowPhoto()
{
    const QString path = core::ClientPhotoPath(clientId_);
    // Gives back the name found, empty for none; the folder has to be taken from the path again to
    // load the picture.
    const QString found = core::FileExists(path);
    if (found.isEmpty())
        imgClient->clear();
    else
        core::LoadPictureInto(QFileInfo(path).absolutePath() + u'/' + found, imgClient);
}

bool frmCaseMaint::ValidateCase()
{
    // The checks work on a copy of the entries, which goes back to the controls even after a
    // refusal. The cases:: prefix is needed, since this method hides the free function of the same
    // name.
    CaseEntry e = fieldRules_->entry();
    const CaseCheck c = cases::ValidateCase(e);
    fieldRules_->takeBack(e);
    if (!c.ok)
        fieldRules_->focusOn(c.focus);
    return c.ok;
}

void frmCaseMaint::writeUnbound(db::Recordset& rs)
{
    CaseSaveFields f;
    f.addMode = AddMode();
    f.recordsCheckDate = txtRecordsCheck->text();
    f.dateReferred = Text10->text();
    f.registrationDate = Text13->text();
    f.assignedCompletion = Text2->text();
    f.continuanceDate = Text14->text();
    f.dateCompleted = txtDateCompleted->text();
    f.nextVisitDate = Text6->text();
    // These three go through codeToSave, so a code the combo could not show is written back and
    // not lost.
    f.completionCode = codeToSave(DataCombo3, completionCode_);
    f.sentencingType = codeToSave(DataCombo5, sentencingType_);
    f.probationOfficer = codeToSave(DataCombo6, probationOfficer_);
    PutCaseSaveFields(rs, f);
    money_->writeTotals(rs);
    if (rtxtNotes && rtxtNotes->document()->isModified()) // a box never made holds the notes as loaded
        rs[u"Notes"] = db::Value(ui::RichTextToRtf(*rtxtNotes->document()));
}

bool frmCaseMaint::SaveCase()
{
    if (readOnlyView_)
        return true; // nothing to write
    // isVisibleTo asks whether OK itself was hidden, as takeClientBox does, and not whether the
    // window is on the screen.
    if (!editing() || !OkButton->isVisibleTo(this))
        return false; // a client ID that is not on file: nothing may be saved
    if (!takeClientBox())
        return false; // the unlocked client box still has the focus (Enter): the same check
    // The box and the charge are read now because the boxes are emptied by the save, and both are
    // needed after it.
    const QString clientBox = Text8->text();
    const int savedCharge = CodeValue(DataCombo1->boundText().toString());
    // Work handed to the save to run on its connection: the balances, then the records check read.
    // It is cleared straight after, written or not, so that no later save repeats it with this
    // one's values.
    alongside_ = [balances = CaseBalancesAlongside(*edit_.recordset()), clientBox](db::Connection& c) {
        balances(c);
        ReadNewestRecordsCheckWithCommit(c, clientBox); // for the roll-up that follows the save
    };
    const bool written = saveRecord();
    alongside_ = {};
    if (!written)
        return false;
    // The old values are kept before the members are overwritten, because the carry-over gets both
    // sides: a case moved from client 12 to 15 passes 12 as the loaded client and "15" as the box
    // text.
    const int loadedClient = clientId_;
    const int loadedCharge = LastCourtChargeID;
    LastCourtChargeID = savedCharge;
    if (IsWholeNumberText(clientBox))
        clientId_ = clientBox.trimmed().toInt(); // a reload never moves the case back
    // the activation the rebuild's progress window gives back reloads nothing
    skipActivationFrom([&] { CarryOverSavedCase(clientBox, loadedClient, loadedCharge, savedCharge, this); });
    return true;
}

bool frmCaseMaint::IsValid() { return OkButton->isVisibleTo(this) && ValidateCase(); }

void frmCaseMaint::afterCancel(bool createdRow)
{
    // only a number this window took, to the counter that gave it
    if (createdRow && useFileNumber())
        ReleaseFileNumber(fieldRules_->takenFileNumber());
}

bool frmCaseMaint::SaveBeforeOpening() { return saveFirst_.save(); }

void frmCaseMaint::UnlockClientForTransfer()
{
    if (!core::session().IsAdministrator || readOnlyView_)
        return; // an administrator's tool
    // the client the case belongs to before the change (the boxes empty at the save)
    const QString note = QStringLiteral("In Case Detail, unlocked Client ID for Case ID ") + Text3->text()
                         + QStringLiteral(", Client ID ") + Text8->text();
    if (!ValidateCase() || !SaveCase())
        return;
    // Logged only once the save has succeeded, with the text put together before it.
    core::WriteActivityLog(note);
    ResetCaseWindow();
    holdSaved();
    // Must stand between the reset, which clears it, and the reload, whose rules ask for it to
    // decide on the client box.
    ClientIDUnlocked = true;
    reloadNow();
    if (Text8->isEnabled())
        Text8->setFocus();
}

void frmCaseMaint::clientBoxLeft() { takeClientBox(); }

bool frmCaseMaint::takeClientBox()
{
    // True here means there is nothing to check. It also makes a second call harmless: after a
    // client is taken the box is disabled, so leaving it and then saving does not take the change
    // twice.
    if (!ClientIDUnlocked || !Text8->isEnabled() || !editing())
        return true;
    if (!TakeClientChange(Text3->text(), Text8->text())) {
        OkButton->hide(); // nothing can be saved until a client on file is entered
        Text8->setFocus();
        return false;
    }
    OkButton->show();
    Text8->setEnabled(false);
    return true;
}

void frmCaseMaint::RequestWaitingListEntry()
{
    if (!ValidateCase())
        return;
    // Read before SaveCase, which empties the boxes.
    const QString box = Text8->text();
    bool whole = IsWholeNumberText(box);
    const qlonglong client = whole ? box.trimmed().toLongLong(&whole) : 0;
    // Text too long for 64 bits sets whole to false, and a number such as 3000000000 fits there
    // but is above the int limit of 2147483647. Both give 0, which AddWaitingListEntryOnClose
    // passes over.
    WaitingListClientID = whole && client <= std::numeric_limits<int>::max() ? int(client) : 0;
    if (!SaveCase())
        return; // not written: the window stays, nothing is put on the list
    // Set only after a successful save; onUnload finds it and does the rest.
    WaitingListRequested = true;
    unload();
}

void frmCaseMaint::onUnload()
{
    core::DetailWindowBase::onUnload();
    if (WaitingListRequested) {
        // Cleared before the hand-off, which can show messages and open a window, so another
        // unload meanwhile adds no second entry.
        WaitingListRequested = false;
        AddWaitingListEntryOnClose();
    }
}

void frmCaseMaint::AddWaitingListEntryOnClose()
{
    if (WaitingListClientID <= 0)
        return; // the client box held no client number
    const clients::WaitingListResult entry = PutCaseClientOnWaitingList(WaitingListClientID);
    if (!entry.id) {
        QString message = QStringLiteral("The client was not put on the waiting list.");
        if (!entry.error.isEmpty())
            message = entry.error + QStringLiteral("\n\n") + message;
        ui::MsgBox(message, ui::vbOKOnly | ui::vbExclamation);
        return;
    }
    // The entry exists at this point; the message only informs, and the entry is still opened
    // below.
    if (!entry.cut.isEmpty())
        ui::MsgBox(entry.cut.trimmed(), ui::vbOKOnly | ui::vbInformation);
    const core::DetailWindowRef& window = clients::clientWindowHooks().waitingListEntry;
    if (!window)
        return;
    // one open with another entry is refused; the new entry stays on the list
    int row = 0;
    core::ShowDetail(window, nullptr, core::OpenRequest::record(entry.id), row, true);
}

QString frmCaseMaint::codeToSave(const ui::DataCombo* combo, const UnboundCode& code)
{
    // With "7" stored and no such row in the list, the combo shows nothing and "7" is saved again.
    // Once the person has pressed the "X", cleared is true and the combo's own value is used.
    if (combo->currentIndex() < 0 && !code.cleared)
        return code.stored.toString();
    return combo->boundText().toString();
}

void frmCaseMaint::ClearCompletionCode()
{
    // Without this mark, codeToSave would see a combo with no row chosen and write the old code
    // back.
    completionCode_.cleared = true;
    DataCombo3->setCurrentIndex(-1);
    DataCombo3->setBoundText(db::Value(QStringLiteral("0")));
}

void frmCaseMaint::ClearProbationOfficer()
{
    probationOfficer_.cleared = true;
    DataCombo6->setBoundText(db::Value(QStringLiteral("0")));
    // No officer is left to clear; the next load sets the button by the officer in the row.
    cmdClearProbationOfficer->setEnabled(false);
}

} // namespace cases
