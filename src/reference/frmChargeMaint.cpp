/*
 * Edits one charge record and lists the cases that carry it. The constructor creates the controls,
 * binds them to columns and lays them out; opening a record then keeps four of its offence flags
 * in loaded_ and fills the grid. On OK, SaveRecord saves through the base window and hands the
 * kept flags and the new ones to RefreshChargeDisqualifications. The grid itself is run by
 * CasesFrame, which gets its SQL, columns and texts from here.
 */
#include "reference/frmChargeMaint.h"

#include "core/TabOrder.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DataGrid.h"
#include "reference/CasesFrame.h"
#include "reference/ChargeRefresh.h"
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

// The first text is the field in the case query; a second one gives the heading, so Office Name
// appears as Referred By.
QList<ui::GridColumn> caseColumns()
{
    QList<ui::GridColumn> columns{{QStringLiteral("ID"), QString(), 50}, {QStringLiteral("People ID"), QString(), 60}};
    for (const char* field : {"Last Name", "First Name", "Date Referred"})
        columns.append(ui::GridColumn(QString::fromLatin1(field)));
    columns.append(ui::GridColumn(QStringLiteral("Office Name"), QStringLiteral("Referred By")));
    for (const char* field : {"Docket Number", "Case Type", "File Number", "Hours Assigned", "Date Completed",
                              "Assigned Completion", "Continuance Date", "Registration Date", "Date Created", "Created By",
                              "Last Updated", "Updated By", "Probation_Officer_ID"})
        columns.append(ui::GridColumn(QString::fromLatin1(field)));
    return columns;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const char* caption)
{
    auto* box = new QCheckBox(QString::fromLatin1(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

} // namespace

frmChargeMaint::frmChargeMaint() : core::TableDetailWindow(QStringLiteral("frmChargeMaint"), ChargeDetail())
{
    setWindowTitle(QStringLiteral("Court Charge/Offense Definition"));
    Text3 = lineBox("Text3");
    Text3->setEnabled(false);
    QFont bold = Text3->font();
    bold.setBold(true);
    Text3->setFont(bold);
    lineBoxes({{Text1, "Text1", 40}, {Text8, "Text8", 30}, {Text9, "Text9", 25}, {Text10, "Text10", 12}});
    // notesBox returns the edit and sets this pointer to the group box around it. The layout below
    // places the group, not the edit.
    QGroupBox* notes = nullptr;
    Text2 = notesBox("Text2", QStringLiteral("Notes "), notes);
    Check1 = checkBox(this, "Check1", "Forces Rejection From Program");
    Check2 = checkBox(this, "Check2", "Alcohol Related");
    Check3 = checkBox(this, "Check3", "Drug Related");
    Check4 = checkBox(this, "Check4", "Sex Crime");
    Check5 = checkBox(this, "Check5", "Theft Related");
    Check6 = checkBox(this, "Check6", "Violent Crime");
    const core::Footer footer = makeFooter(Label9, QStringLiteral("Label9"));

    CasesFrame::Spec cases;
    cases.activeBoxName = QStringLiteral("chkActiveOnly");
    // The real query with its charge condition swapped for an ID that no case is expected to have:
    // same columns, no rows, and no parameter to supply before a charge is known. The swap is a
    // literal text match, so rewording the condition in ChargeCasesSql would leave the ? in place.
    cases.emptySql = ChargeCasesSql(false).replace(QStringLiteral("[Cases].[Court Charge] = ?"), QStringLiteral("Cases.ID = -1"));
    cases.sql = &ChargeCasesSql;
    cases.columns = caseColumns();
    cases.countText = QStringLiteral("(There are %1 cases displayed)");
    cases.notFromHere[0] = QStringLiteral("You make only add Cases under Clients.");
    cases.notFromHere[1] = QStringLiteral("Removal of Cases not allowed from here.");
    cases_ = new CasesFrame(this, adoCases, cases);
    // CasesFrame creates the frame, check box, counter and grid. The window's own pointers are set
    // to them so that the layout, the connection and the tab order below can use them.
    QGroupBox* frame = cases_->frame;
    frame->setObjectName(QStringLiteral("Frame2"));
    chkActiveOnly = cases_->activeOnly;
    lblCaseCount = cases_->count;
    grdCases = cases_->grid;

    // Captions and columns differ in places: Name is stored in Description, and "Forces Rejection
    // From Program" in a column that says Service. Changing a caption must not change the name
    // here.
    bind({{Text3, "ID"},
          {Text1, "Description"},
          {Text8, "State"},
          {Text9, "Local Jurisdiction"},
          {Text10, "Section"},
          {Text2, "Notes"},
          {Check1, "Forces Rejection From Service"},
          {Check2, "Alcohol_Related"},
          {Check3, "Drug_Related"},
          {Check4, "Sex_Crime"},
          {Check5, "Theft_Related"},
          {Check6, "Violent_Crime"}});

    // the text fields at the upper left, OK and Cancel at the top right with
    // the flags and the stamps below them, notes and cases below
    auto* left = new QVBoxLayout;
    left->addLayout(promptedGrid({{QStringLiteral("Database ID"), Text3},
                                  {QStringLiteral("Name"), Text1},
                                  {QStringLiteral("State"), Text8},
                                  {QStringLiteral("Local Jurisdiction"), Text9},
                                  {QStringLiteral("Section"), Text10}}));
    left->addWidget(notes, 1);
    auto* right = new QVBoxLayout;
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    right->addLayout(buttons);
    for (QCheckBox* flag : {Check1, Check2, Check3, Check4, Check5, Check6})
        right->addWidget(flag);
    auto* stamps = new QGridLayout;
    core::AddStampsDown(stamps, footer, 0, 0);
    right->addLayout(stamps);
    right->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(frame, 1);

    // Qt emits clicked for the user's click, not for setChecked, so code that sets the box has to
    // call RefreshCases itself.
    connect(chkActiveOnly, &QCheckBox::clicked, this, &frmChargeMaint::RefreshCases);

    core::SetTabOrder({Text3, Text1, Text8, Text9, Text10, Text2, OkButton, CancelButton, Check1, Check2, Check3, Check4, Check5,
                       Check6, chkActiveOnly, grdCases});
    resize(760, 600);
    finishControls();
    ignoreDataErrors({&adoCases});
}

// The flags are kept now, while the boxes still show the record as opened; SaveRecord later needs
// them as the earlier state.
void frmChargeMaint::recordOpened()
{
    loaded_ = shownFlags();
    RefreshCases();
}

// Matched by position to the members of OffenceFlags: drug, sex, theft, violent. Check1 and Check2
// are left out, so a change to the rejection or alcohol flag is saved but not passed to the
// disqualification refresh.
disqualifications::OffenceFlags frmChargeMaint::shownFlags() const
{
    return {Check3->isChecked(), Check4->isChecked(), Check5->isChecked(), Check6->isChecked()};
}

void frmChargeMaint::RefreshCases() { cases_->refresh(DataID()); }

void frmChargeMaint::ShowCaseFromGrid() { cases_->openCase(); }

// The boxes are read before the save, so the flags passed on do not depend on what saving does to
// the controls. A failed save returns before the refresh and leaves the disqualifications alone.
// For example, a charge opened with only Theft Related checked and saved with Drug Related added
// passes {false, false, true, false} and {true, false, true, false}.
bool frmChargeMaint::SaveRecord()
{
    const disqualifications::OffenceFlags written = shownFlags();
    if (!saveRecord())
        return false;
    // the rule reads the flags as committed, so only now that the charge is saved and let go
    RefreshChargeDisqualifications(DataID(), loaded_, written);
    return true;
}

} // namespace reference
