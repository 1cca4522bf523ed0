/*
 * Builds the controls of the case window, stores them in CaseControls and arranges them: prompts
 * and boxes at the upper left, client block, stamps and buttons at the right, tabs below.
 * LayOutCaseWindow runs the builders in turn. The Dates page is complete at once, while the other
 * pages are LazyPage objects holding a function that makes their contents later and writes them
 * into the same CaseControls, which must therefore outlive the pages. Each such function sets the
 * Tab order again from CaseTabIndexes, because its controls did not exist when the order was last
 * set.
 */
#include "cases/CaseWindowLayout.h"

#include "cases/CaseControls.h"
#include "core/LazyPage.h"
#include "core/TabOrder.h"
#include "core/WindowParts.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/ElidedLabel.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/LineEdit.h"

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

#include <algorithm>
#include <functional>

namespace cases {

namespace {

// A width of 0 leaves the box free to stretch with its layout; any other value fixes it.
QLineEdit* line(QWidget* parent, const char* name, int maxLength = 0, int width = 0)
{
    QLineEdit* box = core::MakeLineBox(parent, QString::fromLatin1(name), maxLength);
    if (width > 0)
        box->setFixedWidth(width);
    return box;
}

// A small "X" beside a combo box.
QPushButton* clearButton(QWidget* parent, const char* name, const char* tip)
{
    auto* b = core::MakeButton(parent, "X", QString::fromLatin1(name));
    b->setFixedWidth(26);
    b->setToolTip(QString::fromLatin1(tip));
    // Starts disabled, and the layout does not enable it.
    b->setEnabled(false);
    return b;
}

// A combo with its clear button after it.
QHBoxLayout* withClear(ui::DataCombo* c, QPushButton* clear)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    // The combo takes all the spare width; the button keeps its fixed 26 pixels.
    row->addWidget(c, 1);
    row->addWidget(clear);
    return row;
}

// Wraps a widget in a layout without margins, so that it lines up with its neighbours. The layout
// has no parent yet: the caller's addLayout takes ownership of it.
QVBoxLayout* only(QWidget* w)
{
    auto* l = new QVBoxLayout;
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(w);
    return l;
}

ui::DataGrid* makeGrid(QWidget* parent, const char* name)
{
    auto* g = core::Named(new ui::DataGrid(parent), QString::fromLatin1(name));
    // Keeps some rows in view when the window is made low.
    g->setMinimumHeight(110);
    return g;
}

// Two columns of prompts and boxes, so that the window with the column at its
// right fits a screen 1024 pixels wide.
void buildUpperPart(QWidget* p, CaseControls& c, QGridLayout* g)
{
    // Text8 and Text3 show the client and case IDs and are disabled, so they cannot be typed over.
    c.Text8 = line(p, "Text8", 8, 80);
    c.Text8->setEnabled(false);
    c.Text3 = line(p, "Text3", 0, 80);
    c.Text3->setEnabled(false);
    c.DataCombo4 = core::MakeDataCombo(p, "DataCombo4", 180);
    c.dcmbClasses = core::MakeDataCombo(p, "dcmbClasses", 180);
    c.txtDocketNumber = line(p, "txtDocketNumber", 30);
    // Ten characters are just enough for 2147483647, the largest file number that CheckCaseField
    // accepts.
    c.txtFileNumber = line(p, "txtFileNumber", 10, 100);
    c.Text12 = line(p, "Text12", 1, 30);
    c.Text11 = line(p, "Text11", 1, 30);
    c.txtRecordsCheck = line(p, "txtRecordsCheck", 0, 90);
    c.DataCombo1 = core::MakeDataCombo(p, "DataCombo1", 220);
    c.DataCombo2 = core::MakeDataCombo(p, "DataCombo2", 220);
    c.DataCombo3 = core::MakeDataCombo(p, "DataCombo3", 180);
    c.cmdClearCompletion = clearButton(p, "cmdClearCompletion", "Cliick here to clear the completion code.");
    c.Text1 = line(p, "Text1", 15);
    c.txtTotalFee = line(p, "txtTotalFee", 0, 90);
    c.txtTotalRestitution = line(p, "txtTotalRestitution", 0, 90);
    // Index 0 is placed beside the total fee and index 1 beside the total restitution; both are
    // disabled, so they only display.
    for (int i = 0; i < 2; ++i) {
        c.txtBalanceDue[i] = line(p, i ? "txtBalanceDue_1" : "txtBalanceDue_0", 0, 90);
        c.txtBalanceDue[i]->setEnabled(false);
    }
    // Four characters hold at most 9999, well inside the nine digits that IsWholeNumberText
    // allows.
    c.Text9 = line(p, "Text9", 4, 60);
    c.Text4 = line(p, "Text4", 4, 60);
    c.dcmbOffices = core::MakeDataCombo(p, "dcmbOffices", 180);
    c.DataCombo5 = core::MakeDataCombo(p, "DataCombo5", 180);
    c.DataCombo6 = core::MakeDataCombo(p, "DataCombo6", 180);
    c.cmdClearProbationOfficer = clearButton(p, "cmdClearProbationOfficer", "Cliick here to clear the probation officer.");
    c.txtAlertMessage = line(p, "txtAlertMessage", 60);
    c.chkCounsel = core::Named(new ui::CheckBox(QStringLiteral("Allow Counsel Access to Case"), p), QStringLiteral("chkCounsel"));
    // These two prompts are kept in lblPrompts so that they can be reached after the layout is
    // done; the prompts made by pair and pairLayout below are not kept.
    c.lblPrompts[2] = core::MakePrompt(p, "File Number");
    c.lblPrompts[24] = core::MakePrompt(p, "Sentencing Type");
    c.lblHours = core::Named(new QLabel(p), QStringLiteral("lblHours"));

    // The prompt goes in the given column and the field in the next one. The span counts the
    // field's columns only: pair(3, 0, ..., 3) puts the prompt in column 0 and the combo across
    // columns 1 to 3.
    auto pair = [&](int row, int column, const char* caption, QWidget* field, int span = 1) {
        g->addWidget(core::MakePrompt(p, caption), row, column);
        g->addWidget(field, row, column + 1, 1, span);
    };
    // The same placing for a field that is itself a row of widgets; the grid takes ownership of
    // that row.
    auto pairLayout = [&](int row, int column, const char* caption, QLayout* field) {
        g->addWidget(core::MakePrompt(p, caption), row, column);
        g->addLayout(field, row, column + 1);
    };
    // boxes and their own prompts in one row, from the left
    auto boxes = [&](std::initializer_list<QWidget*> fields) {
        auto* l = new QHBoxLayout;
        for (QWidget* f : fields)
            l->addWidget(f);
        // The stretch takes the spare width, so boxes of fixed width stay together at the left.
        l->addStretch(1);
        return l;
    };
    pairLayout(0, 0, "Client ID", boxes({c.Text8, core::MakePrompt(p, "Case ID"), c.Text3}));
    pair(0, 2, "Case Type", c.DataCombo4);
    pair(1, 0, "Case Classification", c.dcmbClasses);
    pair(1, 2, "Docket Number", c.txtDocketNumber);
    g->addWidget(c.lblPrompts[2], 2, 0);
    // Even a single box goes through boxes: a widget of fixed width put straight into a wider cell
    // would be centred in it.
    g->addLayout(boxes({c.txtFileNumber}), 2, 1);
    pairLayout(2, 2, "Records Check", boxes({c.Text11, core::MakePrompt(p, "Date Checked"), c.txtRecordsCheck}));
    pair(3, 0, "Court Charge", c.DataCombo1, 3);
    pair(4, 0, "Referred By", c.DataCombo2);
    pairLayout(4, 2, "Probation Officer", withClear(c.DataCombo6, c.cmdClearProbationOfficer));
    pairLayout(5, 0, "Completion Code", withClear(c.DataCombo3, c.cmdClearCompletion));
    g->addWidget(c.lblPrompts[24], 5, 2);
    g->addWidget(c.DataCombo5, 5, 3);
    pair(6, 0, "Office Location", c.dcmbOffices);
    pair(6, 2, "Availability", c.Text1);
    pairLayout(7, 0, "Hours Assigned", boxes({c.Text9, core::MakePrompt(p, "Jail Time"), c.Text4}));
    pairLayout(7, 2, "Total Fee", boxes({c.txtTotalFee, core::MakePrompt(p, "Balance Due"), c.txtBalanceDue[0]}));
    pairLayout(8, 0, "Prob. Type", boxes({c.Text12}));
    pairLayout(8, 2, "Total Restitution", boxes({c.txtTotalRestitution, core::MakePrompt(p, "Balance Due"), c.txtBalanceDue[1]}));
    g->addWidget(c.chkCounsel, 9, 0, 1, 2);
    g->addWidget(c.lblHours, 9, 2, 1, 2);
    pair(10, 0, "Alert Message", c.txtAlertMessage, 3);
    // Only the field columns grow, and by equal shares; the prompt columns 0 and 2 keep the width
    // of their text.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
}

// The client block, the stamps and the buttons at the right.
QVBoxLayout* buildRightColumn(QWidget* p, CaseControls& c)
{
    auto* client = core::Named(new ui::GroupBox(QStringLiteral("Client"), p), QStringLiteral("fraClient"));
    auto* block = new QHBoxLayout(client);
    auto* names = new QVBoxLayout;
    for (int i = 0; i < 3; ++i) {
        // a long name or address is cut with "...", never widening the window
        c.lblName[i] = core::Named(new ui::ElidedLabel(client), QStringLiteral("lblName_%1").arg(i));
        names->addWidget(c.lblName[i]);
    }
    // Bold is set on a copy of the label's own font, so its family and size stay as they were.
    // Only the first of the three lines gets it.
    QFont bold = c.lblName[0]->font();
    bold.setBold(true);
    c.lblName[0]->setFont(bold);
    names->addStretch(1);
    block->addLayout(names, 1);
    c.imgClient = core::Named(new QLabel(client), QStringLiteral("imgClient"));
    c.imgClient->setFixedSize(72, 84);
    // The picture is stretched to fill the fixed 72 by 84 pixels, whatever its own proportions.
    c.imgClient->setScaledContents(true);
    block->addWidget(c.imgClient, 0, Qt::AlignTop);

    auto* stamps = new QGridLayout;
    stamps->addWidget(core::MakePrompt(p, "Date Created:"), 0, 0, Qt::AlignTop);
    // Row 2, because each stamp takes two rows: labels 0 and 1 belong to the creation, 2 and 3 to
    // the last update.
    stamps->addWidget(core::MakePrompt(p, "Last Updated:"), 2, 0, Qt::AlignTop);
    for (int i = 0; i < 4; ++i) {
        c.lblAccess[i] = core::Named(new QLabel(p), QStringLiteral("lblAccess_%1").arg(i));
        // Holds the column's width while the labels are still empty.
        c.lblAccess[i]->setMinimumWidth(150);
    }
    stamps->addWidget(c.lblAccess[0], 0, 1);
    stamps->addWidget(c.lblAccess[1], 1, 1);
    stamps->addWidget(c.lblAccess[2], 2, 1);
    stamps->addWidget(c.lblAccess[3], 3, 1);

    // Must come before the button grid, which places OkButton and CancelButton.
    c.makeOkCancel(p);
    c.cmdWaiting = core::MakeButton(p, "&Waiting...", QStringLiteral("cmdWaiting"));
    c.cmdPrint = core::MakeButton(p, "&Print", QStringLiteral("cmdPrint"));
    c.cmdTransfer = core::MakeButton(p, "&Transfer", QStringLiteral("cmdTransfer"));
    auto* buttons = new QGridLayout;
    buttons->addWidget(c.OkButton, 0, 0);
    buttons->addWidget(c.CancelButton, 0, 1);
    buttons->addWidget(c.cmdWaiting, 1, 0);
    buttons->addWidget(c.cmdPrint, 1, 1);
    buttons->addWidget(c.cmdTransfer, 2, 0);

    // Returned without a parent; LayOutCaseWindow adds it to the top row, which then owns it.
    auto* column = new QVBoxLayout;
    column->addLayout(buttons);
    column->addWidget(client);
    column->addLayout(stamps);
    column->addStretch(1);
    return column;
}

// The controls are made on their page in the order the layout holds them
// (no moving from the tabs to the page when the layout is set).
QWidget* buildDatesPage(CaseControls& c, QTabWidget* tabs)
{
    auto* p = core::Named(new QWidget(tabs), QStringLiteral("Frame5"));
    auto* dates = new QGridLayout;
    // Places the prompt and its box side by side and returns the box for its field. Calls with
    // columns 0, 2 and 4 fill columns 0 to 5.
    auto date = [&](const char* name, int row, int column, const char* caption) {
        dates->addWidget(core::MakePrompt(p, caption), row, column);
        QLineEdit* box = line(p, name, 0, 100);
        dates->addWidget(box, row, column + 1);
        return box;
    };
    c.Text10 = date("Text10", 0, 0, "Date Referred");
    c.Text13 = date("Text13", 0, 2, "Registration Date");
    c.Text2 = date("Text2", 0, 4, "Assigned Completion");
    c.Text14 = date("Text14", 1, 0, "Continuance Date");
    c.txtDateCompleted = date("txtDateCompleted", 1, 2, "Actual Completion");
    dates->addWidget(core::MakePrompt(p, "Interviewed By"), 1, 4);
    c.Text7 = line(p, "Text7", 3, 50);
    dates->addWidget(c.Text7, 1, 5);
    c.Text6 = date("Text6", 2, 0, "Next Scheduled Visit");
    // An empty seventh column takes the spare width and keeps the three pairs at the left.
    dates->setColumnStretch(6, 1);
    c.grdNotices = makeGrid(p, "grdNotices");
    const char* captions[] = {"&Add", "&Update", "&Remove"};
    for (int i = 0; i < 3; ++i)
        c.cmdNotices[i] = core::MakeButton(p, captions[i], QStringLiteral("cmdNotices_%1").arg(i));
    auto* contents = new QVBoxLayout;
    contents->addLayout(dates);
    contents->addWidget(c.grdNotices, 1);
    auto* row = new QHBoxLayout(p);
    row->addLayout(contents, 1);
    auto* column = new QVBoxLayout;
    // Starts the buttons level with the top of the grid: a date block 80 pixels high with a
    // spacing of 6 gives a gap of 86. The height is read once, so every date box must already be
    // in the layout.
    column->addSpacing(dates->sizeHint().height() + contents->spacing());
    for (QPushButton* b : c.cmdNotices) {
        b->setFixedWidth(90);
        column->addWidget(b);
    }
    column->addStretch(1);
    row->addLayout(column);
    return p;
}

// The notes page: its prompt and buttons are made with the window (the rules
// set them from the load on); the notes box and the page's layout when the
// page is first shown or the box first needed.
core::LazyPage* buildNotesPage(CaseControls& c, QTabWidget* tabs)
{
    // The function only runs later, so it may use the prompt and buttons that are made after this
    // statement. It must not run before them, as it puts all three into the page's foot.
    auto* p = new core::LazyPage(tabs, QStringLiteral("Frame1"), [&c](QWidget& p) {
        c.rtxtNotes = core::Named(new QTextEdit(&p), QStringLiteral("rtxtNotes"));
        c.rtxtNotes->lower(); // first among the page's children, as when it was made first
        c.rtxtNotes->setAcceptRichText(true);
        auto* layout = new QVBoxLayout(&p);
        layout->addWidget(c.rtxtNotes, 1);
        auto* foot = new QHBoxLayout;
        foot->addWidget(c.lblPrompts[21]);
        foot->addWidget(c.cmdResetFont);
        foot->addWidget(c.cmdViewNotes);
        foot->addStretch(1);
        layout->addLayout(foot);
        // The notes box has just come into being, so the Tab order is set again to include it.
        core::SetTabOrder(CaseTabIndexes(c));
    });
    c.lblPrompts[21] = core::MakePrompt(p, "Press F12 to insert a date/time/user stamp.");
    c.cmdResetFont = core::MakeButton(p, "Reset Font", QStringLiteral("cmdResetFont"));
    c.cmdViewNotes = core::MakeButton(p, "Text Editor", QStringLiteral("cmdViewNotes"));
    return p;
}

// The buttons at a page's right, in their column.
std::vector<QPushButton*> columnButtons(QWidget* page, std::initializer_list<const char*> captions, const char* name)
{
    std::vector<QPushButton*> buttons;
    for (const char* caption : captions) {
        // The index in the name is the count of buttons made before this one, so the names run
        // cmdPayment_0, cmdPayment_1, cmdPayment_2.
        buttons.push_back(core::MakeButton(page, caption, QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(buttons.size())));
        buttons.back()->setFixedWidth(90);
    }
    return buttons;
}

// A page of one grid and the controls at its right, all made with the page
// when it is first shown or its grid first needed (what the rules said of
// the controls meanwhile is put on them then: core::PageButtons); `column`
// makes the controls on the page and gives them in their order. The grid
// and the controls then take their places in the Tab order.
core::LazyPage* gridPage(CaseControls& c, QTabWidget* tabs, const char* frame, const char* gridName,
                         ui::DataGrid* CaseTabControls::*grid, std::function<std::vector<QWidget*>(QWidget&)> column)
{
    // The grid is passed as a pointer to member because the field is filled only when the page is
    // made. gridName is kept as a bare pointer until then, so it must be a string that lasts, such
    // as a literal; `column` is copied into the function.
    return new core::LazyPage(tabs, QString::fromLatin1(frame), [&c, gridName, grid, column](QWidget& p) {
        c.*grid = makeGrid(&p, gridName);
        auto* row = new QHBoxLayout(&p);
        row->addLayout(only(c.*grid), 1);
        auto* right = new QVBoxLayout;
        // The controls are made after the grid and go down the right side in the order returned.
        for (QWidget* w : column(p))
            right->addWidget(w);
        right->addStretch(1);
        row->addLayout(right);
        core::SetTabOrder(CaseTabIndexes(c));
    });
}

// The page's buttons made into `buttons`, given in the column's order.
template <std::size_t N>
std::vector<QWidget*> makeColumn(QWidget& page, QPushButton* (&buttons)[N], std::initializer_list<const char*> captions,
                                 const char* name, std::initializer_list<int> order)
{
    // Copies without checking the size: there must be no more captions than the array has places.
    // Each button is stored at its caption's position, whatever its place in the column.
    std::ranges::copy(columnButtons(&page, captions, name), buttons);
    std::vector<QWidget*> column;
    // Each number is an index into `buttons`, so the order on screen can differ from the numbering
    // without changing what an index means.
    for (int i : order)
        column.push_back(buttons[i]);
    return column;
}

void buildTabs(CaseControls& c, QTabWidget* tabs)
{
    using T = CaseTabControls;
    // The pages are created here in a different order from that of the tabs; the list given to
    // AddTabs decides where each one appears.
    auto* documents = gridPage(c, tabs, "fraDocHistory", "grdDocHistory", &T::grdDocHistory, [&c](QWidget& p) {
        std::vector<QWidget*> column = makeColumn(p, c.cmdDocHistory, {"New", "Update", "Remove"}, "cmdDocHistory", {0, 1, 2});
        // The button is still made and kept at index 1, so that Remove stays at index 2. A widget
        // hidden explicitly does not appear when its page is shown.
        c.cmdDocHistory[1]->hide(); // never shown
        return column;
    });
    auto* payments = gridPage(c, tabs, "Frame2", "grdPayments", &T::grdPayments, [&c](QWidget& p) {
        return makeColumn(p, c.cmdPayment, {"&Add", "&Update", "&Remove"}, "cmdPayment", {0, 1, 2});
    });
    auto* restitution = gridPage(c, tabs, "Frame3", "grdRestitution", &T::grdRestitution, [&c](QWidget& p) {
        return makeColumn(p, c.cmdRestitution, {"&Add", "&Update", "&Remove"}, "cmdRestitution", {0, 1, 2});
    });
    auto* schedules = gridPage(c, tabs, "Frame4", "grdWorkSchedule", &T::grdWorkSchedule, [&c](QWidget& p) {
        // Quick Add is the sixth caption, so it is cmdSchedule[5], yet the leading 5 puts it at
        // the top of the column. CaseTabIndexes lists the buttons in this same order, and the two
        // must be changed together.
        std::vector<QWidget*> column =
            makeColumn(p, c.cmdSchedule, {"&Add", "&Update", "&Remove", "&Print", "&Summary", "&Quick Add"}, "cmdSchedule",
                       {5, 0, 1, 2, 3, 4});
        c.Check1 = core::Named(new ui::CheckBox(QStringLiteral("By Agency"), &p), QStringLiteral("Check1"));
        // Added last, so the check box sits below the six buttons.
        column.push_back(c.Check1);
        return column;
    });

    QWidget* dates = buildDatesPage(c, tabs);
    core::LazyPage* notes = buildNotesPage(c, tabs);
    core::AddTabs(tabs, {{dates, QStringLiteral("Dates")},
                         {documents, QStringLiteral("Document History")},
                         {payments, QStringLiteral("Fee Payments")},
                         {notes, QStringLiteral("Notes")},
                         {restitution, QStringLiteral("Restitutions")},
                         {schedules, QStringLiteral("Work Schedules")}});
    c.Frame3 = restitution;
    // Filed under the tab constants, so that a page can be found by its tab. Dates has no entry
    // here because its contents are made with the window.
    c.lazyPages[T::DocumentHistory] = documents;
    c.lazyPages[T::FeePayments] = payments;
    c.lazyPages[T::Notes] = notes;
    c.lazyPages[T::Restitutions] = restitution;
    c.lazyPages[T::WorkSchedules] = schedules;
}

} // namespace

// Makes the widgets as children of the window while their layouts are still loose; adding the
// layouts to one another and at last to the window's own layout gives each an owner. The tabs are
// built before the Tab order is set, since the order includes the tab control and the controls of
// the Dates page.
void LayOutCaseWindow(QWidget& window, CaseControls& c)
{
    auto* upper = new QGridLayout;
    buildUpperPart(&window, c, upper);
    auto* left = new QVBoxLayout;
    left->addLayout(upper);
    left->addStretch(1);
    // the upper part keeps its size: the window's growth goes to the tabs
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addSpacing(8);
    top->addLayout(buildRightColumn(&window, c));
    // Spare width goes to the right of both columns instead of widening them.
    top->addStretch(1);

    c.SSIndexTab1 = core::MakeTabs(&window, QStringLiteral("SSIndexTab1"));
    buildTabs(c, c.SSIndexTab1);

    auto* layout = new QVBoxLayout(&window);
    layout->addLayout(top);
    layout->addWidget(c.SSIndexTab1, 1);

    // Covers the controls made so far; each lazy page repeats the call once it has made its own.
    core::SetTabOrder(CaseTabIndexes(c));
}

// Lists the controls in the order the Tab key should visit them, read from the fields at the
// moment of the call. Controls of a page that is still waiting have nothing to give yet, so the
// list must be fetched again after a page is made and not kept. A new control needs an entry here
// to get a place in the order.
std::vector<QWidget*> CaseTabIndexes(const CaseControls& c)
{
    // Place 0 is left empty, so Text8 stands at place 1. The upper boxes come first, then the tab
    // control, the contents of the pages in the order of their tabs, and last the buttons at the
    // right.
    return {
        nullptr,
        c.Text8,
        c.DataCombo4,
        c.dcmbClasses,
        c.txtDocketNumber,
        c.txtFileNumber,
        c.Text12,
        c.Text11,
        c.txtRecordsCheck,
        c.DataCombo1,
        c.DataCombo2,
        c.DataCombo3,
        c.cmdClearCompletion,
        c.Text1,
        c.txtTotalFee,
        c.txtTotalRestitution,
        c.Text9,
        c.Text4,
        c.dcmbOffices,
        c.DataCombo5,
        c.DataCombo6,
        c.cmdClearProbationOfficer,
        c.txtAlertMessage,
        c.chkCounsel,
        c.SSIndexTab1,
        c.Text10,
        c.Text13,
        c.Text2,
        c.Text14,
        c.txtDateCompleted,
        c.Text7,
        c.Text6,
        c.grdNotices,
        c.cmdNotices[0],
        c.cmdNotices[1],
        c.cmdNotices[2],
        c.grdDocHistory,
        c.cmdDocHistory[0],
        c.cmdDocHistory[1],
        c.cmdDocHistory[2],
        c.grdPayments,
        c.cmdPayment[0],
        c.cmdPayment[1],
        c.cmdPayment[2],
        c.rtxtNotes,
        c.cmdResetFont,
        c.cmdViewNotes,
        c.grdRestitution,
        c.cmdRestitution[0],
        c.cmdRestitution[1],
        c.cmdRestitution[2],
        c.grdWorkSchedule,
        c.cmdSchedule[5],
        c.cmdSchedule[0],
        c.cmdSchedule[1],
        c.cmdSchedule[2],
        c.cmdSchedule[3],
        c.cmdSchedule[4],
        c.Check1,
        c.OkButton,
        c.CancelButton,
        c.cmdWaiting,
        c.cmdPrint,
        c.cmdTransfer,
    };
}

} // namespace cases
