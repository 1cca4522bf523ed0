// The work-schedule window's construction: its own controls (day, times,
// completion, the tabs with the agency wizard, unposting and printing),
// their layout, bound fields and handlers.
#include "scheduling/frmSchedClientMaint.h"

#include "core/FocusEvents.h"
#include "core/LayoutHelpers.h"
#include "core/NotesBox.h"
#include "core/TabOrder.h"
#include "core/TextBoxTools.h"
#include "core/WindowParts.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DataCombo.h"
#include "scheduling/AgencyWizard.h"
#include "scheduling/ScheduleDateChecks.h"
#include "scheduling/ScheduleFieldRules.h"
#include "scheduling/ScheduleMaintChecks.h"
#include "scheduling/ScheduleMaintCommands.h"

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

} // namespace

// The base constructor has already made the common controls and rules. Here buildControls must
// come before BindFields and SetTabOrder, which use its controls, and checks and commands before
// connectHandlers. The tab chain is kept as a member because focusNextPrevChild passes it on at
// each Tab press; Text3 is left out, as it takes the focus by click alone.
frmSchedClientMaint::frmSchedClientMaint()
    : ScheduleWindowBase(QStringLiteral("frmSchedClientMaint"), QStringLiteral("Work Schedule Entry"))
{
    buildControls();
    BindFields();
    checks = new ScheduleMaintChecks(*this);
    commands = new ScheduleMaintCommands(*this);
    connectHandlers();
    tabChain_ = {DataCombo2,   Text7,         DataCombo1,  Text8,          Text10,     Text11,        Text12,  Text13,
                 Text14,       Text9,         Combo1,      Check1,         optNone,    optPostalCode, optCity, optCounty,
                 Text4,        cboAttendance, cboAttitude, cboPunctuality, cboQuality, Text1,         Text2,   OkButton,
                 CancelButton, cmdUnpost,     optSchedule, optDirections,  cmdPrint};
    core::SetTabOrder(tabChain_);
    // Sized first, so the fitting to the work area has the last word. The first load then takes
    // the size it finds as the minimum.
    resize(820, 600);
    core::FitFormToWorkArea(this);
}

// Deleted in the reverse order of their making, while the controls still exist: Qt deletes the
// child widgets later, in the base destructor.
frmSchedClientMaint::~frmSchedClientMaint()
{
    delete commands;
    delete checks;
}

void frmSchedClientMaint::buildControls()
{
    Text10 = core::MakeLineBox(this, "Text10", 8);
    Text10->setMaximumWidth(90);
    Text13 = core::MakeLineBox(this, "Text13", 12);
    Text14 = core::MakeLineBox(this, "Text14", 12);
    Check1 = core::Named(new QCheckBox(QStringLiteral("Completed"), this), "Check1");
    cmdUnpost = core::Named(new QPushButton(QStringLiteral("&Unpost"), this), "cmdUnpost");
    auto* printing = new QGroupBox(QStringLiteral("Printing... "), this);
    // Radio buttons exclude each other among those with the same parent. With the group box as
    // parent, this pair stays independent of the wizard's options.
    optSchedule = core::Named(new QRadioButton(QStringLiteral("Schedule"), printing), "optSchedule");
    optDirections = core::Named(new QRadioButton(QStringLiteral("Directions"), printing), "optDirections");
    optSchedule->setChecked(true);
    cmdPrint = core::Named(new QPushButton(QStringLiteral("&Print..."), printing), "cmdPrint");
    auto* printLayout = new QVBoxLayout(printing);
    printLayout->addWidget(optSchedule);
    printLayout->addWidget(optDirections);
    printLayout->addWidget(cmdPrint);

    // the tabs: the agency wizard, the completion and the notes
    SSIndexTab1 = core::Named(new QTabWidget(this), "SSIndexTab1");
    auto* wizardPage = new QWidget(SSIndexTab1);
    // The wizard gets two functions and not fixed values, so it sees the row as it is at the time
    // of asking. The second names the case: the one the window was opened for or, when that is 0,
    // the one picked in DataCombo2.
    frmAgencyWizard = new scheduling::AgencyWizard(
        wizardPage, adoAgencies, DataCombo1,
        [this] {
            // the wizard is shown for an unposted schedule without agency
            const db::Recordset* rs = record();
            const bool found = rs && !rs->Eof();
            const qint32 agency = found ? rs->value(u"Agency ID").toInt() : 0;
            // An unposted row with agency 0 gives true; agency 7, a posting date or no row at all
            // gives false. showPosting makes a similar decision from the combo box.
            const bool shown = found && agency == 0 && rs->value(u"When Posted").isNull();
            return AgencyWizardState{AddMode(), found, shown, agency};
        },
        [this] { return CaseID() != 0 ? CaseID() : DataCombo2->boundText().toInt(); });
    // These point at the wizard's own buttons, so that the tab chain can name them; they must be
    // set before the constructor fills it.
    optNone = frmAgencyWizard->optNone;
    optPostalCode = frmAgencyWizard->optPostalCode;
    optCity = frmAgencyWizard->optCity;
    optCounty = frmAgencyWizard->optCounty;
    auto* wizardLayout = new QVBoxLayout(wizardPage);
    wizardLayout->addWidget(frmAgencyWizard);
    wizardLayout->addStretch(1);
    // The pages must be added in the order of the Tab values, 0 to 2, because the rest of the
    // window selects them by those numbers.
    SSIndexTab1->addTab(wizardPage, QStringLiteral("Agency Selection Wizard"));

    auto* completion = new QWidget(SSIndexTab1);
    Text4 = core::MakeLineBox(completion, "Text4", 12);
    auto* ratings = new QGridLayout;
    int row = 0;
    // The pair type is written out because a line box and combo boxes have to share QWidget* in
    // one list.
    for (auto [text, box] : {std::pair<const char*, QWidget*>{"Date Complete", Text4},
                             {"Attendance", cboAttendance},
                             {"Attitude", cboAttitude},
                             {"Punctuality", cboPunctuality},
                             {"Work Quality", cboQuality}}) {
        ratings->addWidget(prompt(text, completion), row, 0);
        ratings->addWidget(box, row++, 1);
    }
    // After five entries `row` is 5: that empty row takes the spare height and keeps the ratings
    // together at the top.
    ratings->setRowStretch(row, 1);
    auto* completionLayout = new QHBoxLayout(completion);
    completionLayout->addLayout(ratings);
    // Text1 leaves the window for this page here, and Text2 does the same on the notes page.
    completionLayout->addWidget(framed("Supervisor Comments ", Text1), 1);
    SSIndexTab1->addTab(completion, QStringLiteral("Final Completion Info"));

    auto* notesPage = new QWidget(SSIndexTab1);
    (new QVBoxLayout(notesPage))->addWidget(framed("Notes ", Text2, "Press F12 for date/time/user stamp."));
    SSIndexTab1->addTab(notesPage, QStringLiteral("Notes"));

    // the schedule's fields
    auto* hours = pair(Text9, "Minutes", Combo1);
    hours->addSpacing(12);
    hours->addWidget(Check1);
    // These four become grid rows 2 to 5, after the docket number and agency and before the
    // Database ID in row 6.
    QGridLayout* fields = fieldsGrid({{"Supervisor", pair(Text8, "Day", Text10)},
                                      {"Starting", pair(Text11, "Ending", Text12)},
                                      {"Times", pair(Text13, "to", Text14)},
                                      {"Total Hours", hours}});

    arrange(fields, clientColumn(), SSIndexTab1, buttonColumn({cmdUnpost, printing}));
}

// Runs in addition to the base's bindFields, which differs in its first letter alone. Text4 has no
// binding: showOwn fills it and writeUnbound stores it, so a change to how its date is kept has to
// be made in both.
void frmSchedClientMaint::BindFields()
{
    fields_.bind(Text10, QStringLiteral("Day"));
    fields_.bind(Text13, QStringLiteral("Starting Time"));
    fields_.bind(Text14, QStringLiteral("Ending Time"));
    fields_.bind(Check1, QStringLiteral("Completed"));
}

// Several handlers bring a page forward when something on it takes the focus or asks to be shown,
// so the user does not end up on a hidden page.
void frmSchedClientMaint::connectHandlers()
{
    core::OnFocusIn(Text7, [this] { Text7_GotFocus(); });
    core::OnLostFocus(Text4, [this] {
        if (!cancelPressed())
            checks->CheckDateBox(Text4, false);
    });
    // clicked comes from the user and not from setChecked, so ticking the box in code while a row
    // loads does not move the window to the completion page.
    connect(Check1, &QCheckBox::clicked, this, &frmSchedClientMaint::Check1_Click);
    core::OnFocusIn(cboAttendance, [this] { SSIndexTab1->setCurrentIndex(CompletionInfo); });
    connect(frmAgencyWizard, &scheduling::AgencyWizard::wantsShown, this, [this] { SSIndexTab1->setCurrentIndex(AgencyWizard); });
    connect(rules->supervisorNotes, &core::NotesBox::focusIn, this, [this] { SSIndexTab1->setCurrentIndex(CompletionInfo); });
    connect(rules->notes, &core::NotesBox::focusIn, this, [this] { SSIndexTab1->setCurrentIndex(NotesTab); });
    // textEdited is sent for typing but not for setText, so text set in code does not set this
    // handler off again.
    connect(Text10, &QLineEdit::textEdited, this, [this] { core::ProperCaseText(Text10); });
    connect(cmdUnpost, &QPushButton::clicked, this, &frmSchedClientMaint::cmdUnpost_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmSchedClientMaint::cmdPrint_Click);
}

} // namespace scheduling
