// The work-schedule window's construction: its controls and their layout,
// the data-source controls, the rating and minutes lists, the bound fields
// and the handlers of its boxes and buttons.
#include "scheduling/frmSchedClientMaint.h"

#include "core/DataControls.h"
#include "core/FocusEvents.h"
#include "core/LayoutHelpers.h"
#include "core/NotesBox.h"
#include "core/Session.h"
#include "core/SettingsReaders.h"
#include "core/TabOrder.h"
#include "core/TextBoxTools.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/MousePointer.h"
#include "scheduling/AgencyWizard.h"
#include "scheduling/ScheduleFieldRules.h"
#include "scheduling/ScheduleMaintChecks.h"
#include "scheduling/ScheduleMaintCommands.h"
#include "scheduling/ScheduleView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace scheduling {

namespace {

template <class W> W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QLineEdit* line(QWidget* parent, const char* name, int maxLength = 0)
{
    auto* box = named(new QLineEdit(parent), name);
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    return box;
}

QLabel* prompt(QWidget* parent, const char* text) { return new QLabel(QString::fromLatin1(text), parent); }

} // namespace

frmSchedClientMaint::frmSchedClientMaint()
    : core::DetailWindowBase(QStringLiteral("frmSchedClientMaint"), QStringLiteral("Work Schedules"),
                             {u"Created By", u"Date Created", u"Updated By", u"Last Updated"}, QStringLiteral("AdoWorkSchedule"))
{
    ui::WaitCursor hourglass;
    setWindowTitle(QStringLiteral("Work Schedule Entry"));
    buildControls();
    setOkCancel(OkButton, CancelButton);
    setDefaultButton(OkButton);
    setUpRecord(QStringLiteral("SELECT * FROM [Work Schedules] WHERE [ID] = -1"));
    setCloseButtonDisabled(false); // the close box stays: it acts as Cancel
    const QString& cs = core::session().MainConnectionString;
    core::SetupDataControl(adoAgencies, cs,
                           QStringLiteral("SELECT ID, Name + ' (' + City + ')' AS [Display Name] FROM Agencies WHERE [ID] = -1"),
                           ui::DataSource::adUseClient, 25);
    core::SetupDataControl(adoCases, cs, QStringLiteral("SELECT ID, [Docket Number] FROM Cases WHERE [ID] = -1"),
                           ui::DataSource::adUseClient, 25);
    ignoreDataErrors({&adoAgencies, &adoCases});
    fillLists();
    BindFields();
    view_ = std::make_unique<ScheduleView>(ScheduleControlsOf(*this, &record_));
    rules = new ScheduleFieldRules({this, OkButton, Text1, Text2, Text7, Text8, Text9, DataCombo1});
    checks = new ScheduleMaintChecks(*this);
    commands = new ScheduleMaintCommands(*this);
    connectHandlers();
    core::SetTabOrder({DataCombo2,   Text7,         DataCombo1,  Text8,          Text10,     Text11,        Text12,  Text13,
                       Text14,       Text9,         Combo1,      Check1,         optNone,    optPostalCode, optCity, optCounty,
                       Text4,        cboAttendance, cboAttitude, cboPunctuality, cboQuality, Text1,         Text2,   OkButton,
                       CancelButton, cmdUnpost,     optSchedule, optDirections,  cmdPrint});
    resize(820, 600);
    core::FitFormToWorkArea(this);
}

frmSchedClientMaint::~frmSchedClientMaint()
{
    delete commands;
    delete checks;
}

void frmSchedClientMaint::buildControls()
{
    DataCombo2 = named(new ui::DataCombo(this), "DataCombo2");
    DataCombo1 = named(new ui::DataCombo(this), "DataCombo1");
    Text3 = line(this, "Text3");
    Text3->setReadOnly(true);
    Text7 = line(this, "Text7");
    Text8 = line(this, "Text8", 30);
    Text10 = line(this, "Text10", 8);
    Text11 = line(this, "Text11", 12);
    Text12 = line(this, "Text12", 12);
    Text13 = line(this, "Text13", 12);
    Text14 = line(this, "Text14", 12);
    Text9 = line(this, "Text9");
    Combo1 = named(new QComboBox(this), "Combo1");
    Check1 = named(new QCheckBox(QStringLiteral("Completed"), this), "Check1");
    for (int i = 0; i < 4; ++i) {
        lblClientInfo[i] = new QLabel(this);
        lblClientInfo[i]->setObjectName(QStringLiteral("lblClientInfo_%1").arg(i));
    }
    QFont bold = lblClientInfo[0]->font();
    bold.setBold(true);
    lblClientInfo[0]->setFont(bold);
    lblHours = named(new QLabel(this), "lblHours");
    lblQueueStatus = named(new QLabel(this), "lblQueueStatus");
    QPalette red = lblQueueStatus->palette();
    red.setColor(QPalette::WindowText, Qt::darkRed);
    lblQueueStatus->setPalette(red);
    for (QLabel** l : {&Label5, &Label4, &Label3, &Label2, &Label9, &Label8})
        *l = new QLabel(this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label4->setObjectName(QStringLiteral("Label4"));
    Label3->setObjectName(QStringLiteral("Label3"));
    Label2->setObjectName(QStringLiteral("Label2"));
    Label9->setObjectName(QStringLiteral("Label9"));
    Label8->setObjectName(QStringLiteral("Label8"));

    OkButton = named(new QPushButton(QStringLiteral("&OK"), this), "OkButton");
    CancelButton = named(new QPushButton(QStringLiteral("Cancel"), this), "CancelButton");
    cmdUnpost = named(new QPushButton(QStringLiteral("&Unpost"), this), "cmdUnpost");
    auto* printing = new QGroupBox(QStringLiteral("Printing... "), this);
    optSchedule = named(new QRadioButton(QStringLiteral("Schedule"), printing), "optSchedule");
    optDirections = named(new QRadioButton(QStringLiteral("Directions"), printing), "optDirections");
    optSchedule->setChecked(true);
    cmdPrint = named(new QPushButton(QStringLiteral("&Print..."), printing), "cmdPrint");
    auto* printLayout = new QVBoxLayout(printing);
    printLayout->addWidget(optSchedule);
    printLayout->addWidget(optDirections);
    printLayout->addWidget(cmdPrint);

    // the tabs: the agency wizard, the completion and the notes
    SSIndexTab1 = named(new QTabWidget(this), "SSIndexTab1");
    auto* wizardPage = new QWidget(SSIndexTab1);
    frmAgencyWizard = new scheduling::AgencyWizard(
        wizardPage, adoAgencies, DataCombo1,
        [this] {
            // the wizard is shown for an unposted schedule without agency
            const db::Recordset* rs = record();
            const bool found = rs && !rs->Eof();
            const qint32 agency = found ? rs->value(u"Agency ID").toInt() : 0;
            const bool shown = found && agency == 0 && rs->value(u"When Posted").isNull();
            return AgencyWizardState{AddMode(), found, shown, agency};
        },
        [this] { return CaseID() != 0 ? CaseID() : DataCombo2->boundText().toInt(); });
    optNone = frmAgencyWizard->optNone;
    optPostalCode = frmAgencyWizard->optPostalCode;
    optCity = frmAgencyWizard->optCity;
    optCounty = frmAgencyWizard->optCounty;
    auto* wizardLayout = new QVBoxLayout(wizardPage);
    wizardLayout->addWidget(frmAgencyWizard);
    wizardLayout->addStretch(1);
    SSIndexTab1->addTab(wizardPage, QStringLiteral("Agency Selection Wizard"));

    auto* completion = new QWidget(SSIndexTab1);
    Text4 = line(completion, "Text4", 12);
    cboAttendance = named(new QComboBox(completion), "cboAttendance");
    cboAttitude = named(new QComboBox(completion), "cboAttitude");
    cboPunctuality = named(new QComboBox(completion), "cboPunctuality");
    cboQuality = named(new QComboBox(completion), "cboQuality");
    auto* comments = new QGroupBox(QStringLiteral("Supervisor Comments "), completion);
    Text1 = named(new QPlainTextEdit(comments), "Text1");
    (new QVBoxLayout(comments))->addWidget(Text1);
    auto* ratings = new QGridLayout;
    ratings->addWidget(prompt(completion, "Date Complete"), 0, 0);
    ratings->addWidget(Text4, 0, 1);
    ratings->addWidget(prompt(completion, "Attendance"), 1, 0);
    ratings->addWidget(cboAttendance, 1, 1);
    ratings->addWidget(prompt(completion, "Attitude"), 2, 0);
    ratings->addWidget(cboAttitude, 2, 1);
    ratings->addWidget(prompt(completion, "Punctuality"), 3, 0);
    ratings->addWidget(cboPunctuality, 3, 1);
    ratings->addWidget(prompt(completion, "Work Quality"), 4, 0);
    ratings->addWidget(cboQuality, 4, 1);
    ratings->setRowStretch(5, 1);
    auto* completionLayout = new QHBoxLayout(completion);
    completionLayout->addLayout(ratings);
    completionLayout->addWidget(comments, 1);
    SSIndexTab1->addTab(completion, QStringLiteral("Final Completion Info"));

    auto* notesPage = new QWidget(SSIndexTab1);
    auto* notes = new QGroupBox(QStringLiteral("Notes "), notesPage);
    Text2 = named(new QPlainTextEdit(notes), "Text2");
    auto* notesLayout = new QVBoxLayout(notes);
    notesLayout->addWidget(prompt(notes, "Press F12 for date/time/user stamp."));
    notesLayout->addWidget(Text2);
    (new QVBoxLayout(notesPage))->addWidget(notes);
    SSIndexTab1->addTab(notesPage, QStringLiteral("Notes"));

    // the schedule's fields
    auto* fields = new QGridLayout;
    Text7->setMaximumWidth(70);
    Text10->setMaximumWidth(90);
    auto pair = [this](QWidget* a, const char* text, QWidget* b) {
        auto* l = new QHBoxLayout;
        l->addWidget(a, 1);
        l->addWidget(prompt(this, text));
        l->addWidget(b, 1);
        return l;
    };
    int r = 0;
    fields->addWidget(prompt(this, "Docket Number"), r, 0);
    fields->addLayout(pair(DataCombo2, "Occurance", Text7), r++, 1);
    fields->addWidget(prompt(this, "Agency"), r, 0);
    fields->addWidget(DataCombo1, r++, 1);
    fields->addWidget(prompt(this, "Supervisor"), r, 0);
    fields->addLayout(pair(Text8, "Day", Text10), r++, 1);
    fields->addWidget(prompt(this, "Starting"), r, 0);
    fields->addLayout(pair(Text11, "Ending", Text12), r++, 1);
    fields->addWidget(prompt(this, "Times"), r, 0);
    fields->addLayout(pair(Text13, "to", Text14), r++, 1);
    auto* hours = pair(Text9, "Minutes", Combo1);
    hours->addSpacing(12);
    hours->addWidget(Check1);
    fields->addWidget(prompt(this, "Total Hours"), r, 0);
    fields->addLayout(hours, r++, 1);
    fields->addWidget(prompt(this, "Database ID"), r, 0);
    auto* id = new QHBoxLayout;
    id->addWidget(Text3);
    id->addStretch(2);
    fields->addLayout(id, r++, 1);
    fields->setColumnStretch(1, 1);

    auto* client = new QVBoxLayout;
    for (QLabel* l : lblClientInfo)
        client->addWidget(l);
    client->addStretch(1);

    auto* upper = new QHBoxLayout;
    upper->addLayout(fields, 3);
    upper->addSpacing(12);
    upper->addLayout(client, 2);

    auto* right = new QVBoxLayout;
    right->addWidget(OkButton);
    right->addWidget(CancelButton);
    right->addWidget(cmdUnpost);
    right->addWidget(printing);
    for (auto [caption, a, b] : {std::tuple{"When Posted:", Label5, Label4}, std::tuple{"Date Created:", Label3, Label2},
                                 std::tuple{"Last Updated:", Label9, Label8}}) {
        right->addWidget(prompt(this, caption));
        right->addWidget(a);
        right->addWidget(b);
    }
    right->addStretch(1);

    auto* left = new QVBoxLayout;
    left->addLayout(upper);
    left->addWidget(lblHours);
    left->addWidget(lblQueueStatus);
    left->addWidget(SSIndexTab1, 1);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right);
}

void frmSchedClientMaint::fillLists()
{
    for (QComboBox* box : {cboAttendance, cboAttitude, cboPunctuality, cboQuality})
        box->addItems(RatingEntries());
    Combo1->addItems(MinuteValues(core::GetWorkIncrementMinutes()));
}

void frmSchedClientMaint::BindFields()
{
    DataCombo1->setRowSource(&adoAgencies, QStringLiteral("Display Name"), QStringLiteral("ID"));
    fields_.bind(DataCombo1, QStringLiteral("Agency ID"), db::Value(0));
    DataCombo2->setRowSource(&adoCases, QStringLiteral("Docket Number"), QStringLiteral("ID"));
    fields_.bind(DataCombo2, QStringLiteral("Case ID"), db::Value(0));
    fields_.bind(Text1, QStringLiteral("Supervisor_Notes"));
    fields_.bind(Text2, QStringLiteral("Notes"));
    fields_.bind(Text3, QStringLiteral("ID"));
    fields_.bind(Text7, QStringLiteral("Occurance"));
    fields_.bind(Text8, QStringLiteral("Supervisor"));
    fields_.bind(Text9, QStringLiteral("Total Hours"));
    fields_.bind(Text10, QStringLiteral("Day"));
    fields_.bind(Text13, QStringLiteral("Starting Time"));
    fields_.bind(Text14, QStringLiteral("Ending Time"));
    fields_.bind(Check1, QStringLiteral("Completed"));
}

void frmSchedClientMaint::connectHandlers()
{
    core::OnFocusIn(Text7, [this] { Text7_GotFocus(); });
    for (QLineEdit* date : {Text4, Text11})
        core::OnLostFocus(date, [this, date] {
            if (!cancelPressed())
                checks->CheckDateBox(date, false);
        });
    core::OnLostFocus(Text12, [this] {
        if (!cancelPressed())
            checks->CheckEndingDate(Text12, false);
    });
    core::OnLostFocus(DataCombo1, [this] { checks->CheckAgencyDisqualification(); });
    connect(Check1, &QCheckBox::clicked, this, &frmSchedClientMaint::Check1_Click);
    core::OnFocusIn(cboAttendance, [this] { SSIndexTab1->setCurrentIndex(CompletionInfo); });
    connect(frmAgencyWizard, &scheduling::AgencyWizard::wantsShown, this, [this] { SSIndexTab1->setCurrentIndex(AgencyWizard); });
    connect(rules->supervisorNotes, &core::NotesBox::focusIn, this, [this] { SSIndexTab1->setCurrentIndex(CompletionInfo); });
    connect(rules->notes, &core::NotesBox::focusIn, this, [this] { SSIndexTab1->setCurrentIndex(NotesTab); });
    connect(Text10, &QLineEdit::textEdited, this, [this] { core::ProperCaseText(Text10); });
    connect(cmdUnpost, &QPushButton::clicked, this, &frmSchedClientMaint::cmdUnpost_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmSchedClientMaint::cmdPrint_Click);
    // a press on Cancel that was not followed by its click is forgotten
    // once the focus moves on, so the checks on leaving a box come back
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && now != CancelButton && isAncestorOf(now))
            clearCancelPressed();
    });
}

} // namespace scheduling
