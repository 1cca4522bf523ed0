/*
 * Carries the work that both schedule windows share, from building the controls to loading a row
 * and backing out of it. The constructor makes and binds the controls, then attaches the checks
 * that run when a box loses focus. LoadRecord hands createRow to openOwnEntry and, once a row is
 * open in edit_, lets view_ and the virtual hooks showOwn and showPosting fill the window.
 * OpenRecord refreshes the case list, opens the row and then asks the subclass for its agency
 * list. Cancel and the close box both end in CancelScheduleEdit, which can keep the window open.
 */
#include "scheduling/ScheduleWindowBase.h"

#include "core/Connections.h"
#include "core/DataControls.h"
#include "core/FocusEvents.h"
#include "core/RetryRules.h"
#include "core/Session.h"
#include "core/SettingsReaders.h"
#include "core/WindowParts.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/ElidedLabel.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"
#include "scheduling/AgencyCheck.h"
#include "scheduling/AgencyWizardQuery.h"
#include "scheduling/ScheduleDateChecks.h"
#include "scheduling/ScheduleFieldRules.h"
#include "scheduling/ScheduleView.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace scheduling {

namespace {

// The ? takes DataID() when OpenRecord opens the row.
const QString kRecordSql = QStringLiteral("SELECT * FROM [Work Schedules] WHERE [ID] = ?");

} // namespace

// The order matters: makeControls must come first, since the bindings, view_ and rules are all
// given the controls it creates. addRow and buildAgencyList must not be called from here, because
// they are still pure virtual while the base is being constructed.
ScheduleWindowBase::ScheduleWindowBase(const QString& name, const QString& caption)
    : core::DetailWindowBase(name, QStringLiteral("Work Schedules"), kStamps, QStringLiteral("AdoWorkSchedule"))
{
    ui::WaitCursor hourglass;
    setWindowTitle(caption);
    makeControls();
    // Both buttons are null until makeControls has run; makeOkCancel is its last step.
    setOkCancel(OkButton, CancelButton);
    setDefaultButton(OkButton);
    // Asks for ID -1 instead of a real schedule; the window's own row is opened later, by
    // OpenRecord with kRecordSql.
    setUpRecord(QStringLiteral("SELECT * FROM [Work Schedules] WHERE [ID] = -1"));
    // a row posted after it was read is refused at OK, never written over
    edit_.setCheckedColumns({QStringLiteral("When Posted")});
    setCloseButtonDisabled(false); // the close box stays: it acts as Cancel
    const QString& cs = core::session().MainConnectionString;
    // the agency list is read whole by its box: in pages of 1,000 rows
    core::SetupDataControl(adoAgencies, cs, kAgencyListSelect + QStringLiteral(" WHERE [ID] = -1"), ui::DataSource::adUseClient,
                           1000);
    // A placeholder statement here too: OpenRecord replaces it, depending on whether a case was
    // given.
    core::SetupDataControl(adoCases, cs, QStringLiteral("SELECT ID, [Docket Number] FROM Cases WHERE [ID] = -1"),
                           ui::DataSource::adUseClient, 25);
    ignoreDataErrors({&adoAgencies, &adoCases});
    bindFields();
    view_ = std::make_unique<ScheduleView>(ScheduleControlsOf(*this, &record_));
    // Has to exist before the subclass constructor goes on, because its handlers connect to
    // rules->notes and rules->supervisorNotes.
    rules = new ScheduleFieldRules({this, OkButton, Text1, Text2, Text7, Text8, Text9, DataCombo1});
    // The check is skipped once Cancel is pressed, so a half-typed date does not hold up someone
    // who is leaving.
    core::OnLostFocus(Text11, [this] {
        if (!cancelPressed())
            CheckDateBox(Text11, false);
    });
    // Takes the starting date box as well, since the ending date is checked together with it.
    core::OnLostFocus(Text12, [this] {
        if (!cancelPressed())
            CheckEndingDate(Text12, Text11, false);
    });
    // Needs no cancelPressed() test of its own: CheckAgencyDisqualification passes that state on.
    core::OnLostFocus(DataCombo1, [this] { CheckAgencyDisqualification(); });
    // a press on Cancel that was not followed by its click is forgotten
    // once the focus moves on, so the checks on leaving a box come back
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // `now` is null when the application loses the focus, and isAncestorOf is false for a
        // widget in another window; in both cases the press is kept. Focus on CancelButton itself
        // keeps it too, as that is part of pressing it.
        if (now && now != CancelButton && isAncestorOf(now))
            clearCancelPressed();
    });
}

// Defined here and not in the header, because the unique_ptr in view_ needs the complete
// ScheduleView to delete it, and the header only declares that class.
ScheduleWindowBase::~ScheduleWindowBase() = default;

// Creates the controls with the window as parent, so Qt deletes them along with it. No layout is
// set here: the subclass places them later, and some move to another parent then.
void ScheduleWindowBase::makeControls()
{
    DataCombo2 = core::MakeDataCombo(this, "DataCombo2");
    DataCombo1 = core::MakeDataCombo(this, "DataCombo1");
    Text3 = core::MakeLineBox(this, "Text3");
    Text3->setReadOnly(true);
    Text3->setFocusPolicy(Qt::ClickFocus); // shown, not typed in: Tab passes it
    Text7 = core::MakeLineBox(this, "Text7");
    Text7->setMaximumWidth(70);
    core::MakeLineBoxes(this, {{Text8, "Text8", 30}, {Text11, "Text11", 12}, {Text12, "Text12", 12}, {Text9, "Text9"}});
    Combo1 = core::Named(new QComboBox(this), "Combo1");
    // The increment is read once, when the window is built, so a changed setting shows in the next
    // window and not in one already open.
    Combo1->addItems(MinuteValues(core::GetWorkIncrementMinutes()));
    cboAttendance = core::Named(new QComboBox(this), "cboAttendance");
    cboAttitude = core::Named(new QComboBox(this), "cboAttitude");
    cboPunctuality = core::Named(new QComboBox(this), "cboPunctuality");
    cboQuality = core::Named(new QComboBox(this), "cboQuality");
    // The four boxes get the same entries in the same order, so an index stands for the same
    // rating in each.
    for (QComboBox* box : {cboAttendance, cboAttitude, cboPunctuality, cboQuality})
        box->addItems(RatingEntries());
    Text1 = core::Named(new QPlainTextEdit(this), "Text1");
    Text2 = core::Named(new QPlainTextEdit(this), "Text2");
    for (int i = 0; i < 4; ++i) {
        // a long name or address is cut with "...", never squeezing the fields
        lblClientInfo[i] = new ui::ElidedLabel(this);
        lblClientInfo[i]->setObjectName(QStringLiteral("lblClientInfo_%1").arg(i));
    }
    QFont bold = lblClientInfo[0]->font();
    bold.setBold(true);
    lblClientInfo[0]->setFont(bold);
    lblHours = core::Named(new QLabel(this), "lblHours");
    lblQueueStatus = core::Named(new QLabel(this), "lblQueueStatus");
    QPalette red = lblQueueStatus->palette();
    red.setColor(QPalette::WindowText, Qt::darkRed);
    lblQueueStatus->setPalette(red);
    // The pairs hold the addresses of the member pointers, so the assignment through *label fills
    // the members themselves. The first entry spells out std::pair to give the list its type.
    for (auto [label, name] : {std::pair{&Label5, "Label5"},
                               {&Label4, "Label4"},
                               {&Label3, "Label3"},
                               {&Label2, "Label2"},
                               {&Label9, "Label9"},
                               {&Label8, "Label8"}})
        *label = core::Named(new QLabel(this), name);
    makeOkCancel(this);
}

// Ties boxes to columns of the row in edit_. The dates, the minutes and the four ratings are not
// bound here: LoadRecord has view_ fill the unbound values, so a box added without a binding needs
// handling there and when the row is written.
void ScheduleWindowBase::bindFields()
{
    // The box shows Display Name but works with ID, which is what goes into Agency ID; DataCombo2
    // does the same with Docket Number and Case ID.
    DataCombo1->setRowSource(&adoAgencies, QStringLiteral("Display Name"), QStringLiteral("ID"));
    fields_.bind(DataCombo1, QStringLiteral("Agency ID"), db::Value(0));
    DataCombo2->setRowSource(&adoCases, QStringLiteral("Docket Number"), QStringLiteral("ID"));
    fields_.bind(DataCombo2, QStringLiteral("Case ID"), db::Value(0));
    fields_.bind({
        {Text1, "Supervisor_Notes"},
        {Text2, "Notes"},
        {Text3, "ID"},
        {Text7, "Occurance"},
        {Text8, "Supervisor"},
        {Text9, "Total Hours"},
    });
}

// The agency check can ask for the client when no row is open, so both a missing recordset and one
// at its end answer 0.
qint32 ScheduleWindowBase::clientId() const
{
    const db::Recordset* rs = edit_.recordset();
    return rs && !rs->Eof() ? rs->value(u"Client ID").toInt() : 0;
}

// Runs again when the window is reloaded, so it must not rely on a fresh window. When openOwnEntry
// answers false there is no row to show, and it returns before edit_.recordset() is dereferenced.
void ScheduleWindowBase::LoadRecord()
{
    showEditable(); // a window read-only before starts over
    if (!openOwnEntry([this] { return createRow(); }))
        return;
    db::Recordset& rs = *edit_.recordset();
    view_->fillUnbound(rs);
    showOwn(rs);
    setWindowTitle(AddMode() ? QStringLiteral("New Detail for Work Schedule") : QStringLiteral("Work Detail for Case"));
    // The hours found while reading the case are kept for showHours, the last step.
    const std::optional<qint64> hoursAssigned = view_->readCase(rs, CaseID(), editable(), AddMode());
    showPosting(rs);
    view_->showClient(rs);
    // Without the flag a reload would raise the minimum: a window enlarged to 1200 by 900 could no
    // longer be made smaller.
    if (!sizeRecorded_) {
        sizeRecorded_ = true;
        setMinimumSize(size()); // never smaller than at the first load
    }
    view_->showStamps(rs);
    view_->showHours(rs, DataID(), hoursAssigned);
}

// Writes the row over a connection of its own, apart from the one that later carries the edit.
// Both id and occurrence are set through references, so a repeated attempt overwrites what the one
// before left.
int ScheduleWindowBase::createRow()
{
    const qint32 caseId = CaseID();
    int occurrence = 0;
    qint32 id = 0;
    std::optional<db::DbError> failure;
    db::Connection c;
    if (!core::OpenConnection(c, core::session().MainConnectionString))
        return 0;
    const core::RetryOutcome outcome = core::RetryWrite([&] { id = addRow(c, caseId, occurrence); }, false, failure);
    // Closed before the message box, so the connection is not held while the user reads.
    core::CloseConnection(c);
    if (outcome != core::RetryOutcome::Done) {
        // With case 512 and number 3 this reads "Unable to add Case 512, work schedule occurance
        // 3."; the number is 0 if the attempt failed before one was given.
        QString text = QStringLiteral("Unable to add Case ") + QString::number(caseId)
                       + QStringLiteral(", work schedule occurance ") + QString::number(occurrence) + u'.';
        if (failure)
            text += QStringLiteral("\n\n") + failure->description();
        ui::MsgBox(text, ui::vbCritical);
        return 0;
    }
    return id;
}

// Answers false when useAccess turns down the result of the open, and then no agency list is
// built.
bool ScheduleWindowBase::OpenRecord()
{
    ui::WaitCursor hourglass;
    // With a case given the box lists that case alone; otherwise it lists them all, those without
    // a docket number first.
    if (CaseID() != 0)
        core::RefreshDataControl(adoCases, QStringLiteral("SELECT * FROM [Cases] WHERE [ID] = ?"), {db::Value(CaseID())});
    else
        core::RefreshDataControl(adoCases, QStringLiteral("SELECT * FROM [Cases] ORDER BY [Docket Number] NULLS FIRST"));
    if (!useAccess(edit_.open(DataID(), kRecordSql, QStringLiteral("Date Starting"))))
        return false;
    // Comes after the open because a subclass may look at the row: the schedule entry window's
    // wizard asks for its agency and posting.
    buildAgencyList();
    return true;
}

void ScheduleWindowBase::showPosting(const db::Recordset& rs)
{
    if (!rs.value(u"When Posted").isNull())
        view_->freezePosted();
}

bool ScheduleWindowBase::CheckAgencyDisqualification()
{
    // read on the record's own connection while it is open
    db::Connection* own = record_.connectionString() == core::session().MainConnectionString ? &record_.connection() : nullptr;
    // The scheduling:: prefix is needed: without it the name would find this member function and
    // not the free one. `own` is null when the record's connection string differs from the
    // session's.
    return scheduling::CheckAgencyDisqualification(cancelPressed(), DataCombo1, clientId(), lblQueueStatus, own);
}

// A false answer from CancelScheduleEdit leaves the window open with its edit.
void ScheduleWindowBase::CancelButton_Click()
{
    if (CancelScheduleEdit(edit_))
        unload();
}

bool ScheduleWindowBase::queryUnload(ui::CloseReason reason)
{
    // the close box is Cancel
    if (reason == ui::vbFormControlMenu)
        return CancelScheduleEdit(edit_);
    // Other reasons cancel nothing here; CancelButton_Click, for one, has already run
    // CancelScheduleEdit before it unloads.
    return true;
}

QHBoxLayout* ScheduleWindowBase::pair(QWidget* a, const char* text, QWidget* b)
{
    auto* l = new QHBoxLayout;
    l->addWidget(a, 1);
    l->addWidget(prompt(text));
    l->addWidget(b, 1);
    return l;
}

QGridLayout* ScheduleWindowBase::fieldsGrid(std::initializer_list<std::pair<const char*, QLayout*>> middle)
{
    auto* agency = new QHBoxLayout;
    agency->addWidget(DataCombo1);
    auto* id = new QHBoxLayout;
    id->addWidget(Text3);
    id->addStretch(2);
    auto* fields = new QGridLayout;
    int r = 0;
    // r moves on only after the prompt and its row are both placed, so they share a grid row.
    auto add = [&](const char* text, QLayout* row) {
        fields->addWidget(prompt(text), r, 0);
        fields->addLayout(row, r++, 1);
    };
    add("Docket Number", pair(DataCombo2, "Occurance", Text7));
    add("Agency", agency);
    for (const auto& [text, row] : middle)
        add(text, row);
    add("Database ID", id);
    return fields;
}

QLabel* ScheduleWindowBase::prompt(const char* text, QWidget* parent)
{
    return new QLabel(QString::fromLatin1(text), parent ? parent : this);
}

// Adding `box` to the layout makes the frame its parent, although makeControls created it as a
// child of the window.
QWidget* ScheduleWindowBase::framed(const char* title, QWidget* box, const char* hint)
{
    auto* frame = new QGroupBox(QString::fromLatin1(title), this);
    auto* layout = new QVBoxLayout(frame);
    if (hint)
        layout->addWidget(prompt(hint, frame));
    layout->addWidget(box);
    return frame;
}

QVBoxLayout* ScheduleWindowBase::clientColumn()
{
    auto* client = new QVBoxLayout;
    for (QLabel* l : lblClientInfo)
        client->addWidget(l);
    client->addStretch(1);
    return client;
}

QVBoxLayout* ScheduleWindowBase::buttonColumn(std::initializer_list<QWidget*> more)
{
    auto* right = new QVBoxLayout;
    right->addWidget(OkButton);
    right->addWidget(CancelButton);
    for (QWidget* w : more)
        right->addWidget(w);
    // Each stamp takes three lines: its caption, the date label and the label for who did it.
    for (auto [caption, a, b] : {std::tuple{"When Posted:", Label5, Label4}, std::tuple{"Date Created:", Label3, Label2},
                                 std::tuple{"Last Updated:", Label9, Label8}}) {
        right->addWidget(prompt(caption));
        right->addWidget(a);
        right->addWidget(b);
    }
    right->addStretch(1);
    return right;
}

// Call this once and last: it sets the window's own layout, and Qt refuses a second one. The
// layouts passed in have no parent until they are added here. Fields and client block share the
// width 3 to 2, and `lower` takes the spare height.
void ScheduleWindowBase::arrange(QGridLayout* fields, QVBoxLayout* client, QWidget* lower, QVBoxLayout* buttons)
{
    fields->setColumnStretch(1, 1);
    auto* upper = new QHBoxLayout;
    upper->addLayout(fields, 3);
    upper->addSpacing(12);
    upper->addLayout(client, 2);
    auto* left = new QVBoxLayout;
    left->addLayout(upper);
    left->addWidget(lblHours);
    left->addWidget(lblQueueStatus);
    left->addWidget(lower, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
}

} // namespace scheduling
