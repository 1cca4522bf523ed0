/*
 * Shows the clients in a grid and searches them by name, type, blank last name and archived state.
 * The search controls are gathered into one input, BuildClientSearch turns that into search_, and
 * RefreshList reloads the grid from it. The grid starts on a query without rows, so no clients
 * appear until a search is run. Opening, adding and removing a client go through the base class or
 * shared helpers, while the first activation sets up the boxes and the Social Security Number
 * column.
 */
#include "clients/frmClientList.h"

#include "clients/ClientRemoval.h"
#include "clients/ClientWindows.h"
#include "clients/frmClientMaint.h"
#include "core/DataControls.h"
#include "core/FocusEvents.h"
#include "core/Session.h"
#include "core/TabOrder.h"
#include "core/SettingsReaders.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataGrid.h"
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

namespace clients {

namespace {

// No client is expected under ID -1, so this gives the grid its columns without loading a row.
const QString kEmptyList = QStringLiteral("SELECT * FROM Clients WHERE [ID] = -1");
// Position of "Social Security Number" in clientColumns(), counted from 0. Adding or moving a
// column before it means changing this number, or the wrong column is hidden.
constexpr int kSsnColumn = 14;

QList<ui::GridColumn> clientColumns()
{
    // Pairs of field name and heading; they differ only for Middle_Name, shown as "Middle". The
    // order is the grid's column order, and the code refers to some columns by position.
    const char* columns[][2] = {
        {"ID", "ID"},
        {"Type", "Type"},
        {"First Name", "First Name"},
        {"Middle_Name", "Middle"},
        {"Last Name", "Last Name"},
        {"Address Line 1", "Address Line 1"},
        {"Address Line 2", "Address Line 2"},
        {"City", "City"},
        {"State", "State"},
        {"Postal Code", "Postal Code"},
        {"Home Phone Number", "Home Phone Number"},
        {"Unlisted Phone", "Unlisted Phone"},
        {"Gender", "Gender"},
        {"Birthdate", "Birthdate"},
        {"Social Security Number", "Social Security Number"},
        {"Employer", "Employer"},
        {"Employer Phone", "Employer Phone"},
        {"Employer Phone Extension", "Employer Phone Extension"},
        {"Other Phone Description", "Other Phone Description"},
        {"Other Phone", "Other Phone"},
        {"Notes", "Notes"},
        {"Date Created", "Date Created"},
        {"Created By", "Created By"},
        {"Last Updated", "Last Updated"},
        {"Updated By", "Updated By"},
    };
    QList<ui::GridColumn> out;
    for (const auto& c : columns)
        out.append(ui::GridColumn(QString::fromLatin1(c[0]), QString::fromLatin1(c[1])));
    out[0].width = 60;
    out[1].width = 40;
    // Index 11 is "Unlisted Phone", index 0 above is ID and index 1 is Type; these too must follow
    // a change in the order of the table.
    out[11].yesNo(QStringLiteral("True"), QStringLiteral("False"), QString());
    return out;
}

} // namespace

frmClientList::frmClientList()
    : core::ListWindowBase(QStringLiteral("frmClientList"), QStringLiteral("adoClients"), kEmptyList)
{
    ui::WaitCursor hourglass;
    setWindowTitle(QStringLiteral("Clients"));
    // Set before any search has run, so that a refresh without one, after adding a client for
    // instance, still has a valid query and shows an empty grid.
    search_.sql = kEmptyList;
    buildControls();
    ResetClientTypeSource();
    // Connected before the refresh below, so that an error while loading the types already reaches
    // it. The handler decides whether the message is shown and puts the type list back on its
    // empty query, which leaves the window usable without types.
    connect(&adoTypes, &ui::DataSource::error, this, [this](int number, const QString&, bool* cancelDisplay) {
        *cancelDisplay = core::IgnoreDataControlError(number);
        ResetClientTypeSource();
    });
    core::RefreshDataControl(adoTypes, QStringLiteral("SELECT Code, Description FROM [Client Types] ORDER BY Description"));
    DataCombo1->setRowSource(&adoTypes, QStringLiteral("Description"), QStringLiteral("Code"));
    resize(760, 520);
}

frmClientList::~frmClientList() = default;

void frmClientList::buildControls()
{
    cmdRefresh = makeSearchRow(this, QStringLiteral("cmdRefresh"));
    chkBlank = new QCheckBox(QStringLiteral("Blank Last Names Only"), this);
    chkBlank->setObjectName(QStringLiteral("chkBlank"));
    chkArchived = new QCheckBox(QStringLiteral("Show Archived"), this);
    chkArchived->setObjectName(QStringLiteral("chkArchived"));
    Frame1 = new QGroupBox(QStringLiteral("Client Types to Search ... "), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    // Both buttons have Frame1 as parent, which makes them exclude each other without a button
    // group.
    optType[0] = new QRadioButton(QStringLiteral("All"), Frame1);
    optType[1] = new QRadioButton(QStringLiteral("Specific"), Frame1);
    optType[0]->setObjectName(QStringLiteral("optType_0"));
    optType[1]->setObjectName(QStringLiteral("optType_1"));
    optType[0]->setChecked(true);
    DataCombo1 = new ui::DataCombo(Frame1);
    DataCombo1->setObjectName(QStringLiteral("DataCombo1"));
    DataCombo1->setMinimumWidth(170);
    core::OnLostFocus(DataCombo1, [this] { DataCombo1_LostFocus(); });
    auto* frameLayout = new QHBoxLayout(Frame1);
    frameLayout->addWidget(optType[0]);
    frameLayout->addWidget(optType[1]);
    frameLayout->addWidget(DataCombo1, 1);

    ClientGrid = grid();
    ClientGrid->setObjectName(QStringLiteral("ClientGrid"));
    ClientGrid->setColumns(clientColumns());

    auto* search = new QGridLayout;
    search->addWidget(Label1, 0, 0);
    search->addWidget(chkBlank, 0, 1);
    search->addWidget(chkArchived, 0, 2);
    search->addWidget(Text1, 1, 0, 1, 2);
    search->addWidget(cmdRefresh, 1, 2, Qt::AlignLeft);
    auto* top = new QHBoxLayout;
    top->addLayout(search);
    top->addWidget(Frame1);
    top->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(ClientGrid, 1);

    // The clicked signals come from the user and not from setChecked, so preselecting "All" above
    // starts no search while the window is being built.
    connect(cmdRefresh, &QPushButton::clicked, this, &frmClientList::LoadClientList);
    connect(optType[0], &QRadioButton::clicked, this, [this] { optType_Click(0); });
    connect(optType[1], &QRadioButton::clicked, this, [this] { optType_Click(1); });
    connect(chkBlank, &QCheckBox::clicked, this, &frmClientList::chkBlank_Click);

    // the search controls and five rows of the grid are the smallest size;
    // the grid takes up its model first, which gives its heading row its height
    ClientGrid->model();
    // Height of five rows plus the heading: with rows of 24 pixels and a heading of 26 this gives
    // 5 * 24 + 26 = 146. The margins and the spacing are added below.
    const int rows = ClientGrid->verticalHeader()->defaultSectionSize() * 5 + ClientGrid->horizontalHeader()->sizeHint().height();
    setMinimumSize(top->sizeHint().width() + 2 * layout->contentsMargins().left(),
                   top->sizeHint().height() + rows + layout->spacing() + 2 * layout->contentsMargins().top());
    // the search box comes first, the grid last
    core::SetTabOrder({Text1, cmdRefresh, chkBlank, chkArchived, optType[0], optType[1], DataCombo1, ClientGrid});
}

// Used at the start and again after an error of the type list; ID = -1 leaves the list without
// rows until it is refreshed with the real query.
void frmClientList::ResetClientTypeSource()
{
    core::SetupDataControl(adoTypes, core::session().MainConnectionString,
                           QStringLiteral("SELECT Code, Description FROM [Client Types] WHERE ID = -1"),
                           ui::DataSource::adUseClient, 25);
}

void frmClientList::onActivate() { Form_Activate(); }

// Runs its steps at the first activation and returns at once later, so coming back to the window
// keeps the search text, the type and the focus as they were.
void frmClientList::Form_Activate()
{
    if (ClientListInitialized)
        return;
    if (optType[0]->isChecked()) {
        DataCombo1->setEnabled(false);
        DataCombo1->setCurrentIndex(-1);
    } else {
        DataCombo1->setEnabled(true);
    }
    // Starts as false so that the numbers stay hidden when the setting can't be read; the error is
    // reported and the window still opens.
    bool useSsn = false;
    try {
        useSsn = core::GetUseSSN();
    } catch (const db::DbError& e) {
        listControl().reportError(e);
    }
    ClientGrid->setColumnHidden(kSsnColumn, !useSsn);
    showSearchHint(kHint);
    Text1->setFocus();
    ClientListInitialized = true;
}

// Reads all search controls anew at every call, so a change to one of them, such as "Show
// Archived", takes effect with the next search. The focus then moves to the grid, ready for
// choosing a client.
void frmClientList::LoadClientList()
{
    ui::WaitCursor hourglass;
    ClientSearchInput input;
    input.specificType = optType[1]->isChecked();
    input.typeCode = DataCombo1->boundText();
    input.blankLastNamesOnly = chkBlank->isChecked();
    input.nameText = Text1->text();
    input.showArchived = chkArchived->isChecked();
    search_ = BuildClientSearch(input);
    RefreshList();
    ClientGrid->setFocus();
}

void frmClientList::OpenSelectedClient() { showDetail<frmClientMaint>(false); }

// The grid, its data control and the saved row are handed to the shared new client helper.
// refreshAfter decides whether the current search is run again afterwards; the Insert key passes
// false.
void frmClientList::NewClient(bool refreshAfter)
{
    ShowNewClientForm(ClientGrid, &listControl(), savedRow);
    if (refreshAfter)
        RefreshList();
}

void frmClientList::RemoveSelectedClient() { removeRow(ClientRemovalSteps()); }

// "All" needs no further choice and searches at once. "Specific" only enables the type box: the
// search waits until that box loses the focus, when a type can have been chosen.
void frmClientList::optType_Click(int index)
{
    if (index == 0) {
        DataCombo1->setEnabled(false);
        DataCombo1->setCurrentIndex(-1);
        LoadClientList();
    } else {
        DataCombo1->setEnabled(true);
    }
}

// Searching for blank last names leaves no use for a name, so the box is emptied and locked.
// Neither branch starts a search; that takes the refresh button or one of the type controls.
void frmClientList::chkBlank_Click()
{
    if (chkBlank->isChecked()) {
        Text1->clear();
        Text1->setEnabled(false);
    } else {
        Text1->setEnabled(true);
        showSearchHint(kHint);
        Text1->setFocus();
    }
}

// Leaving the box searches again even when the type is unchanged, as nothing compares it with the
// last search.
void frmClientList::DataCombo1_LostFocus() { LoadClientList(); }

// Lets Insert and Delete work on the list while the focus is in the search box. The event is
// always passed on to the base class, whose answer decides whether it goes further.
bool frmClientList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Text1 && event->type() == QEvent::KeyRelease) {
        // after the box has handled the key itself
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Insert: NewClient(false); break;
        case Qt::Key_Delete: RemoveSelectedClient(); break;
        default: break;
        }
    }
    return core::ListWindowBase::eventFilter(watched, event);
}

} // namespace clients
