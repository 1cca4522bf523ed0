// The quick-add window's construction: its controls and their layout, the
// data-source controls, the rating and minutes lists, the bound fields and
// the handlers of its boxes and buttons.
#include "scheduling/frmSchedQuickAddMaint.h"

#include "core/DataControls.h"
#include "core/FocusEvents.h"
#include "core/LayoutHelpers.h"
#include "core/Session.h"
#include "core/SettingsReaders.h"
#include "core/TabOrder.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/MousePointer.h"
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

frmSchedQuickAddMaint::frmSchedQuickAddMaint()
    : core::DetailWindowBase(QStringLiteral("frmSchedQuickAddMaint"), QStringLiteral("Work Schedules"),
                             {u"Created By", u"Date Created", u"Updated By", u"Last Updated"}, QStringLiteral("AdoWorkSchedule"))
{
    ui::WaitCursor hourglass;
    setWindowTitle(QStringLiteral("Completed Work Schedule Quick Add"));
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
    connectHandlers();
    core::SetTabOrder({DataCombo2, Text7, DataCombo1, Text8, Text11, Text12, Text9, Combo1, cboAttendance, cboAttitude,
                       cboPunctuality, cboQuality, Text1, Text2, OkButton, CancelButton});
    resize(760, 560);
    core::FitFormToWorkArea(this);
}

frmSchedQuickAddMaint::~frmSchedQuickAddMaint() = default;

void frmSchedQuickAddMaint::buildControls()
{
    DataCombo2 = named(new ui::DataCombo(this), "DataCombo2");
    DataCombo1 = named(new ui::DataCombo(this), "DataCombo1");
    Text3 = line(this, "Text3");
    Text3->setReadOnly(true);
    Text7 = line(this, "Text7");
    Text8 = line(this, "Text8", 30);
    Text11 = line(this, "Text11", 12);
    Text12 = line(this, "Text12", 12);
    Text9 = line(this, "Text9");
    Combo1 = named(new QComboBox(this), "Combo1");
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
    for (auto [label, name] : {std::pair{&Label5, "Label5"},
                               {&Label4, "Label4"},
                               {&Label3, "Label3"},
                               {&Label2, "Label2"},
                               {&Label9, "Label9"},
                               {&Label8, "Label8"}})
        *label = named(new QLabel(this), name);
    OkButton = named(new QPushButton(QStringLiteral("&OK"), this), "OkButton");
    CancelButton = named(new QPushButton(QStringLiteral("Cancel"), this), "CancelButton");

    // the schedule's fields
    auto* fields = new QGridLayout;
    Text7->setMaximumWidth(70);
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
    fields->addWidget(Text8, r++, 1);
    fields->addWidget(prompt(this, "Starting"), r, 0);
    fields->addLayout(pair(Text11, "Ending", Text12), r++, 1);
    fields->addWidget(prompt(this, "Total Hours"), r, 0);
    fields->addLayout(pair(Text9, "Minutes", Combo1), r++, 1);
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
    auto* completed = prompt(this, "This schedule will be marked as completed.");
    QFont italic = completed->font();
    italic.setItalic(true);
    completed->setFont(italic);
    client->addWidget(completed);

    auto* upper = new QHBoxLayout;
    upper->addLayout(fields, 3);
    upper->addSpacing(12);
    upper->addLayout(client, 2);

    // the ratings and the two notes boxes
    cboAttendance = named(new QComboBox(this), "cboAttendance");
    cboAttitude = named(new QComboBox(this), "cboAttitude");
    cboPunctuality = named(new QComboBox(this), "cboPunctuality");
    cboQuality = named(new QComboBox(this), "cboQuality");
    auto* ratings = new QGridLayout;
    int row = 0;
    for (auto [text, box] : {std::pair{"Attendance", cboAttendance},
                             {"Attitude", cboAttitude},
                             {"Punctuality", cboPunctuality},
                             {"Work Quality", cboQuality}}) {
        ratings->addWidget(prompt(this, text), row, 0);
        ratings->addWidget(box, row++, 1);
    }
    ratings->setRowStretch(row, 1);
    auto* comments = new QGroupBox(QStringLiteral("Supervisor Comments "), this);
    Text1 = named(new QPlainTextEdit(comments), "Text1");
    (new QVBoxLayout(comments))->addWidget(Text1);
    auto* notes = new QGroupBox(QStringLiteral("Notes "), this);
    Text2 = named(new QPlainTextEdit(notes), "Text2");
    auto* notesLayout = new QVBoxLayout(notes);
    notesLayout->addWidget(prompt(notes, "Press F12 for date/time/user stamp."));
    notesLayout->addWidget(Text2);
    auto* lower = new QHBoxLayout;
    lower->addLayout(ratings);
    lower->addWidget(comments, 1);
    lower->addWidget(notes, 1);

    auto* right = new QVBoxLayout;
    right->addWidget(OkButton);
    right->addWidget(CancelButton);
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
    left->addLayout(lower, 1);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right);
}

void frmSchedQuickAddMaint::fillLists()
{
    for (QComboBox* box : {cboAttendance, cboAttitude, cboPunctuality, cboQuality})
        box->addItems(RatingEntries());
    Combo1->addItems(MinuteValues(core::GetWorkIncrementMinutes()));
}

void frmSchedQuickAddMaint::BindFields()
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
}

void frmSchedQuickAddMaint::connectHandlers()
{
    core::OnFocusIn(Text7, [this] { Text7_GotFocus(); });
    core::OnLostFocus(Text11, [this] {
        if (!cancelPressed())
            ValidateStartDate(Text11, false);
    });
    core::OnLostFocus(Text12, [this] {
        if (!cancelPressed())
            ValidateEndDate(Text12, false);
    });
    core::OnLostFocus(DataCombo1, [this] { CheckAgencyDisqualification(); });
    // a press on Cancel that was not followed by its click is forgotten
    // once the focus moves on, so the checks on leaving a box come back
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && now != CancelButton && isAncestorOf(now))
            clearCancelPressed();
    });
}

} // namespace scheduling
