#include "cases/CaseWindowLayout.h"

#include "cases/frmCaseMaint.h"
#include "core/TabOrder.h"
#include "core/WindowParts.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ElidedLabel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace cases {

namespace {

QLineEdit* line(QWidget* parent, const char* name, int maxLength = 0, int width = 0)
{
    auto* box = core::Named(new QLineEdit(parent), QString::fromLatin1(name));
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    if (width > 0)
        box->setFixedWidth(width);
    return box;
}

ui::DataCombo* combo(QWidget* parent, const char* name, int minWidth = 0)
{
    auto* c = core::Named(new ui::DataCombo(parent), QString::fromLatin1(name));
    if (minWidth > 0)
        c->setMinimumWidth(minWidth);
    return c;
}


// A small "X" beside a combo box.
QPushButton* clearButton(QWidget* parent, const char* name, const char* tip)
{
    auto* b = core::MakeButton(parent, "X", QString::fromLatin1(name));
    b->setFixedWidth(26);
    b->setToolTip(QString::fromLatin1(tip));
    b->setEnabled(false);
    return b;
}

// A combo with its clear button after it.
QHBoxLayout* withClear(ui::DataCombo* c, QPushButton* clear)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    row->addWidget(c, 1);
    row->addWidget(clear);
    return row;
}

// A page: its contents at the left (over the whole height), the column of
// buttons at the right.
QWidget* page(QTabWidget* tabs, const char* frame, QLayout* contents, std::initializer_list<QWidget*> buttons,
              QWidget* afterButtons = nullptr)
{
    auto* p = core::Named(new QWidget(tabs), QString::fromLatin1(frame));
    auto* row = new QHBoxLayout(p);
    row->addLayout(contents, 1);
    auto* column = new QVBoxLayout;
    for (QWidget* b : buttons) {
        b->setFixedWidth(90);
        column->addWidget(b);
    }
    if (afterButtons)
        column->addWidget(afterButtons);
    column->addStretch(1);
    row->addLayout(column);
    return p;
}

QVBoxLayout* only(QWidget* w)
{
    auto* l = new QVBoxLayout;
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(w);
    return l;
}

ui::DataGrid* grid(QWidget* parent, const char* name)
{
    auto* g = core::Named(new ui::DataGrid(parent), QString::fromLatin1(name));
    g->setMinimumHeight(110);
    return g;
}

// Two columns of prompts and boxes, so that the window with the column at its
// right fits a screen 1024 pixels wide.
void buildUpperPart(frmCaseMaint& w, QGridLayout* g)
{
    QWidget* p = &w;
    w.Text8 = line(p, "Text8", 8, 80);
    w.Text8->setEnabled(false);
    w.Text3 = line(p, "Text3", 0, 80);
    w.Text3->setEnabled(false);
    w.DataCombo4 = combo(p, "DataCombo4", 180);
    w.dcmbClasses = combo(p, "dcmbClasses", 180);
    w.txtDocketNumber = line(p, "txtDocketNumber", 30);
    w.txtFileNumber = line(p, "txtFileNumber", 10, 100);
    w.Text12 = line(p, "Text12", 1, 30);
    w.Text11 = line(p, "Text11", 1, 30);
    w.txtRecordsCheck = line(p, "txtRecordsCheck", 0, 90);
    w.DataCombo1 = combo(p, "DataCombo1", 220);
    w.DataCombo2 = combo(p, "DataCombo2", 220);
    w.DataCombo3 = combo(p, "DataCombo3", 180);
    w.cmdClearCompletion = clearButton(p, "cmdClearCompletion", "Cliick here to clear the completion code.");
    w.Text1 = line(p, "Text1", 15);
    w.txtTotalFee = line(p, "txtTotalFee", 0, 90);
    w.txtTotalRestitution = line(p, "txtTotalRestitution", 0, 90);
    for (int i = 0; i < 2; ++i) {
        w.txtBalanceDue[i] = line(p, i ? "txtBalanceDue_1" : "txtBalanceDue_0", 0, 90);
        w.txtBalanceDue[i]->setEnabled(false);
    }
    w.Text9 = line(p, "Text9", 4, 60);
    w.Text4 = line(p, "Text4", 4, 60);
    w.dcmbOffices = combo(p, "dcmbOffices", 180);
    w.DataCombo5 = combo(p, "DataCombo5", 180);
    w.DataCombo6 = combo(p, "DataCombo6", 180);
    w.cmdClearProbationOfficer = clearButton(p, "cmdClearProbationOfficer", "Cliick here to clear the probation officer.");
    w.txtAlertMessage = line(p, "txtAlertMessage", 60);
    w.chkCounsel = core::Named(new QCheckBox(QStringLiteral("Allow Counsel Access to Case"), p), QStringLiteral("chkCounsel"));
    w.lblPrompts[2] = core::MakePrompt(p, "File Number");
    w.lblPrompts[24] = core::MakePrompt(p, "Sentencing Type");
    w.lblHours = core::Named(new QLabel(p), QStringLiteral("lblHours"));

    auto pair = [&](int row, int column, const char* caption, QWidget* field, int span = 1) {
        g->addWidget(core::MakePrompt(p, caption), row, column);
        g->addWidget(field, row, column + 1, 1, span);
    };
    auto pairLayout = [&](int row, int column, const char* caption, QLayout* field) {
        g->addWidget(core::MakePrompt(p, caption), row, column);
        g->addLayout(field, row, column + 1);
    };
    // boxes and their own prompts in one row, from the left
    auto boxes = [&](std::initializer_list<QWidget*> fields) {
        auto* l = new QHBoxLayout;
        for (QWidget* f : fields)
            l->addWidget(f);
        l->addStretch(1);
        return l;
    };
    pairLayout(0, 0, "Client ID", boxes({w.Text8, core::MakePrompt(p, "Case ID"), w.Text3}));
    pair(0, 2, "Case Type", w.DataCombo4);
    pair(1, 0, "Case Classification", w.dcmbClasses);
    pair(1, 2, "Docket Number", w.txtDocketNumber);
    g->addWidget(w.lblPrompts[2], 2, 0);
    g->addLayout(boxes({w.txtFileNumber}), 2, 1);
    pairLayout(2, 2, "Records Check", boxes({w.Text11, core::MakePrompt(p, "Date Checked"), w.txtRecordsCheck}));
    pair(3, 0, "Court Charge", w.DataCombo1, 3);
    pair(4, 0, "Referred By", w.DataCombo2);
    pairLayout(4, 2, "Probation Officer", withClear(w.DataCombo6, w.cmdClearProbationOfficer));
    pairLayout(5, 0, "Completion Code", withClear(w.DataCombo3, w.cmdClearCompletion));
    g->addWidget(w.lblPrompts[24], 5, 2);
    g->addWidget(w.DataCombo5, 5, 3);
    pair(6, 0, "Office Location", w.dcmbOffices);
    pair(6, 2, "Availability", w.Text1);
    pairLayout(7, 0, "Hours Assigned", boxes({w.Text9, core::MakePrompt(p, "Jail Time"), w.Text4}));
    pairLayout(7, 2, "Total Fee", boxes({w.txtTotalFee, core::MakePrompt(p, "Balance Due"), w.txtBalanceDue[0]}));
    pairLayout(8, 0, "Prob. Type", boxes({w.Text12}));
    pairLayout(8, 2, "Total Restitution", boxes({w.txtTotalRestitution, core::MakePrompt(p, "Balance Due"), w.txtBalanceDue[1]}));
    g->addWidget(w.chkCounsel, 9, 0, 1, 2);
    g->addWidget(w.lblHours, 9, 2, 1, 2);
    pair(10, 0, "Alert Message", w.txtAlertMessage, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
}

// The client block, the stamps and the buttons at the right.
QVBoxLayout* buildRightColumn(frmCaseMaint& w)
{
    QWidget* p = &w;
    auto* client = core::Named(new QGroupBox(QStringLiteral("Client"), p), QStringLiteral("fraClient"));
    auto* c = new QHBoxLayout(client);
    auto* names = new QVBoxLayout;
    for (int i = 0; i < 3; ++i) {
        // a long name or address is cut with "...", never widening the window
        w.lblName[i] = core::Named(new ui::ElidedLabel(client), QStringLiteral("lblName_%1").arg(i));
        names->addWidget(w.lblName[i]);
    }
    QFont bold = w.lblName[0]->font();
    bold.setBold(true);
    w.lblName[0]->setFont(bold);
    names->addStretch(1);
    c->addLayout(names, 1);
    w.imgClient = core::Named(new QLabel(client), QStringLiteral("imgClient"));
    w.imgClient->setFixedSize(72, 84);
    w.imgClient->setScaledContents(true);
    c->addWidget(w.imgClient, 0, Qt::AlignTop);

    auto* stamps = new QGridLayout;
    stamps->addWidget(core::MakePrompt(p, "Date Created:"), 0, 0, Qt::AlignTop);
    stamps->addWidget(core::MakePrompt(p, "Last Updated:"), 2, 0, Qt::AlignTop);
    for (int i = 0; i < 4; ++i) {
        w.lblAccess[i] = core::Named(new QLabel(p), QStringLiteral("lblAccess_%1").arg(i));
        w.lblAccess[i]->setMinimumWidth(150);
    }
    stamps->addWidget(w.lblAccess[0], 0, 1);
    stamps->addWidget(w.lblAccess[1], 1, 1);
    stamps->addWidget(w.lblAccess[2], 2, 1);
    stamps->addWidget(w.lblAccess[3], 3, 1);

    w.OkButton = core::MakeButton(p, "&OK", QStringLiteral("OkButton"));
    w.CancelButton = core::MakeButton(p, "Cancel", QStringLiteral("CancelButton"));
    w.cmdWaiting = core::MakeButton(p, "&Waiting...", QStringLiteral("cmdWaiting"));
    w.cmdPrint = core::MakeButton(p, "&Print", QStringLiteral("cmdPrint"));
    w.cmdTransfer = core::MakeButton(p, "&Transfer", QStringLiteral("cmdTransfer"));
    auto* buttons = new QGridLayout;
    buttons->addWidget(w.OkButton, 0, 0);
    buttons->addWidget(w.CancelButton, 0, 1);
    buttons->addWidget(w.cmdWaiting, 1, 0);
    buttons->addWidget(w.cmdPrint, 1, 1);
    buttons->addWidget(w.cmdTransfer, 2, 0);

    auto* column = new QVBoxLayout;
    column->addLayout(buttons);
    column->addWidget(client);
    column->addLayout(stamps);
    column->addStretch(1);
    return column;
}

QWidget* buildDatesPage(frmCaseMaint& w, QTabWidget* tabs)
{
    auto* dates = new QGridLayout;
    auto date = [&](const char* name, int row, int column, const char* caption) {
        QLineEdit* box = line(tabs, name, 0, 100);
        dates->addWidget(core::MakePrompt(tabs, caption), row, column);
        dates->addWidget(box, row, column + 1);
        return box;
    };
    w.Text10 = date("Text10", 0, 0, "Date Referred");
    w.Text13 = date("Text13", 0, 2, "Registration Date");
    w.Text2 = date("Text2", 0, 4, "Assigned Completion");
    w.Text14 = date("Text14", 1, 0, "Continuance Date");
    w.txtDateCompleted = date("txtDateCompleted", 1, 2, "Actual Completion");
    w.Text7 = line(tabs, "Text7", 3, 50);
    dates->addWidget(core::MakePrompt(tabs, "Interviewed By"), 1, 4);
    dates->addWidget(w.Text7, 1, 5);
    w.Text6 = date("Text6", 2, 0, "Next Scheduled Visit");
    dates->setColumnStretch(6, 1);
    w.grdNotices = grid(tabs, "grdNotices");
    const char* captions[] = {"&Add", "&Update", "&Remove"};
    for (int i = 0; i < 3; ++i)
        w.cmdNotices[i] = core::MakeButton(tabs, captions[i], QStringLiteral("cmdNotices_%1").arg(i));
    auto* contents = new QVBoxLayout;
    contents->addLayout(dates);
    contents->addWidget(w.grdNotices, 1);
    auto* p = core::Named(new QWidget(tabs), QStringLiteral("Frame5"));
    auto* row = new QHBoxLayout(p);
    row->addLayout(contents, 1);
    auto* column = new QVBoxLayout;
    column->addSpacing(dates->sizeHint().height() + contents->spacing());
    for (QPushButton* b : w.cmdNotices) {
        b->setFixedWidth(90);
        column->addWidget(b);
    }
    column->addStretch(1);
    row->addLayout(column);
    return p;
}

QWidget* buildNotesPage(frmCaseMaint& w, QTabWidget* tabs)
{
    w.rtxtNotes = core::Named(new QTextEdit(tabs), QStringLiteral("rtxtNotes"));
    w.rtxtNotes->setAcceptRichText(true);
    w.lblPrompts[21] = core::MakePrompt(tabs, "Press F12 to insert a date/time/user stamp.");
    w.cmdResetFont = core::MakeButton(tabs, "Reset Font", QStringLiteral("cmdResetFont"));
    w.cmdViewNotes = core::MakeButton(tabs, "Text Editor", QStringLiteral("cmdViewNotes"));
    auto* p = core::Named(new QWidget(tabs), QStringLiteral("Frame1"));
    auto* layout = new QVBoxLayout(p);
    layout->addWidget(w.rtxtNotes, 1);
    auto* foot = new QHBoxLayout;
    foot->addWidget(w.lblPrompts[21]);
    foot->addWidget(w.cmdResetFont);
    foot->addWidget(w.cmdViewNotes);
    foot->addStretch(1);
    layout->addLayout(foot);
    return p;
}

void buildTabs(frmCaseMaint& w, QTabWidget* tabs)
{
    const char* add3[] = {"&Add", "&Update", "&Remove"};
    const char* doc3[] = {"New", "Update", "Remove"};
    w.grdDocHistory = grid(tabs, "grdDocHistory");
    w.grdPayments = grid(tabs, "grdPayments");
    w.grdRestitution = grid(tabs, "grdRestitution");
    w.grdWorkSchedule = grid(tabs, "grdWorkSchedule");
    for (int i = 0; i < 3; ++i) {
        w.cmdDocHistory[i] = core::MakeButton(tabs, doc3[i], QStringLiteral("cmdDocHistory_%1").arg(i));
        w.cmdPayment[i] = core::MakeButton(tabs, add3[i], QStringLiteral("cmdPayment_%1").arg(i));
        w.cmdRestitution[i] = core::MakeButton(tabs, add3[i], QStringLiteral("cmdRestitution_%1").arg(i));
    }
    w.cmdDocHistory[1]->hide(); // never shown
    const char* schedule[] = {"&Add", "&Update", "&Remove", "&Print", "&Summary", "&Quick Add"};
    for (int i = 0; i < 6; ++i)
        w.cmdSchedule[i] = core::MakeButton(tabs, schedule[i], QStringLiteral("cmdSchedule_%1").arg(i));
    w.Check1 = core::Named(new QCheckBox(QStringLiteral("By Agency"), tabs), QStringLiteral("Check1"));

    tabs->addTab(buildDatesPage(w, tabs), QStringLiteral("Dates"));
    tabs->addTab(page(tabs, "fraDocHistory", only(w.grdDocHistory), {w.cmdDocHistory[0], w.cmdDocHistory[1], w.cmdDocHistory[2]}),
                 QStringLiteral("Document History"));
    tabs->addTab(page(tabs, "Frame2", only(w.grdPayments), {w.cmdPayment[0], w.cmdPayment[1], w.cmdPayment[2]}),
                 QStringLiteral("Fee Payments"));
    tabs->addTab(buildNotesPage(w, tabs), QStringLiteral("Notes"));
    w.Frame3 = page(tabs, "Frame3", only(w.grdRestitution), {w.cmdRestitution[0], w.cmdRestitution[1], w.cmdRestitution[2]});
    tabs->addTab(w.Frame3, QStringLiteral("Restitutions"));
    tabs->addTab(page(tabs, "Frame4", only(w.grdWorkSchedule),
                      {w.cmdSchedule[5], w.cmdSchedule[0], w.cmdSchedule[1], w.cmdSchedule[2], w.cmdSchedule[3], w.cmdSchedule[4]},
                      w.Check1),
                 QStringLiteral("Work Schedules"));
}

} // namespace

void LayOutCaseWindow(frmCaseMaint& w)
{
    auto* upper = new QGridLayout;
    buildUpperPart(w, upper);
    auto* left = new QVBoxLayout;
    left->addLayout(upper);
    left->addStretch(1);
    // the upper part keeps its size: the window's growth goes to the tabs
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addSpacing(8);
    top->addLayout(buildRightColumn(w));
    top->addStretch(1);

    w.SSIndexTab1 = core::Named(new QTabWidget(&w), QStringLiteral("SSIndexTab1"));
    buildTabs(w, w.SSIndexTab1);

    auto* layout = new QVBoxLayout(&w);
    layout->addLayout(top);
    layout->addWidget(w.SSIndexTab1, 1);

    core::SetTabOrder(CaseTabIndexes(w));
}

std::vector<QWidget*> CaseTabIndexes(const frmCaseMaint& w)
{
    return {
        nullptr,          w.Text8,           w.DataCombo4,      w.dcmbClasses,         w.txtDocketNumber,
        w.txtFileNumber,  w.Text12,          w.Text11,          w.txtRecordsCheck,     w.DataCombo1,
        w.DataCombo2,     w.DataCombo3,      w.cmdClearCompletion, w.Text1,            w.txtTotalFee,
        w.txtTotalRestitution, w.Text9,      w.Text4,           w.dcmbOffices,         w.DataCombo5,
        w.DataCombo6,     w.cmdClearProbationOfficer, w.txtAlertMessage, w.chkCounsel, w.SSIndexTab1,
        w.Text10,         w.Text13,          w.Text2,           w.Text14,              w.txtDateCompleted,
        w.Text7,          w.Text6,           w.grdNotices,      w.cmdNotices[0],       w.cmdNotices[1],
        w.cmdNotices[2],  w.grdDocHistory,   w.cmdDocHistory[0], w.cmdDocHistory[1],   w.cmdDocHistory[2],
        w.grdPayments,    w.cmdPayment[0],   w.cmdPayment[1],   w.cmdPayment[2],       w.rtxtNotes,
        w.cmdResetFont,   w.cmdViewNotes,    w.grdRestitution,  w.cmdRestitution[0],   w.cmdRestitution[1],
        w.cmdRestitution[2], w.grdWorkSchedule, w.cmdSchedule[5], w.cmdSchedule[0],    w.cmdSchedule[1],
        w.cmdSchedule[2], w.cmdSchedule[3],  w.cmdSchedule[4],  w.Check1,              w.OkButton,
        w.CancelButton,   w.cmdWaiting,      w.cmdPrint,        w.cmdTransfer,
    };
}

} // namespace cases
