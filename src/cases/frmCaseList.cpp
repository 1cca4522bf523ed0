/*
 * Shows a searchable list of cases and opens, adds to or removes from it. The constructor builds
 * the controls around an empty list; the first activation applies the settings and fills the case
 * types, and rows appear only when a search is run. LoadCaseList gathers the controls into a
 * CaseSearchInput, keeps the built search in search_ and refreshes the grid from it. The radio
 * buttons steer what may be typed and whether a case type can be chosen.
 */
#include "cases/frmCaseList.h"

#include "cases/CaseRemovals.h"
#include "cases/frmCaseMaint.h"
#include "clients/ClientWindows.h"
#include "core/DataControls.h"
#include "core/Session.h"
#include "core/SettingsReaders.h"
#include "core/TypingRules.h"
#include "core/WindowParts.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/GridValue.h"
#include "platform/ui/MousePointer.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace cases {

namespace {

// Asks for client -1 so that the window starts with the query's columns but no cases. The test on
// the joined table also drops cases without a client, whose joined ID is Null.
const QString kEmptyList = QStringLiteral("SELECT Clients.[Last Name], Clients.[First Name], Clients.Middle_Name, Cases.* FROM [Cases] "
                                          "LEFT JOIN [Clients] ON [Cases].[People ID] = Clients.ID WHERE [Clients].[ID] = -1 ");

// Pairs each field with its heading. The order matters, since other code goes by position:
// OpenSelectedCase reads column 1, the client's ID, and the widths and money formats below use
// fixed indexes. A column put in before the end shifts them all.
QList<ui::GridColumn> caseColumns()
{
    const char* columns[][2] = {
        {"ID", "ID"},
        {"People ID", "Client ID"},
        {"Last Name", "Last Name"},
        {"First Name", "First Name"},
        {"Middle_Name", "Middle"},
        {"Case Type", "Type"},
        {"Docket Number", "Docket Number"},
        {"File Number", "File Number"},
        {"Hours Assigned", "Hours"},
        {"Date Referred", "Date Referred"},
        {"Date Completed", "Date Completed"},
        {"Assigned Completion", "Assigned Completion"},
        {"Continuance Date", "Continuance Date"},
        {"Registration Date", "Registration Date"},
        {"Availability", "Availability"},
        {"Total Fee", "Total Fee"},
        {"Total Restitution", "Total Restitution"},
        {"Fee Balance Due", "Fee Balance Due"},
        {"Restitution Balance Due", "Restitution Balance Due"},
        {"Jail Time", "Jail Time"},
        {"Notes", "Notes"},
        {"Date Created", "Date Created"},
        {"Created By", "Created By"},
        {"Last Updated", "Last Updated"},
        {"Updated By", "Updated By"},
        {"Next Scheduled Visit", "Next Scheduled Visit"},
        {"Sentencing Type ID", "Sentencing Type ID"},
        {"Alert_Message", "Alert_Message"},
        {"Probation_Officer_ID", "Probation_Officer_ID"},
    };
    QList<ui::GridColumn> out;
    for (const auto& c : columns)
        out.append(ui::GridColumn(QString::fromLatin1(c[0]), QString::fromLatin1(c[1])));
    out[0].width = 2; // read by the open action, in effect hidden
    out[5].width = 40;
    // Positions 15 to 18 are the total fee, the total restitution and their two balances.
    for (int money : {15, 16, 17, 18})
        out[money].asMoney();
    return out;
}

} // namespace

frmCaseList::frmCaseList()
    : core::ListWindowBase(QStringLiteral("frmCaseList"), QStringLiteral("adoCases"), kEmptyList)
{
    ui::WaitCursor hourglass;
    setWindowTitle(QStringLiteral("Case List"));
    // The stored search starts out equal to the statement given to the base, so the two agree
    // before the first search.
    search_.sql = kEmptyList;
    buildControls();
    // The case types start empty as well and are read on first activation; the control is set up
    // here so that the combo box has a source to attach to.
    core::SetupListControl(adoTypes, core::ControlDatabase::Main, QStringLiteral("SELECT Code, Description FROM [Case Types] WHERE ID = -1"),
                           this);
    DataCombo1->setRowSource(&adoTypes, QStringLiteral("Description"), QStringLiteral("Code"));
    resize(860, 520);
}

frmCaseList::~frmCaseList() = default;

// Creates the controls, lays them out and connects them. The two group boxes are also the parents
// of their radio buttons, which is what keeps the two sets of choices independent of each other.
void frmCaseList::buildControls()
{
    cmdList = makeSearchRow(this, QStringLiteral("cmdList"));
    lblCaseCount = core::Named(new QLabel(this), "lblCaseCount");

    Frame2 = core::Named(new QGroupBox(QStringLiteral("Search By..."), this), "Frame2");
    const char* modes[] = {"&Name", "&Docket Number", "&File Number"};
    auto* byLayout = new QHBoxLayout(Frame2);
    for (int i = 0; i < 3; ++i) {
        SSOption1[i] = new QRadioButton(QString::fromLatin1(modes[i]), Frame2);
        SSOption1[i]->setObjectName(QStringLiteral("SSOption1_%1").arg(i));
        byLayout->addWidget(SSOption1[i]);
        // The clicked signal answers the user and not setChecked, so choosing the default below
        // does not run the handler, which would clear the box and move the focus.
        connect(SSOption1[i], &QRadioButton::clicked, this, [this, i] { SSOption1_Click(i); });
    }
    SSOption1[0]->setChecked(true);

    Frame1 = core::Named(new QGroupBox(QStringLiteral("Show Case Types... "), this), "Frame1");
    optTypes[0] = new QRadioButton(QStringLiteral("All"), Frame1);
    optTypes[1] = new QRadioButton(QStringLiteral("Specify"), Frame1);
    optTypes[0]->setObjectName(QStringLiteral("optTypes_0"));
    optTypes[1]->setObjectName(QStringLiteral("optTypes_1"));
    optTypes[0]->setChecked(true);
    DataCombo1 = core::Named(new ui::DataCombo(Frame1), "DataCombo1");
    DataCombo1->setMinimumWidth(170);
    auto* typesLayout = new QHBoxLayout(Frame1);
    typesLayout->addWidget(optTypes[0]);
    typesLayout->addWidget(optTypes[1]);
    typesLayout->addWidget(DataCombo1, 1);
    for (int i = 0; i < 2; ++i)
        connect(optTypes[i], &QRadioButton::clicked, this, [this, i] { optTypes_Click(i); });
    chkShowArchived = core::Named(new QCheckBox(QStringLiteral("Show Archived"), this), "chkShowArchived");

    // The base class owns the making of the grid; here it only gets its name and columns.
    grdCases = grid();
    grdCases->setObjectName(QStringLiteral("grdCases"));
    grdCases->setColumns(caseColumns());

    auto* search = new QGridLayout;
    auto* caption = new QHBoxLayout;
    caption->addWidget(Label1);
    caption->addWidget(lblCaseCount, 1);
    search->addLayout(caption, 0, 0, 1, 2);
    search->addWidget(Text1, 1, 0);
    search->addWidget(cmdList, 1, 1);
    search->addWidget(Frame2, 0, 2, 2, 1);
    search->addWidget(Frame1, 2, 0, 1, 2);
    search->addWidget(chkShowArchived, 2, 2);
    auto* top = new QHBoxLayout;
    top->addLayout(search);
    top->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grdCases, 1);

    connect(cmdList, &QPushButton::clicked, this, &frmCaseList::LoadCaseList);

    // the search controls and five rows of the grid are the smallest size;
    // the grid takes up its model first, which gives its heading row its height
    grdCases->model();
    // With rows of 24 pixels and a heading of 26, for instance, this gives 5 * 24 + 26 = 146
    // pixels for the grid.
    const int rows = grdCases->verticalHeader()->defaultSectionSize() * 5 + grdCases->horizontalHeader()->sizeHint().height();
    setMinimumSize(top->sizeHint().width() + 2 * layout->contentsMargins().left(),
                   top->sizeHint().height() + rows + layout->spacing() + 2 * layout->contentsMargins().top());
    setTabOrder(Text1, cmdList);
}

void frmCaseList::onActivate() { Form_Activate(); }

// Does the work that is left for the first activation; later ones return at once, so the user's
// search and choices stay as they are.
void frmCaseList::Form_Activate()
{
    if (CaseListInitialized)
        return;
    ui::WaitCursor hourglass;
    // Set before the work begins, so that another activation arriving during it does not start it
    // again.
    CaseListInitialized = true;
    // Called by hand because the default button was checked in code, which sends no click; this
    // brings the combo box into line with it.
    optTypes_Click(optTypes[0]->isChecked() ? 0 : 1);
    const bool useFileNumber = core::SettingOr(false, core::GetUseFileNumber);
    // The column and its search button go together: without file numbers in use, neither is
    // offered. False is the fallback given for the setting.
    grdCases->setColumnHidden(kFileNumberColumn, !useFileNumber);
    SSOption1[2]->setVisible(useFileNumber);
    showSearchHint(kHint);
    core::RefreshDataControl(adoTypes, QStringLiteral("SELECT Code, Description FROM [Case Types] ORDER BY Description"));
}

// Name is the answer when neither of the other two buttons is checked.
CaseSearchMode frmCaseList::searchMode() const
{
    if (SSOption1[1]->isChecked())
        return CaseSearchMode::DocketNumber;
    if (SSOption1[2]->isChecked())
        return CaseSearchMode::FileNumber;
    return CaseSearchMode::Name;
}

// Runs the search from the controls as they stand now. The type code is passed on even under
// "All"; specificType tells the search builder which choice was made.
void frmCaseList::LoadCaseList()
{
    ui::WaitCursor hourglass;
    CaseSearchInput input;
    input.mode = searchMode();
    input.specificType = optTypes[1]->isChecked();
    input.typeCode = DataCombo1->boundText();
    input.text = Text1->text();
    input.showArchived = chkShowArchived->isChecked();
    search_ = BuildCaseSearch(input);
    RefreshList();
    // A list that did not open is counted as 0, so the label never asks a closed control for its
    // rows.
    const long count = listControl().isOpen() ? listControl().RecordCount() : 0;
    lblCaseCount->setText(QStringLiteral("(Currently %1 displayed)").arg(count));
    grdCases->setFocus();
}

// Hands the client's ID from the selected row to the case window as its parent.
void frmCaseList::OpenSelectedCase()
{
    const int clientId = ui::CurrentValue(*grdCases, 1).toInt();
    showDetail<frmCaseMaint>(false, core::OpenRequest{}.with(core::Parent::ClientID, clientId));
}

void frmCaseList::NewClient() { clients::ShowNewClientForm(grdCases, &listControl(), savedRow); }

// Uses the same steps that the client window gets through its hook.
void frmCaseList::RemoveSelectedCase() { removeRow(CaseRemovalSteps()); }

// Switches the search box to another kind of search. The old text goes first, since a name left in
// the box would break the digits rule of file numbers.
void frmCaseList::SSOption1_Click(int index)
{
    Text1->clear();
    core::SetTypingRule(Text1, index == 1   ? core::TypingRule::UpperCase
                               : index == 2 ? core::TypingRule::Digits
                                            : core::TypingRule::Any);
    Text1->setFocus();
}

// Index 1 is "Specify". Going back to "All" also empties the combo box, so no earlier type stays
// selected behind the disabled control.
void frmCaseList::optTypes_Click(int index)
{
    DataCombo1->setEnabled(index == 1);
    if (index == 0)
        DataCombo1->setCurrentIndex(-1);
}

bool frmCaseList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Text1 && event->type() == QEvent::KeyRelease) {
        // after the box has handled the key itself
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Insert: NewClient(); break;
        case Qt::Key_Delete: RemoveSelectedCase(); break;
        default: break;
        }
    }
    // The key release is passed on even when it was acted on above, so the base class still sees
    // every event.
    return core::ListWindowBase::eventFilter(watched, event);
}

} // namespace cases
