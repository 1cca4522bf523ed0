/*
 * Builds the form for one probation officer, ties its controls to the columns of the officer's row
 * and lists the officer's cases below the fields. The constructor does the one-time work; when a
 * record opens, recordOpened fills the case list, decides whether Inactive may change and resets
 * the remembered focus. Focus handlers note a position in tabOrder_ while the person works, and
 * Activated uses that position to put the focus back after it has queried the cases again. A
 * CasesFrame runs the case list, and the window keeps pointers to its widgets. writeUnbound
 * replaces Null names in the row.
 */
#include "reference/frmProbationOfficerMaint.h"

#include "core/FocusEvents.h"
#include "core/TabOrder.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataGrid.h"
#include "reference/CasesFrame.h"
#include "reference/ReferenceTables.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace reference {

namespace {

constexpr int kFirstRemembered = 2; // Title; 0 and 1 start at Inactive or Title

} // namespace

namespace {

// The officer's cases as the window lists them.
CasesFrame::Spec officerCases()
{
    // Cases and Clients both have a column named ID, so the query renames them to Case_ID and
    // Client_ID, and the grid columns below must use these aliases. The LEFT JOIN keeps a case
    // whose client row does not exist; its name columns are then Null.
    CasesFrame::Spec cases;
    cases.activeBoxName = QStringLiteral("chkActive");
    cases.emptySql = QStringLiteral("SELECT Cases.ID AS Case_ID, Clients.ID AS Client_ID, [Docket Number], [Last Name], "
                                    "[First Name], [Assigned Completion] FROM Cases LEFT JOIN Clients ON "
                                    "Cases.[People ID] = Clients.ID WHERE Cases.ID = -1");
    // A pointer to the function, not its result: the frame can ask for the SQL again for another
    // officer.
    cases.sql = &OfficerCasesSql;
    cases.columns = {{QStringLiteral("Case_ID"), QStringLiteral("ID"), 50},
                     {QStringLiteral("Client_ID"), QStringLiteral("Clients.ID"), 70},
                     {QStringLiteral("Docket Number")},
                     {QStringLiteral("Last Name")},
                     {QStringLiteral("First Name")},
                     {QStringLiteral("Assigned Completion"), QString(), 140}};
    // %1 is the place where the number of listed cases goes, so it must stay in the text.
    cases.countText = QStringLiteral("(There are %1 displayed)");
    cases.notFromHere[0] = cases.notFromHere[1] = QStringLiteral("you cannot add or delete cases except through Clients.");
    return cases;
}

} // namespace

frmProbationOfficerMaint::frmProbationOfficerMaint()
    : core::TableDetailWindow(QStringLiteral("frmProbationOfficerMaint"), OfficerDetail())
{
    setWindowTitle(QStringLiteral("Probation Officer Detail"));
    Text3 = lineBox("Text3");
    Text3->setEnabled(false);
    Check1 = new QCheckBox(QStringLiteral("Inactive?"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    lineBoxes({{Text8, "Text8", 20},
               {Text1, "Text1", 30},
               {Text4, "Text4", 30},
               {Text9, "Text9", 20},
               {Text5, "Text5", 30},
               {Text6, "Text6", 30},
               {Text7, "Text7", 30}});
    DataCombo1 = comboBox("DataCombo1");
    lineBoxes({{Text10, "Text10", 11},
               {Text11, "Text11", 11},
               {Text12, "Text12", 11},
               {Text13, "Text13", 12},
               {Text14, "Text14", 12},
               {Text15, "Text15", 12},
               {Text16, "Text16"}});
    QGroupBox* notes = nullptr;
    Text2 = notesBox("Text2", QStringLiteral("Notes "), notes);
    const core::Footer footer = makeFooter(Label4);

    // Must be filled before the CasesFrame is made. The Spec takes the address of the member, not
    // a copy of the steps, so parentSteps_ has to live as long as the frame uses it.
    parentSteps_ = core::ChildGrid::SaveParentFirst(*this);
    CasesFrame::Spec cases = officerCases();
    cases.parentSteps = &parentSteps_;
    cases_ = new CasesFrame(this, adoCases, cases);
    QGroupBox* frame = cases_->frame;
    chkActive = cases_->activeOnly;
    lblCaseCount = cases_->count;
    grdCases = cases_->grid;

    // The array copies the pointers, so each box must have been created by now; one created later
    // would be bound as null. The names are columns of the officer's row and can differ from the
    // prompts: Title Suffix is Post_Title.
    const std::pair<QLineEdit*, const char*> boxes[] = {
        {Text3, "ID"},           {Text8, "Title"},        {Text1, "First_Name"},     {Text4, "Last_Name"},
        {Text9, "Post_Title"},   {Text5, "Organization"}, {Text6, "Address_Line_1"}, {Text7, "Address_Line_2"},
        {Text10, "Postal_Code"}, {Text11, "City"},        {Text12, "State"},         {Text13, "Phone_Number"},
        {Text14, "Cell_Number"}, {Text15, "Fax_Number"},  {Text16, "E_Mail"}};
    for (const auto& [box, column] : boxes)
        bind(box, QString::fromLatin1(column));
    bind(Check1, QStringLiteral("Inactive"));
    bind(DataCombo1, QStringLiteral("Country_ID"));
    bind(Text2, QStringLiteral("Notes"));

    // Four columns: prompts in 0 and 2, boxes in 1 and 3, which share the spare width equally. A
    // last argument of 3 lets a long box run across columns 1 to 3.
    auto* grid = new QGridLayout;
    addPrompted(grid, 0, 0, QStringLiteral("Database ID"), Text3);
    grid->addWidget(Check1, 0, 3);
    addPrompted(grid, 1, 0, QStringLiteral("Title"), Text8);
    addPrompted(grid, 1, 2, QStringLiteral("Title Suffix"), Text9);
    addPrompted(grid, 2, 0, QStringLiteral("First Name"), Text1);
    addPrompted(grid, 2, 2, QStringLiteral("Last Name"), Text4);
    addPrompted(grid, 3, 0, QStringLiteral("Organization"), Text5, 3);
    addPrompted(grid, 4, 0, QStringLiteral("Address Line 1"), Text6, 3);
    addPrompted(grid, 5, 0, QStringLiteral("Address Line 2"), Text7, 3);
    addPrompted(grid, 6, 0, QStringLiteral("Country"), DataCombo1);
    auto* zipPrompt = new QLabel(QStringLiteral("Zip Code/City/St"), this);
    zipPrompt->setBuddy(Text10);
    grid->addWidget(zipPrompt, 7, 0);
    // Three boxes share the space of columns 1 to 3 with stretch 2:3:1. Of 600 pixels the zip code
    // gets about 200, the city 300 and the state 100, less the spacing.
    auto* zipCityState = new QHBoxLayout;
    zipCityState->addWidget(Text10, 2);
    zipCityState->addWidget(Text11, 3);
    zipCityState->addWidget(Text12, 1);
    grid->addLayout(zipCityState, 7, 1, 1, 3);
    addPrompted(grid, 8, 0, QStringLiteral("Phone Number"), Text13);
    addPrompted(grid, 8, 2, QStringLiteral("Cell Phone"), Text14);
    addPrompted(grid, 9, 0, QStringLiteral("Fax Number"), Text15);
    addPrompted(grid, 10, 0, QStringLiteral("E-mail Address"), Text16, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // the notes beside the fields and the cases, so that the window fits a
    // screen 800 pixels high
    auto* left = new QVBoxLayout;
    left->addLayout(grid);
    left->addWidget(frame, 1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 3);
    columns->addWidget(notes, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    core::AddFooterAcross(layout, footer);

    // The index in this list is the position that focusPosition_ holds. A control put in or taken
    // out shifts the ones after it, and then kFirstRemembered and the bounds of the loop below
    // must be changed too.
    tabOrder_ = {Text3,  Check1, Text8,  Text1,  Text4,  Text9,  Text5, Text6,    Text7,     DataCombo1, Text10,
                 Text11, Text12, Text13, Text14, Text15, Text16, Text2, grdCases, chkActive, OkButton,   CancelButton};
    core::SetTabOrder(std::vector<QWidget*>(tabOrder_.begin(), tabOrder_.end()));
    // Positions 1 (Inactive) to 19 (Active Only) are remembered. The ID box at 0 is disabled, and
    // OK and Cancel at 20 and 21 are left out, so moving to them keeps the last field. The handler
    // captures position by value; by reference it would read a variable that is gone.
    for (int position = 1; position < 20; ++position)
        core::OnFocusIn(tabOrder_[position], [this, position] { focusPosition_ = position; });

    // clicked comes from the person's action and not from setChecked, so code that sets the box
    // has to call LoadCaseList itself.
    connect(chkActive, &QCheckBox::clicked, this, &frmProbationOfficerMaint::LoadCaseList);

    resize(980, 640);
    finishControls();
    ignoreDataErrors({&adoCases});
}

void frmProbationOfficerMaint::recordOpened()
{
    LoadCaseList();
    UpdateInactiveEnabled();
    // Reset last, so that a focus change during the loading above does not count as the person's
    // choice. With 0, RestoreFocus starts at Inactive or Title.
    focusPosition_ = 0;
}

void frmProbationOfficerMaint::UpdateInactiveEnabled()
{
    // The order saves a query: OfficerHasOpenCase is asked only for an existing officer that may
    // be edited. A new officer always has the box disabled.
    Check1->setEnabled(!AddMode() && editable() && !OfficerHasOpenCase(DataID()));
}

// Loads the list for the officer shown now; used when a record opens and when Active Only is
// clicked. Activated uses requery instead.
void frmProbationOfficerMaint::LoadCaseList() { cases_->refresh(DataID()); }

void frmProbationOfficerMaint::Activated()
{
    // the cases as they are now (the count stays), the focus where it was
    const int position = focusPosition_;
    // A focus change during the requery would run the handlers set in the constructor and
    // overwrite focusPosition_, so the value copied above is put back before RestoreFocus reads
    // it.
    cases_->requery();
    focusPosition_ = position;
    RestoreFocus();
}

void frmProbationOfficerMaint::RestoreFocus()
{
    // Stays null, and the focus is left alone, if the position lies outside the list. Position 18,
    // for example, gives the cases grid; position 1 gives Inactive, or Title when Inactive has
    // become disabled in the meantime.
    QWidget* target = nullptr;
    if (!editable())
        target = CancelButton;
    else if (focusPosition_ < kFirstRemembered)
        target = Check1->isEnabled() ? static_cast<QWidget*>(Check1) : Text8;
    else if (focusPosition_ < tabOrder_.size())
        target = tabOrder_[focusPosition_];
    if (target)
        target->setFocus(Qt::OtherFocusReason);
}

// No steps are passed here, because the frame got the address of parentSteps_ with its Spec.
void frmProbationOfficerMaint::OpenSelectedCase() { cases_->openCase(); }

void frmProbationOfficerMaint::writeUnbound(db::Recordset& row)
{
    // The base class goes first, so that the check below sees the names as it leaves them.
    core::TableDetailWindow::writeUnbound(row);
    // the case window joins the three names: never Null
    for (const char* column : {"Organization", "First_Name", "Last_Name"})
        if (row.value(QString::fromLatin1(column)).isNull())
            row[QString::fromLatin1(column)] = QString();
}

} // namespace reference
